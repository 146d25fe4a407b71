// A small estimate to calculate: groups, items in pieces with labour, material and
// equipment uses at given prices, and a helper to compare amounts.
#pragma once

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Wartosci.h"

#include "core/ProgramState.h"

#include <gtest/gtest.h>

#include <string>

namespace lurax::testing {

#define EXPECT_KW(a, b) EXPECT_NEAR(static_cast<double>(a), static_cast<double>(b), 1e-9)

// Restores the program's rounding level after a test that changes it.
struct PoziomZaokr {
    explicit PoziomZaokr(int poziom) { SetPoziomZaokraglania(poziom); }
    ~PoziomZaokr() { SetPoziomZaokraglania(5); }
};

struct Kosztorys {
    TWermat2 k;
    TGrupa* g;
    int nr = 0;

    explicit Kosztorys(std::uint8_t typ = TWermat2::kTradycyjny) {
        k.setTypKosztorysu(typ);
        k.setTypJednostek(0);
        g = Grupa("1");
    }
    TGrupa* Grupa(const std::string& symbol, TGrupa* nadrzedna = nullptr) {
        TGrupa* n = k.Grupy().DodajNowa();
        n->setNadrzedna(nadrzedna);
        n->setSymbol(symbol);
        n->setNazwa("G" + symbol);
        return n;
    }
    TPozycja* Pozycja(Extended ilosc, TGrupa* grupa = nullptr) {
        TPozycja* p = (grupa ? grupa : g)->Pozycje().DodajNowa();
        p->setSJMnor("020");
        p->setSJM("020");
        p->UstawIlosc("020", true, ilosc);
        return p;
    }
    // A use of its own resource (named by kind and a running number) at the price on both
    // sides; the offer variant with purchase-cost mode and rate.
    TPozSrodek* Uzyj(TPozycja* p, std::uint8_t typ, Extended norma, Extended cena, std::uint8_t wm = 0,
                     Extended stawka = 0, const std::string& jm = "020") {
        const std::string nazwa = std::string(1, ZnakTypu(typ)) + std::to_string(++nr);
        TSrodek* s = k.Srodki().ZnajdzLubDodaj(typ, typ == kTypRobocizna ? "" : std::to_string(1000000 + nr), jm, nazwa);
        TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, wm, stawka, cena);
        TSrCenaI* i = s->CenyI().ZnajdzLubDodaj(false, false, stawka, cena);
        return p->Srodki().Dodaj(*s, *t, *i, norma);
    }
    const TWartosciKosztorys& Policz() {
        k.Przelicz();
        return k.Wartosci();
    }
};

}  // namespace lurax::testing
