// A norm description document as the descriptions tables store it: a sequence of blocks of
// the block stream (paragraph 100, table 200, end 900). It is turned into RTF for the
// rich-text controls (a placeholder line stands where a table goes), rebuilt from the RTF the
// description editor gives back (with the tables taken in order from a table list), and
// built from an old plain-text description by fixed layout rules.
// Threads: any thread, on a document of its own.
#pragma once

#include "catalogs/KnrTabelka.h"
#include "core/Classes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace lurax {

class TTabelki;

class TKnrOpis {
public:
    // Attribute bits of a run.
    enum : std::uint8_t { kBold = 0x01, kItalic = 0x02, kUnderline = 0x04, kRed = 0x08, kFont2 = 0x10 };

    struct TTekst {
        std::uint8_t Atrybuty = 0;
        std::string Tekst;  // cp1250 (cp1252 with the second font), a tab is character 9
    };
    struct TAkapit {
        bool Wysrodkowany = false;
        std::int16_t WcieciePierwszejLinii = 0;  // points, relative to the left indent
        std::uint16_t WciecieZLewej = 0;
        std::uint16_t WciecieZPrawej = 0;
        std::uint8_t OdstepPrzed = 0;
        std::int16_t Tabulatory[5] = {-1, -1, -1, -1, -1};  // -1 = unused
        std::vector<TTekst> Teksty;
    };
    using TElement = std::variant<TAkapit, TTabelka>;

    // A paragraph style of the old-text conversion and the editor's style menu.
    struct TStyl {
        const char* Nazwa;  // cp1250
        int fi, li, ri, sb;
        bool Wysrodkowany, Pogrubiony;
    };
    static const TStyl kStyle[10];

    static constexpr const char* kZnacznikTabelki = "###T*A*B*E*L*K*A###";
    static constexpr const char* kLiniaTabelki = ">>>TABELKA<<<";

    TKnrOpis() = default;

    // Replaces the contents by the description read from the stream's current position.
    // A stream that ends before the end block ends the reading with what was read; damaged
    // blocks raise the block stream's read error; blocks of other ids are skipped.
    void Wczytaj(TStream& stream);
    void WczytajZeStrumienia(TStream& stream) { Wczytaj(stream); }
    void Zapisz(TStream& stream) const;

    // The whole description as RTF; the font size is in half-points.
    std::string JakoRtf(int fontHalfPoints = 20) const;
    std::string TekstRtf(int fontHalfPoints = 20) const { return JakoRtf(fontHalfPoints); }
    // The RTF to show to a reader: each table is what `tabela` gives (an RTF picture group),
    // without it a centred line of its label and title, never the editor's placeholder.
    std::string RtfDoPokazania(const std::function<std::string(const TTabelka&)>& tabela,
                               int fontHalfPoints = 20) const;
    // Writes the RTF into the stream and rewinds it.
    void DoRtf(TStream& stream, int fontHalfPoints = 20) const;

    // Rebuilds the document from the editor's RTF; each protected table line takes the next
    // table of `tabelki`.
    void ZRtf(const std::string& rtf, const TTabelki& tabelki);
    // Rebuilds the document from the lines of an old plain-text description.
    void ZTekstu(bool tylkoNumerowana, const std::vector<std::string>& linie);

    bool Pusty() const { return elementy_.empty(); }
    const std::vector<TElement>& Elementy() const { return elementy_; }
    void Dodaj(TElement e) { elementy_.push_back(std::move(e)); }
    void Wyczysc() { elementy_.clear(); }

private:
    std::vector<TElement> elementy_;
};

// The document's tables while its text is edited as RTF.
class TTabelki {
public:
    void Wypelnij(const TKnrOpis& opis);
    int Liczba() const { return static_cast<int>(lista_.size()); }
    const TTabelka& operator[](int i) const { return lista_.at(static_cast<std::size_t>(i)); }
    // A new empty table at index i (0..count).
    TTabelka& Wstaw(int i);
    void Zastap(int i, const TTabelka& t) { lista_.at(static_cast<std::size_t>(i)) = t; }
    void Usun(int i) { lista_.erase(lista_.begin() + i); }
    void Wyczysc() { lista_.clear(); }

private:
    std::vector<TTabelka> lista_;
};

}  // namespace lurax
