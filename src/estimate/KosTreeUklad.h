// The columns of a row of the tree of estimates in pixels and the part of a row under a point,
// from the control's width, margins and shown columns. Plain arithmetic, so the widget only
// paints what it is given and the hit test is checked without a display.
// Threads: any.
#pragma once

#include <cstdint>

namespace lurax {

// Parts of a row that `HitTest` gives.
enum : int {
    kCzescBrak = 0,
    kCzescDataUtw = 1,
    kCzescDataMod = 2,
    kCzescIkonka = 3,
    kCzescChkMrk = 4,
    kCzescPlus = 10,
    kCzescSymbol = 11,
    kCzescNazwa = 12,
    kCzescLewy = 21,
    kCzescPrawy = 22,
};

struct TKosTreeKolumny {
    int SymbolOd = 0, SymbolDo = 0;
    int NazwaOd = 0, NazwaDo = 0;
    int PraweOd = 0;  // start of the right columns (the names column ends there)
    int DataUtwOd = 0, DataUtwDo = 0, DataModOd = 0, DataModDo = 0;
    int IkonkaOd = 0, IkonkaDo = 0;  // the icon's 19 pixels
    int Plus = -1;                   // centre of the expand box, -1 for none
};

struct TKosTreeUklad {
    int Szerokosc = 0;          // the control's width
    int PasekPrzewijania = 16;  // width of a scroll-bar arrow
    int MarginesLewy = 0;
    int MarginesPrawy = 0;
    bool WyswietlDaty = false;
    bool WyswietlIkonke = false;
    bool WyswietlChkMrk = false;
    bool Slownik = false;  // the dictionary source's narrower symbols

    int Prawy() const { return Szerokosc - PasekPrzewijania - MarginesPrawy; }
    TKosTreeKolumny ObliczKolumny(int poziom, std::uint8_t rodzaj) const;
    // The part at x of a row at level `poziom` of kind `rodzaj`; `jestWiersz` false when no
    // row is at the point's height.
    int HitTest(int x, bool jestWiersz, int poziom, std::uint8_t rodzaj) const;
};

}  // namespace lurax
