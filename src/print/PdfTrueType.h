// A TrueType face as the PDF writer embeds it: the metrics the font dictionaries need and a
// subset font program that keeps every glyph's index but carries outlines only for the glyphs
// a document shows (and the parts of composite glyphs), so text can address glyphs by their
// face index and the file holds only what it draws. Faces with other outlines (no 'glyf'
// table) are refused. Any thread; one object per face.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lurax {

class TFontTrueType {
public:
    // The bytes of the table of the tag given ('head' as 0x68656164), empty when missing.
    using TTabela = std::function<std::string(std::uint32_t tag)>;

    // False for a face that is not TrueType or whose tables do not hold together.
    bool Wczytaj(const TTabela& tabela);

    int JednostkiEm() const { return fEm; }
    int LiczbaGlifow() const { return fGlifow; }
    // The advance of the glyph in font units.
    int Przesuw(std::uint32_t glif) const;
    // In font units, from the face's tables.
    int XMin = 0, YMin = 0, XMax = 0, YMax = 0, Wznios = 0, Zejscie = 0, WysokoscWersalikow = 0;
    bool Kursywa = false;

    // The font program with outlines for the glyphs marked in `uzyte` (index 0 always).
    std::string Podzbior(const std::vector<bool>& uzyte) const;

private:
    void DodajSkladowe(std::uint32_t glif, std::vector<bool>& uzyte, int glebokosc) const;
    std::uint32_t Poczatek(std::uint32_t glif) const;

    std::string fHead, fHhea, fMaxp, fHmtx, fLoca, fGlyf, fCvt, fFpgm, fPrep;
    int fEm = 1000, fGlifow = 0, fMetryk = 0;
    bool fLocaDlugie = false;
};

}  // namespace lurax
