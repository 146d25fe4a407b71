// The page canvas: a small GDI-like call set (font, pen, lines, rectangles, text in a
// rectangle with the original's format flags, pictures, clips) recording into a picture.
// Text is broken, aligned and placed here from the metrics of the installed measurer, so the
// glyph positions stored in the picture are the ones the layout measured.
//
// Text format flags keep the original's values. Supported: word wrap with edit-control
// breaking of words longer than the rectangle, CR and LF line breaks, single line, bottom
// alignment (single line), end ellipsis (single line), expanded tabs, calculation only, left,
// right and centre alignment, no clipping. There is no prefix processing at all.
//
// Main thread only.
#pragma once

#include "print/Miernik.h"
#include "print/Obraz.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lurax {

enum : unsigned {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_EDITCONTROL = 0x2000,
    DT_END_ELLIPSIS = 0x8000,
};

// One line of a broken text: bytes [Poczatek, Koniec) of the text and their width.
struct TLiniaTekstu {
    std::size_t Poczatek = 0, Koniec = 0;
    int Szerokosc = 0;
};

// Breaks a text into lines as drawing into a rectangle `szerokosc` wide with the flags does.
void PodzielTekst(const TMetrykiCzcionki& m, std::string_view tekst, int szerokosc, unsigned flagi,
                  std::vector<TLiniaTekstu>& linie);

class TKanwa {
public:
    explicit TKanwa(TObraz& obraz) : fObraz(obraz) {}

    void UstawCzcionke(std::shared_ptr<const TMetrykiCzcionki> metryki, TKolor kolor);
    const TMetrykiCzcionki& Metryki() const { return *fMetryki; }
    void UstawPioro(const TPioro& pioro) { fPioro = pioro; }
    // The canvas brush is clear unless set.
    void UstawPedzel(const TWypelnienie& pedzel) { fPedzel = pedzel; }

    void Linia(int x1, int y1, int x2, int y2);
    void Ramka(const TProstokat& r);      // outline with the pen, no fill
    void Prostokat(const TProstokat& r);  // outline with the pen, filled with the brush
    void Wielokat(std::vector<TPunkt> punkty, bool zamkniety);
    void Rastr(std::shared_ptr<const TRastr> rastr, const TProstokat& r);
    void RysujObraz(std::shared_ptr<const TObraz> obraz, const TProstokat& r);
    void Obetnij(const TProstokat& r);
    void KoniecObciecia();

    // Draws (or with DT_CALCRECT only measures) the text in the rectangle; returns the height
    // of the text, or with DT_BOTTOM on a single line the distance from the rectangle's top
    // to the bottom of the text. An empty text is one line high.
    int RysujTekst(std::string_view tekst, const TProstokat& r, unsigned flagi);
    int SzerokoscTekstu(std::string_view tekst) const { return fMetryki->Szerokosc(tekst); }
    // One line at (x, y), the top of the text, unclipped.
    void Tekst(int x, int y, std::string_view tekst);

    TObraz& Obraz() { return fObraz; }

private:
    void RysujLinie(std::string_view tekst, int x, int y, unsigned flagi);

    TObraz& fObraz;
    std::shared_ptr<const TMetrykiCzcionki> fMetryki;
    std::uint32_t fCzcionka = 0;
    TKolor fKolorTekstu = 0;
    TPioro fPioro;
    TWypelnienie fPedzel;
    std::vector<TLiniaTekstu> fLinie;
    std::vector<int> fPozycje;
    std::u16string fZnaki;
    std::string fSkrocony;
};

}  // namespace lurax
