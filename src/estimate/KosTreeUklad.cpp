/*
 * Works out a row's column positions from the right edge and the shown columns, and maps an x
 * coordinate back to a part of the row. HitTest takes its boundaries from ObliczKolumny, so
 * painted and clickable areas agree.
 */
#include "estimate/KosTreeUklad.h"

#include "estimate/KosTreeWezly.h"

#include <cstdlib>

namespace lurax {

TKosTreeKolumny TKosTreeUklad::ObliczKolumny(int poziom, std::uint8_t rodzaj) const {
    TKosTreeKolumny k;
    k.SymbolOd = MarginesLewy + (Slownik ? 35 : 45);
    k.NazwaOd = MarginesLewy + 10 * poziom + (Slownik ? 90 : 125);
    k.SymbolDo = k.NazwaOd - 3;
    const int prawy = Prawy();
    const int chk = WyswietlChkMrk ? 21 : 0;
    // With a width of 800, a scroll arrow of 16, no margins and everything shown, Prawy() is 784
    // and PraweOd is 784 - 21 - 21 - 265 = 477.
    k.PraweOd = prawy - chk - (WyswietlIkonke ? 21 : 0) - (WyswietlDaty ? 265 : 0);
    k.NazwaDo = k.PraweOd;
    k.DataUtwOd = k.PraweOd + 10;
    k.DataUtwDo = k.PraweOd + 135;
    k.DataModOd = k.PraweOd + 140;
    k.DataModDo = k.PraweOd + 265;
    k.IkonkaDo = prawy - chk;
    k.IkonkaOd = k.IkonkaDo - 19;
    if (rodzaj == kRodzajBudowa) k.Plus = MarginesLewy + 10;
    else if (rodzaj == kRodzajObiekt && !Slownik) k.Plus = MarginesLewy + 26;
    return k;
}

int TKosTreeUklad::HitTest(int x, bool jestWiersz, int poziom, std::uint8_t rodzaj) const {
    const int prawy = Prawy();
    if (x < 0 || x > prawy + MarginesPrawy || !jestWiersz) return kCzescBrak;
    if (x < MarginesLewy) return kCzescLewy;
    if (x > prawy) return kCzescPrawy;
    const TKosTreeKolumny k = ObliczKolumny(poziom, rodzaj);
    if (x < k.SymbolOd) return k.Plus >= 0 && std::abs(x - k.Plus) <= 5 ? kCzescPlus : kCzescBrak;
    if (x < k.NazwaOd) return kCzescSymbol;
    if (x < k.PraweOd) return kCzescNazwa;
    if (rodzaj != kRodzajKosztorys && rodzaj != kRodzajSamodzielny) return kCzescBrak;
    // Each shown column is subtracted in painting order, so its widths must match those in
    // ObliczKolumny: with the numbers above, x = 742 gives 265, then 0, the icon.
    int r = x - k.PraweOd;
    if (WyswietlDaty) {
        if (r < 135) return kCzescDataUtw;
        if (r < 265) return kCzescDataMod;
        r -= 265;
    }
    if (WyswietlIkonke) {
        if (r < 21) return kCzescIkonka;
        r -= 21;
    }
    if (WyswietlChkMrk && r < 21) return kCzescChkMrk;
    return kCzescBrak;
}

}  // namespace lurax
