// What the estimate grid's row painter draws with (`IKanwaWiersza`): fills, texts in the
// internal letter code in one of the two standard faces, lines, dotted tree lines, glyphs,
// icons and a description as rich text. `TKanwaQt` draws onto a QPainter at a row's
// origin; tests record the calls instead. Main (GUI) thread only.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <QFont>
#include <QRect>

#include <map>
#include <string>
#include <utility>

class QPainter;

namespace lurax {

class IKanwaWiersza {
public:
    virtual ~IKanwaWiersza() = default;
    virtual void Wypelnij(const QRect& r, TColor kolor) = 0;
    // A text in the internal letter code, clipped to `obszar`; drawn from x, or so that it
    // ends at x (`doPrawej`), with its top at y.
    virtual void Tekst(const QRect& obszar, int x, int y, bool doPrawej, const std::string& tekst, int kroj, bool gruby,
                       bool kursywa, TColor kolor) = 0;
    virtual void Linia(int x1, int y1, int x2, int y2, TColor kolor) = 0;
    // A dotted line over [od, do) at `poz` (x of a vertical line, y of a horizontal one).
    virtual void Kropki(bool pionowa, int od, int doPoz, int poz, TColor kolor, TColor tlo) = 0;
    // A square glyph of half size `pol` around (x, y): filled white with a bar (and a cross
    // bar when `plus`) when `dzieci`, else only its outline.
    virtual void Kwadrat(int x, int y, int pol, bool dzieci, bool plus) = 0;
    virtual void Trojkat(int x, int y, int pol, bool wDol) = 0;
    virtual void Kolo(int x, int y, int promien) = 0;
    virtual void Ikona(int x, int y, int indeks) = 0;
    virtual void Rtf(const QRect& r, const std::string& rtf, TColor kolor) = 0;
};

// The grid's fonts: the program's two standard faces, bold and italic as asked. The layout
// counts 7 pixels per character of face 0, so that face is sized to keep that cell whatever
// the fixed-width font that stands in for it measures at the standard height.
const QFont& CzcionkaKosztorysu(int kroj, bool gruby, bool kursywa);

// Measures and draws descriptions with the program's RTF routines. Heights are kept per
// text and width, so a rebuild measures each description once.
class TOpisyRtf {
public:
    TOpisyRtf();
    ~TOpisyRtf();
    int Wysokosc(const std::string& rtf, int szerokosc);
    void Rysuj(QPainter& p, const QRect& r, const std::string& rtf, TColor kolor);
    void Wyczysc();

private:
    std::map<std::pair<std::string, int>, int> fWysokosci;
};

class TKanwaQt : public IKanwaWiersza {
public:
    // Draws at the origin of `wiersz` (the row's rectangle on the painter's device).
    TKanwaQt(QPainter& p, const QRect& wiersz, TOpisyRtf& opisy);
    ~TKanwaQt() override;
    void Wypelnij(const QRect& r, TColor kolor) override;
    void Tekst(const QRect& obszar, int x, int y, bool doPrawej, const std::string& tekst, int kroj, bool gruby,
               bool kursywa, TColor kolor) override;
    void Linia(int x1, int y1, int x2, int y2, TColor kolor) override;
    void Kropki(bool pionowa, int od, int doPoz, int poz, TColor kolor, TColor tlo) override;
    void Kwadrat(int x, int y, int pol, bool dzieci, bool plus) override;
    void Trojkat(int x, int y, int pol, bool wDol) override;
    void Kolo(int x, int y, int promien) override;
    void Ikona(int x, int y, int indeks) override;
    void Rtf(const QRect& r, const std::string& rtf, TColor kolor) override;

private:
    QPainter& fP;
    TOpisyRtf& fOpisy;
};

}  // namespace lurax
