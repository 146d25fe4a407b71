// The assistant window's geometry rules without a window system: size values of the index,
// avoid rectangles, anchor positions, keeping a rectangle on the screen, moving it out of the
// areas it must not cover, and the window size from a page's settings. Screen coordinates.
// Any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lurax {

struct TProstokatAsysty {
    int l = 0, t = 0, r = 0, b = 0;
    int W() const { return r - l; }
    int H() const { return b - t; }
    bool Pusty() const { return r <= l || b <= t; }
    bool Przecina(const TProstokatAsysty& o) const { return l < o.r && o.l < r && t < o.b && o.t < b; }
    bool operator==(const TProstokatAsysty&) const = default;
};
struct TPunktAsysty {
    int x = 0, y = 0;
    bool operator==(const TPunktAsysty&) const = default;
};

// A "Size" value: pixels, or N followed by "%" of the screen's width (less the scroll-bar
// height + 28) or height (less 66). A value that is not a number raises EConvertError.
int RozmiarZWartosci(const std::string& wartosc, bool szerokosc, int ekran, int pasek);

// The avoid area from a control's rectangle and the offsets of `Avoid`.
TProstokatAsysty ProstokatUnikania(const TProstokatAsysty& r, int x1, int y1, int x2, int y2);

// An anchor relative to an area ("desktop" with the screen, "mainform" with the main window).
TPunktAsysty PolozenieWObszarze(const TProstokatAsysty& obszar, const std::string& tryb, int w, int h, bool pulpit);
// An anchor at a control's rectangle; none when its left or top is 0.
std::optional<TPunktAsysty> PolozenieKontrolki(const TProstokatAsysty& r, const std::string& tryb, int w, int h,
                                               int ekranH);

// Left and top at least 10; a rectangle passing the right or bottom edge ends 10 inside.
TProstokatAsysty NaEkranie(TProstokatAsysty r, int ekranW, int ekranH);
// Moves the rectangle out of each avoid area it meets, in order, within the work area; with
// no room on any side it is put on the side with more room and narrowed to that band.
TProstokatAsysty OminObszary(TProstokatAsysty r, const std::vector<TProstokatAsysty>& obszary,
                             const TProstokatAsysty& praca);

// A page's size settings (pixels of the page area, before the window's additions).
struct TUstawieniaRozmiaru {
    int Szer = 350, Wys = 0, MinSzer = 200, MaxSzer = 600, MinWys = 50, MaxWys = 600;
};
struct TStanRozmiaru {
    bool ListaOtwarta = false;
    int SzerListy = 150;
    int Pasek = 16;                   // height of a horizontal scroll bar
    int StaraSzer = 0, StaraWys = 0;  // the window's size before
    int BiezacaWys = 0;
    bool UzytkownikZLista = false;  // the user sized the window with the list open
    int Naglowek = 34;
};
struct TRozmiarOkna {
    int Szer, Wys;
    int MinSzer, MaxSzer, MinWys, MaxWys;  // the window's size bounds
};
// `wysokoscTekstu(szerokosc okna)` gives the laid-out text's height for a height of 0.
TRozmiarOkna ObliczRozmiar(const TUstawieniaRozmiaru& u, const TStanRozmiaru& s,
                           const std::function<int(int)>& wysokoscTekstu);

}  // namespace lurax
