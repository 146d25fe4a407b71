// Limit lists of a growing estimate: the list for the whole estimate, the list group by
// group (each group re-sums the resources and lists only those its items name) and each
// sort order of the group-by-group list, which holds the most rows. The cost per row should
// stay near flat as the estimate grows.
//
// The estimate is built and calculated once, outside the timed loop; each round times one
// rebuild of the list alone.
//
// Where the time goes, group by group, 20 000 items (164 806 rows; callgrind, instructions
// of one rebuild; perf for the rest). Earlier it was 549 M, then 208 M: the sections'
// sorts moved whole rows, unit names were found by a walk, and each group re-summed its
// resources through the estimate (every use's contribution rounded again, the resources
// and their variants written far apart in memory, each group's resources sorted by address
// and then by place), with the whole estimate's totals summed once more at the end and each
// row's price rounded three times.
//
// Now 132 M. The estimate is summed once per rebuild, which leaves every use's rounded
// contribution in the use; each group adds those contributions in the same order into the
// list's own tables (one entry per resource, one slot per variant of the side, found by
// address in a table at most half full), so the resources are not written and the sums are
// bit for bit those of a re-sum. A variant's price is taken once per rebuild, a section sorts
// integer keys, the resources are ranked on the first eight bytes of their symbols, and the
// rows' texts are built in place. What is left: the estimate's own summing (a walk over
// every use, rounding each: 14 %), the groups' walk over their uses (10 %, bound by memory:
// items and uses lie far apart), laying the sorted rows out by kind and then as rows with
// three texts each (about a third with the copies), sorting each group's resources by
// place (4 %, which keeps the order the values are added in, so the sums stay exact), the
// ranking (8 %) and the rows' values rounded in extended precision (5 %). Skipping the
// estimate's summing when the calculation left its totals current would save the 14 %; it
// needs the calculation to say so publicly.
//
// Figures (ms, median of three runs, 20 000 items; the machine was shared and loaded, load
// average 12-40 on 8 cores, which moves them by a third or more; before and after run
// alternately in the same minutes):
//   whole estimate:  22.0 (20.5-23.8) before, 22.4 (21.8-25.6) after (29 M instructions)
//   group by group:  130 (111-159) before, 64.9 (57.7-72.7) after; another alternating set
//                    145 (110-157) before, 83.8 (63.0-85.9) after; 60.3 (58.1-60.8) in the
//                    quietest set (load 15). It stays near the half of before in every set,
//                    and swings with what the other loads leave of the caches.
//   50 000 items, group by group: 212-304 ms; the rate per row falls by a third from 20 000
//   as the estimate outgrows the caches.
//
// Then the list sums the estimate again only when its totals are not a whole sum left
// untouched since (TWermat2::SumujSrodkiJesliTrzeba): after a calculation from scratch or a
// list built before, nothing has changed them; after an item's change they were kept up
// share by share, which a fresh sum may not match to the last bit, so they are summed again.
// With mimalloc as the program's allocator, medians of three alternating runs under a load
// average of 10-12: whole estimate 25.6 -> 4.4 ms, group by group 72.0 -> 45.4 ms.
// On a quiet machine (load average 1-2), with the smaller items as well: whole estimate
// 17.6 -> 2.7 ms, group by group 53.0 -> 30.2 ms.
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
    state.SetComplexityN(state.range(0));
}

void BM_LimitKosztorys(benchmark::State& state) { Buduj(state, false); }
void BM_LimitGrupami(benchmark::State& state) { Buduj(state, true); }
BENCHMARK(BM_LimitKosztorys)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_LimitGrupami)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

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
