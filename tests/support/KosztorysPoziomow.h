// The traditional estimate the price levels tests and their end-to-end run work through:
// group 1 an item of 2 units with labour 1.5 h x 20.00, material 3 x 10.00 (5 % purchase
// costs), equipment 0.5 x 40.00; group 2 with its own indirect costs 50 % of R and an item
// with labour 1 h x 100.00, whose labour price is frozen. Indirect costs 60 % of R+S, profit
// 10 % of R+S+Ko, labour surcharge 10 %, discount 5 % of the whole, VAT 23 %: net 409.51,
// gross 503.70. Both sides' levels name lists of the sample catalogue and were set before.
#pragma once

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Srodki_Ceny.h"

#include <string>
#include <utility>

namespace lurax::test {

inline void ZbudujKosztorysPoziomow(TWermat2& k) {
    k.setTypKosztorysu(TWermat2::kTradycyjny);
    k.setTypJednostek(0);
    const std::pair<int, const char*> symbole[] = {{2, "RO241R"},  {7, "CR241T"},  {15, "CR000S"}, {10, "MA000W"},
                                                   {13, "MA241R"}, {11, "SP000W"}, {14, "SP241R"}, {9, "NA241R"}};
    for (TPoziomyCen* strona : {&k.PoziomyCenT(), &k.PoziomyCenI()}) {
        for (auto [n, s] : symbole) strona->setSymbol(n, s);
        strona->setStan(TPoziomyCen::kBylyUstalone, true);
    }
    TPoziomyCen& p = k.PoziomyCenT();
    p.setStan(TPoziomyCen::kUstalone, true);
    p.setStawka(TPoziomyCen::kStawkaR, 20);
    p.setStawka(TPoziomyCen::kStawkaKz, 0.05L);
    p.setStawka(TPoziomyCen::kStawkaDopR, 0.1L);
    p.setStawka(TPoziomyCen::kStawkaDopl, -0.05L);
    p.setOdCzegoDopl(3, kOdCalosci);
    p.setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    p.NarzutyKo().UstawStawki(kOdR | kOdS, 0.6f);
    p.NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0.1f);
    int nr = 0;
    auto grupa = [&](const std::string& s) {
        TGrupa* g = k.Grupy().DodajNowa();
        g->setSymbol(s);
        g->setNazwa("G" + s);
        return g;
    };
    auto pozycja = [&](TGrupa* g, Extended ilosc) {
        TPozycja* x = g->Pozycje().DodajNowa();
        x->setSJMnor("020");
        x->setSJM("020");
        x->UstawIlosc("020", true, ilosc);
        return x;
    };
    auto uzyj = [&](TPozycja* x, std::uint8_t typ, Extended norma, Extended cena, const std::string& jm, bool zamroz) {
        const std::string nazwa = std::string(1, ZnakTypu(typ)) + std::to_string(++nr);
        TSrodek* s =
            k.Srodki().ZnajdzLubDodaj(typ, typ == kTypRobocizna ? "" : std::to_string(1000000 + nr), jm, nazwa);
        TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(zamroz, 0, 0, cena);
        TSrCenaI* i = s->CenyI().ZnajdzLubDodaj(zamroz, false, 0, cena);
        x->Srodki().Dodaj(*s, *t, *i, norma);
    };
    TPozycja* a = pozycja(grupa("1"), 2);
    uzyj(a, kTypRobocizna, 1.5L, 20, "020", false);
    uzyj(a, kTypMaterial, 3, 10, "020", false);
    uzyj(a, kTypSprzet, 0.5L, 40, "148", false);
    TGrupa* g2 = grupa("2");
    g2->getNarzuty(1).UstawStawki(kOdR, 0.5f);
    uzyj(pozycja(g2, 1), kTypRobocizna, 1, 100, "020", true);
}

}  // namespace lurax::test
