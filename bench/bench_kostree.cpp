// The tree of estimates on a large store list: 10 000 estimates of both kinds under 500
// buildings added as the store source adds them (the cost per estimate should stay flat and
// within 20 microseconds), then selecting a typed symbol and taking a branch, which go
// through the symbol index and one walk, never a walk per character.
#include "estimate/KosTreeLadowanie.h"
#include "net/net_Store.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace lurax;

// Every fifth estimate stands alone (kind 4); the others fill 500 buildings of two objects.
std::vector<TNetLurFileObj> Lista(int ile) {
    std::vector<TNetLurFileObj> v;
    v.reserve(static_cast<std::size_t>(ile));
    const int naBudowe = std::max(1, ile / 500);
    for (int i = 0; i < ile; ++i) {
        TNetLurFileObj e;
        char s[32];
        const int b = i / naBudowe;
        std::snprintf(s, sizeof s, "%c%c%c%02d%03d", 'A' + b / 676 % 26, 'A' + b / 26 % 26, 'A' + b % 26,
                      i % naBudowe * 2 / naBudowe + 1, i % naBudowe);
        e.Symbol = s;
        e.Opisany = i % 5 != 0;
        e.Nazwa = "Roboty " + std::to_string(i);
        e.Budowa = "Budowa " + std::to_string(b);
        e.Obiekt = "Obiekt";
        e.Uwagi = "Miasto\rUlica 1";
        e.Para1 = "2026-01-01 10:00";
        e.Para2 = "2026-02-01 10:00";
        v.push_back(std::move(e));
    }
    return v;
}

void BM_LoadStoreList(benchmark::State& state) {
    const auto lista = Lista(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TKosTreeDane d;
        for (const TNetLurFileObj& e : lista) DodajWpisNET(d, e);
        benchmark::DoNotOptimize(d.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadStoreList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_UstawSymbolAndGetGalaz(benchmark::State& state) {
    TKosTreeDane d;
    for (const TNetLurFileObj& e : Lista(10000)) DodajWpisNET(d, e);
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.UstawSymbol("ATA01005 Roboty"));
        benchmark::DoNotOptimize(d.GetGalaz("ATA01")->Count());
    }
}
BENCHMARK(BM_UstawSymbolAndGetGalaz)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
