// A small estimate to calculate: groups, items in pieces with labour, material and
// equipment uses at given prices, and a helper to compare amounts.
#pragma once

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Wartosci.h"

#include "core/ProgramState.h"
#include "support/ExpectKw.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace lurax::testing {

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
        TSrodek* s =
            k.Srodki().ZnajdzLubDodaj(typ, typ == kTypRobocizna ? "" : std::to_string(1000000 + nr), jm, nazwa);
        TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, wm, stawka, cena);
        TSrCenaI* i = s->CenyI().ZnajdzLubDodaj(false, false, stawka, cena);
        return p->Srodki().Dodaj(*s, *t, *i, norma);
    }
    const TWartosciKosztorys& Policz() {
        k.Przelicz();
        return k.Wartosci();
    }
};

// The traditional estimate worked through in the calculation tests (before calculation): group 1 R 60, M 60,
// Kz 3, S 40, Ko 60, Z 16, total 239, labour surcharge 10 % (R 6, Ko 3.60, Z 0.96: 10.56);
// group 2 R 100, Ko 50, Z 15: 165, surcharge R 10, Ko 5, Z 1.50: 16.50. Items 404, all
// 431.06, discount 5 % of the whole -21.55, net 409.51, VAT 23 % 94.19, gross 503.70.
// Gives the first item and the second group.
inline std::pair<TPozycja*, TGrupa*> ZbudujTradycyjny(Kosztorys& d) {
    TPoziomyCen& p = d.k.PoziomyCenT();
    p.setStawka(TPoziomyCen::kStawkaKz, 0.05L);
    p.setStawka(TPoziomyCen::kStawkaDopR, 0.1L);
    p.setStawka(TPoziomyCen::kStawkaDopl, -0.05L);
    p.setOdCzegoDopl(3, kOdCalosci);
    p.setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    p.NarzutyKo().UstawStawki(kOdR | kOdS, 0.6f);
    p.NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0.1f);
    TPozycja* a = d.Pozycja(2);
    d.Uzyj(a, kTypRobocizna, 1.5L, 20);
    d.Uzyj(a, kTypMaterial, 3, 10);
    d.Uzyj(a, kTypSprzet, 0.5L, 40, 0, 0, "148");
    TGrupa* g2 = d.Grupa("2");
    g2->getNarzuty(1).UstawStawki(kOdR, 0.5f);
    d.Uzyj(d.Pozycja(1, g2), kTypRobocizna, 1, 100);
    return {a, g2};
}

}  // namespace lurax::testing
