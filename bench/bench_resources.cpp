// Resources of an estimate: items with eight uses each over a shared pool of resources
// (found through the symbol index), the whole resource list merged, and the uses written
// and read back. The cost per use should stay flat as the estimate grows.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Srodki.h"

#include "core/Classes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace lurax;

constexpr int kUzycNaPozycje = 8;

// `pozycje` items in 40 groups, each using 8 of `srodki` materials at one of two prices.
void Zbuduj(TWermat2& k, int pozycje, int srodki) {
    TWermatUpdate update(k);
    std::vector<TGrupa*> grupy;
    for (int g = 0; g < 40; ++g) {
        grupy.push_back(k.Grupy().DodajNowa());
        grupy.back()->setSymbol(std::to_string(g + 1));
    }
    char symbol[16];
    for (int i = 0; i < pozycje; ++i) {
        TPozycja* p = grupy[i % grupy.size()]->Pozycje().DodajNowa();
        p->setSJMnor("020");
        p->setSJM("020");
        for (int u = 0; u < kUzycNaPozycje; ++u) {
            const int nr = (i * 7 + u * 131) % srodki;
            std::snprintf(symbol, sizeof symbol, "%07d", 1000 + nr);
            TSrodek* s = k.Srodki().ZnajdzLubDodaj(kTypMaterial, symbol, "033", "Material");
            const Extended cena = 10 + (i + u) % 2;
            TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, 0, 0, cena);
            TSrCenaI* c = s->CenyI().ZnajdzLubDodaj(false, false, 0, cena);
            p->Srodki().Dodaj(*s, *t, *c, 0.5L);
        }
    }
}

void BM_DodajUzycia(benchmark::State& state) {
    const int pozycje = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TWermat2 k;
        Zbuduj(k, pozycje, pozycje * 2 / 5);
        benchmark::DoNotOptimize(k.Srodki().GetCount());
    }
    state.SetItemsProcessed(state.iterations() * pozycje * kUzycNaPozycje);
}
BENCHMARK(BM_DodajUzycia)->Arg(1250)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Every resource gets a twin with half its uses, then the whole list is merged.
void BM_ScalWszystkie(benchmark::State& state) {
    const int pozycje = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TWermat2 k;
        Zbuduj(k, pozycje, pozycje * 2 / 5);
        {
            TWermatUpdate update(k);
            const int n = k.Srodki().GetCount();
            for (int i = 1; i <= n; ++i) {
                TSrodek* s = k.Srodki().Srodek(i);
                auto* blizniak = new TSrodek(k);
                blizniak->Ustaw(s->Typ(), s->Symbol(), s->SJM(), s->Nazwa());
                k.Srodki().Add(blizniak);
                k.Srodki().KasujIndeks();
                // Items of odd positions move to the twin.
                TPozycjeRO& uz = s->Pozycje();
                for (int j = uz.GetCount(); j >= 1; j -= 2) {
                    auto* p = static_cast<TPozycja*>(uz.GetItem(j));
                    TPozSrodek* u = p->Srodki().SzukajSrodka(s, nullptr);
                    TSrCenaT* t = blizniak->CenyT().ZnajdzLubDodaj(false, 0, 0, u->CenaT()->Cena());
                    TSrCenaI* c = blizniak->CenyI().ZnajdzLubDodaj(false, false, 0, u->CenaI()->Cena());
                    p->Srodki().Dodaj(*blizniak, *t, *c, u->IloscNor());
                    p->Srodki().Usun(u->getIndeks());
                    if (j > uz.GetCount()) j = uz.GetCount() + 1;
                }
            }
        }
        state.ResumeTiming();
        k.Srodki().ScalWszystkie();
        benchmark::DoNotOptimize(k.Srodki().GetCount());
    }
    state.SetItemsProcessed(state.iterations() * pozycje * kUzycNaPozycje);
}
BENCHMARK(BM_ScalWszystkie)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ZapiszIWczytaj(benchmark::State& state) {
    const int pozycje = static_cast<int>(state.range(0));
    TWermat2 k;
    Zbuduj(k, pozycje, pozycje * 2 / 5);
    for (auto _ : state) {
        TMemoryStream s;
        k.Srodki().Zapisz(s);
        k.Grupy().Zapisz(s);
        TWermat2 w;
        s.SetPosition(0);
        w.Srodki().Wczytaj(s, 10);
        w.Grupy().Wczytaj(s, 10);
        benchmark::DoNotOptimize(w.Srodki().GetCount());
    }
    state.SetItemsProcessed(state.iterations() * pozycje * kUzycNaPozycje);
}
BENCHMARK(BM_ZapiszIWczytaj)->Arg(1250)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
