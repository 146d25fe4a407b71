// The structure viewer's description of the large estimate (5 000 items, 40 000 resource
// uses): the node tree the viewer's trees show. The viewer must open such an estimate in
// well under a second; its tree views only add the rows of the root's first level.
//
// On the shared build machine (noisy): about 0.45 s for 5 000 items (1.18 million lines),
// most of it the objects' own descriptions; the tree's nodes, kept together in one store of
// the tree, add little. Descriptions that name a resource by its position took it from a
// walk over the resource list, once per use; they now take it from the list's position map.
#include "BenchEstimate.h"

#include "engine/Wermat2_Obiekty.h"
#include "engine/uWermatReader_Drzewo.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace lurax;

size_t Wezly(const TWezelWermata& w) {
    size_t n = 1;
    for (const auto& d : w.Dzieci) n += Wezly(*d);
    return n;
}

void BM_OpisKosztorysu(benchmark::State& state) {
    auto k = bench::DuzyKosztorys(nullptr, static_cast<int>(state.range(0)));
    k->Przelicz();
    size_t wezly = 0;
    for (auto _ : state) {
        auto d = std::make_unique<TDrzewoWermata>();
        d->Pokaz(*k, "bench");
        state.PauseTiming();
        wezly = Wezly(d->Korzen());
        d.reset();
        state.ResumeTiming();
    }
    state.counters["wezly"] = static_cast<double>(wezly);
}
BENCHMARK(BM_OpisKosztorysu)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The objects' own descriptions alone, every line dropped: what the tree adds is the rest.
void BM_OpisSamychObiektow(benchmark::State& state) {
    auto k = bench::DuzyKosztorys(nullptr, static_cast<int>(state.range(0)));
    k->Przelicz();
    size_t linie = 0;
    TOpisCallback licz;
    licz = [&](void*, const std::string&, TWermatObj* dziecko) {
        ++linie;
        if (dziecko) dziecko->OpiszPola(nullptr, licz);
    };
    for (auto _ : state) {
        linie = 0;
        k->OpiszPola(nullptr, licz);
    }
    state.counters["linie"] = static_cast<double>(linie);
}
BENCHMARK(BM_OpisSamychObiektow)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
