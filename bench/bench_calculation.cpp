// Calculation of an estimate of 200 groups (40 top groups of 4 subgroups each), 5 000 items
// and 40 000 resource uses (labour, materials and equipment over a shared pool): the whole
// estimate calculated from scratch, and calculated again after one item's quantity changed.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Wartosci.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lurax;

constexpr int kGrup = 200;
constexpr int kPozycji = 5000;
constexpr int kUzyc = 8;
constexpr int kSrodkow = 1500;

std::unique_ptr<TWermat2> Zbuduj(std::vector<TPozycja*>& pozycje) {
    auto k = std::make_unique<TWermat2>();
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
    for (int g = 0; g < kGrup; ++g) {
        TGrupa* n = k->Grupy().DodajNowa();
        if (g % 5) n->setNadrzedna(grupy[g - g % 5]);
        n->setSymbol(std::to_string(g + 1));
        grupy.push_back(n);
    }
    char symbol[16];
    for (int i = 0; i < kPozycji; ++i) {
        TPozycja* poz = grupy[i % kGrup]->Pozycje().DodajNowa();
        poz->setSJMnor("020");
        poz->setSJM("020");
        poz->UstawIlosc("020", true, 1 + i % 17);
        for (int u = 0; u < kUzyc; ++u) {
            const int nr = (i * 7 + u * 131) % kSrodkow;
            const std::uint8_t typ = u == 0 ? kTypRobocizna : u == kUzyc - 1 ? kTypSprzet : kTypMaterial;
            std::snprintf(symbol, sizeof symbol, "%07d", 1000 + nr);
            TSrodek* s = k->Srodki().ZnajdzLubDodaj(typ, typ == kTypRobocizna ? "" : symbol,
                                                    typ == kTypSprzet ? "148" : "033", "Srodek " + std::to_string(nr));
            const Extended cena = 10.37L + (i + u) % 3;
            TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, 0, 0, cena);
            TSrCenaI* c = s->CenyI().ZnajdzLubDodaj(false, false, 0, cena);
            poz->Srodki().Dodaj(*s, *t, *c, 0.125L + u * 0.5L);
        }
        pozycje.push_back(poz);
    }
    return k;
}

void BM_PrzeliczWszystko(benchmark::State& state) {
    std::vector<TPozycja*> pozycje;
    auto k = Zbuduj(pozycje);
    for (auto _ : state) {
        for (int i = 1; i <= k->Grupy().GetCount(); ++i) k->Grupy().Grupa(i)->KasujPoliczone(false);
        k->fPoliczony = false;
        k->Przelicz();
        benchmark::DoNotOptimize(k->Wartosci().WartoscKosztBrutto);
    }
}
BENCHMARK(BM_PrzeliczWszystko)->Unit(benchmark::kMillisecond);

void BM_PrzeliczPoZmianiePozycji(benchmark::State& state) {
    std::vector<TPozycja*> pozycje;
    auto k = Zbuduj(pozycje);
    k->Przelicz();
    int n = 0;
    for (auto _ : state) {
        TPozycja* p = pozycje[(n * 977) % kPozycji];
        p->UstawIlosc("020", true, 1 + (++n) % 13);
        k->Przelicz();
        benchmark::DoNotOptimize(k->Wartosci().WartoscKosztBrutto);
    }
}
BENCHMARK(BM_PrzeliczPoZmianiePozycji)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
