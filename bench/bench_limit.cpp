// Limit lists of a growing estimate: the list for the whole estimate, the list group by
// group (each group re-sums the resources and lists only those its items name) and each
// sort order of the group-by-group list, which holds the most rows. The cost per row should
// stay near flat as the estimate grows.
//
// The estimate is built and calculated once, outside the timed loop; each round times one
// rebuild of the list alone.
//
// Where the time goes, group by group, 20 000 items (164 806 rows; callgrind, instructions
// of one rebuild; perf for the rest). It was 549 M instructions: over a third the sorts of
// each group's section, which moved whole rows with their three texts; a sixth the unit's
// name, found by a walk over the unit table per row; each price's level coefficient taken
// from the estimate twice per row. Now 202 M: the resources are ranked once per rebuild by
// symbol, name and unit, a section sorts small entries on (rank, price, arrival), the texts
// are taken once as the rows are laid out in their final place, a unit code finds its name
// in one step, the coefficients are taken once. What is left: about half each group's
// re-sum of its resources (one contribution per use, rounded, and the estimate's totals put
// back at the end, 9%), which walks every use of the group's items scattered in memory;
// about a sixth the price rows' prices and values rounded in extended precision; a tenth
// ranking the resources by their texts; the rest the sections' small sorts and the rows'
// texts. The resources a group names and the rows' resources are asked for ahead, since
// they are read far apart in memory.
//
// Figures (ms, median of three runs, 20 000 items; the machine was shared and loaded, load
// average 8-16 on 8 cores, which moves them by a third or more):
//   whole estimate:  before 21.8 (20.8-25.1), after 22.8 (22.4-27.5)
//   group by group:  before 169 (144-187),    after 91.8 (85.2-114)
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Limit.h"
#include "engine/Wermat2_Srodki.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lurax;

constexpr int kUzycNaPozycje = 8;
constexpr int kPozycjiNaGrupe = 25;

// `pozycje` items, 25 to a group, each with 8 uses over a pool of 2/5 as many resources of
// all three kinds at one of two prices.
std::unique_ptr<TWermat2> Kosztorys(int pozycje) {
    auto k = std::make_unique<TWermat2>();
    TWermatUpdate update(*k);
    k->setTypKosztorysu(TWermat2::kTradycyjny);
    const int srodki = pozycje * 2 / 5;
    std::vector<TGrupa*> grupy;
    for (int g = 0; g < pozycje / kPozycjiNaGrupe; ++g) {
        grupy.push_back(k->Grupy().DodajNowa());
        grupy.back()->setSymbol(std::to_string(g + 1));
    }
    char symbol[16];
    for (int i = 0; i < pozycje; ++i) {
        TPozycja* p = grupy[static_cast<size_t>(i / kPozycjiNaGrupe)]->Pozycje().DodajNowa();
        p->setSJMnor("020");
        p->setSJM("020");
        p->UstawIlosc("020", true, 1 + i % 13);
        for (int u = 0; u < kUzycNaPozycje; ++u) {
            const int nr = (i * 7 + u * 131) % srodki;
            const std::uint8_t typ = nr % 10 == 0 ? kTypRobocizna : nr % 10 == 1 ? kTypSprzet : kTypMaterial;
            std::snprintf(symbol, sizeof symbol, "%07d", 1000 + nr);
            TSrodek* s = k->Srodki().ZnajdzLubDodaj(typ, typ == kTypRobocizna ? "" : symbol,
                                                    typ == kTypSprzet ? "148" : "033", "Srodek " + std::to_string(nr));
            const Extended cena = 10 + (i + u) % 2;
            TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, 0, 0, cena);
            TSrCenaI* c = s->CenyI().ZnajdzLubDodaj(false, false, 0, cena);
            p->Srodki().Dodaj(*s, *t, *c, 0.25L + u);
        }
    }
    return k;
}

void Buduj(benchmark::State& state, bool grupami) {
    auto k = Kosztorys(static_cast<int>(state.range(0)));
    k->ParamWydruku().setOpcja(45, grupami);
    k->Przelicz();
    TWermatLimit limit;
    for (auto _ : state) {
        limit.Buduj(*k);
        benchmark::DoNotOptimize(limit.GetCount());
    }
    state.counters["wiersze"] = limit.GetCount();
    state.SetItemsProcessed(state.iterations() * limit.GetCount());
}

void BM_LimitKosztorys(benchmark::State& state) { Buduj(state, false); }
void BM_LimitGrupami(benchmark::State& state) { Buduj(state, true); }
BENCHMARK(BM_LimitKosztorys)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LimitGrupami)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Each order from the symbol order the build leaves (a copy per round, outside the timing).
void BM_LimitSortuj(benchmark::State& state) {
    auto k = Kosztorys(20000);
    k->ParamWydruku().setOpcja(45, true);
    TWermatLimit wzor;
    wzor.Buduj(*k);
    for (auto _ : state) {
        state.PauseTiming();
        TWermatLimit limit = wzor;
        state.ResumeTiming();
        limit.Sortuj(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(limit.GetWiersz(1).Numer);
    }
    state.SetItemsProcessed(state.iterations() * wzor.GetCount());
}
BENCHMARK(BM_LimitSortuj)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
