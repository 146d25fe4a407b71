// One item's quantity changed and the estimate calculated again, at 1 000, 5 000, 20 000 and
// 50 000 items (the shared benchmark estimate scaled): what a keystroke in the grid costs.
// The figure should not grow with the estimate.
//
// Reported cold and warm: cold is the first change after the caches were flushed by writing
// 128 MB elsewhere, warm the median of the next 51 changes (each to another item). Times are
// the thread's CPU time. For instruction counts run it under callgrind with
// --collect-atstart=no --toggle-collect='*ZmienIPrzelicz*'.
//
// Figures (CPU time on the shared machine at a load of 10-15; instructions by callgrind, 52
// changes at 50 000 items):
//                        before                 after
//   1 000 items warm     22 us                  17 us
//   5 000 items warm     84 us                  25 us
//   20 000 items warm    395 us                 95 us
//   50 000 items warm    4 540 us               138 us  (cold 4 650 -> 361 us)
//   instructions/change  2.50 M                 0.38 M
// Before, 70 % of a change was LiczMatInw walking all 15 000 resources and their variants
// for the investor's materials, 15 % the walk over the top groups and their subgroups for a
// lump sum of their own. Both are now kept between runs (Wermat2_Przelicz_Wybor.h) and
// worked out again only after a change of what they follow.
// Second step: the groups marked since the last run are kept in a list (every path that
// drops a group's calculated state adds it, and a group with a scaffolding item is marked for
// the next run), and the top groups' sums in a balanced tree of partial sums, which a full
// calculation builds and a change updates along one path. A change now recalculates its
// item, its group, the groups above it and log2(top groups) partial sums, whatever the size
// of the estimate. CPU time, the same run of both builds (load 18-21 on 8 cores):
//                        before (cold / warm)   after (cold / warm)
//   1 000 items          96 / 26 us             66 / 16 us
//   5 000 items          99 / 35 us             43 / 18 us
//   20 000 items         194 / 54 us            71 / 28 us
//   50 000 items         374 / 87 us            107 / 30 us
// What grows from 16 to 30 us warm is cache misses on the touched objects (an item, its
// uses, resources and variants scattered over a larger heap), not work: the number of
// groups and sums touched does not depend on the size.
// Checked again with the value records' fields in constant tables (see bench_calculation),
// four runs of each build at a load of 10-13: at 50 000 items warm 37-53 us before, 23-40
// us after; cold 100-130 us before (one run 830), 61-128 us after; at 1 000 items warm
// 19-27 -> 14-23 us. Warm is within 0.1 ms at every size; cold is the first touch of the
// changed item's objects after the caches were flushed, and spreads with the machine.
#include "BenchEstimate.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Wartosci.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

using namespace lurax;

double CzasWatku() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void WyczyscPamiecPodreczna() {
    static std::vector<char> smiec(128 << 20);
    for (std::size_t i = 0; i < smiec.size(); i += 64) smiec[i] = static_cast<char>(smiec[i] + 1);
    benchmark::ClobberMemory();
}

// Kept out of line so that callgrind can count it alone.
[[gnu::noinline]] void ZmienIPrzelicz(TWermat2& k, TPozycja& p, int n) {
    p.UstawIlosc("020", true, 1 + (n + 1) % 13);
    k.Przelicz();
}

void BM_ZmianaPozycji(benchmark::State& state) {
    const int pozycji = static_cast<int>(state.range(0));
    std::vector<TPozycja*> lista;
    auto k = lurax::bench::KosztorysPozycji(pozycji, &lista);
    k->Przelicz();
    int n = 0;
    auto zmiana = [&] {
        ++n;
        TPozycja& p = *lista[static_cast<std::size_t>((n * 977) % pozycji)];
        const double t0 = CzasWatku();
        ZmienIPrzelicz(*k, p, n);
        return CzasWatku() - t0;
    };
    for (auto _ : state) {
        WyczyscPamiecPodreczna();
        const double zimny = zmiana();
        std::vector<double> czasy;
        for (int i = 0; i < 51; ++i) czasy.push_back(zmiana());
        std::sort(czasy.begin(), czasy.end());
        state.counters["zimny_us"] = zimny * 1000;
        state.counters["cieply_us"] = czasy[czasy.size() / 2] * 1000;
        benchmark::DoNotOptimize(k->Wartosci().WartoscKosztBrutto);
    }
}
BENCHMARK(BM_ZmianaPozycji)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
