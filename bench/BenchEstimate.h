// The large estimate the engine benchmarks share: 200 groups (40 top groups of 4 subgroups
// each), 5 000 items and 40 000 resource uses (labour, materials and equipment over a shared
// pool of resources), with price levels and overheads set.
#pragma once

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Srodki.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace lurax::bench {

inline constexpr int kGrup = 200;
inline constexpr int kPozycji = 5000;
inline constexpr int kUzyc = 8;
inline constexpr int kSrodkow = 1500;

// The same estimate with `pozycji` items, and groups and resources in the same proportion
// (one group per 25 items, three resources per ten items).
inline std::unique_ptr<TWermat2> KosztorysPozycji(int pozycji, std::vector<TPozycja*>* pozycje = nullptr) {
    const int grup = std::max(1, pozycji / 25), srodkow = std::max(1, pozycji * 3 / 10);
    auto k = std::make_unique<TWermat2>("ABC12345");
    TWermatUpdate update(*k);
    k->setTypKosztorysu(TWermat2::kTradycyjny);
    k->setTypJednostek(0);
    TPoziomyCen& p = k->PoziomyCenT();
    p.setStawka(TPoziomyCen::kStawkaKz, 0.05L);
    p.setStawka(TPoziomyCen::kStawkaDopR, 0.1L);
    p.setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    p.NarzutyKo().UstawStawki(kOdR | kOdS, 0.65f);
    p.NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0.12f);
    std::vector<TGrupa*> grupy;
    for (int g = 0; g < grup; ++g) {
        TGrupa* n = k->Grupy().DodajNowa();
        if (g % 5) n->setNadrzedna(grupy[g - g % 5]);
        n->setSymbol(std::to_string(g + 1));
        n->setNazwa("Grupa " + std::to_string(g + 1));
        grupy.push_back(n);
    }
    char symbol[16];
    for (int i = 0; i < pozycji; ++i) {
        TPozycja* poz = grupy[i % grup]->Pozycje().DodajNowa();
        poz->setNazwa("Pozycja kosztorysowa numer " + std::to_string(i));
        poz->setSJMnor("020");
        poz->setSJM("020");
        poz->UstawIlosc("020", true, 1 + i % 17);
        for (int u = 0; u < kUzyc; ++u) {
            const int nr = (i * 7 + u * 131) % srodkow;
            const std::uint8_t typ = u == 0 ? kTypRobocizna : u == kUzyc - 1 ? kTypSprzet : kTypMaterial;
            std::snprintf(symbol, sizeof symbol, "%07d", 1000 + nr);
            TSrodek* s = k->Srodki().ZnajdzLubDodaj(typ, typ == kTypRobocizna ? "" : symbol,
                                                    typ == kTypSprzet ? "148" : "033", "Srodek " + std::to_string(nr));
            const Extended cena = 10.37L + (i + u) % 3;
            TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, 0, 0, cena);
            TSrCenaI* c = s->CenyI().ZnajdzLubDodaj(false, false, 0, cena);
            poz->Srodki().Dodaj(*s, *t, *c, 0.125L + u * 0.5L);
        }
        if (pozycje) pozycje->push_back(poz);
    }
    return k;
}

// `skala` multiplies groups, items and resources (10 gives 50 000 items).
inline std::unique_ptr<TWermat2> DuzyKosztorys(std::vector<TPozycja*>* pozycje = nullptr, int skala = 1) {
    return KosztorysPozycji(kPozycji * skala, pozycje);
}

}  // namespace lurax::bench
