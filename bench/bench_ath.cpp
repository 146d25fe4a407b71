// The ATH exchange file with the engine's bench estimate (5 000 items, 40 000 inputs): filling
// the records from the estimate and writing the text, and reading that text back and importing
// it into a new estimate. Both should stay well under a second.
#include "BenchEstimate.h"

#include "exchange/ath/uKosztorysATH.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lurax;

void BM_AthEksportIZapis(benchmark::State& state) {
    auto k = bench::DuzyKosztorys();
    for (auto _ : state) {
        TPlikATH f;
        f.ZKosztorysu(*k);
        benchmark::DoNotOptimize(f.Tekst());
    }
}
BENCHMARK(BM_AthEksportIZapis)->Unit(benchmark::kMillisecond);

void BM_AthOdczytIImport(benchmark::State& state) {
    auto k = bench::DuzyKosztorys();
    TPlikATH zrodlo;
    zrodlo.ZKosztorysu(*k);
    const std::string tekst = zrodlo.Tekst();
    state.counters["bajty"] = static_cast<double>(tekst.size());
    for (auto _ : state) {
        TPlikATH f;
        f.WczytajTekst("bench", tekst);
        TWermat2 cel;
        f.DoKosztorysu(cel);
        benchmark::DoNotOptimize(cel.Grupy().GetCount());
    }
}
BENCHMARK(BM_AthOdczytIImport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
