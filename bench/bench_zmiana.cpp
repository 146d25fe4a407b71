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
// What is left is the groups: PrzeliczZmienione visits every group to find the changed ones
// (52 % of what is left, 2 000 groups), and the estimate's totals add up all 400 top groups
// (42 %: five value records each, so that the totals are the same sum, in the same order,
// as a whole calculation's). 0.1 ms needs a list of the groups marked since the last run
// (every path that clears a group's fPoliczona adding to it) and totals kept per top group.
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
