// The ATH exchange file with the engine's bench estimate (5 000 items, 40 000 inputs; and ten
// times that): filling the records from the estimate and writing the text, and reading that
// text back and importing it into a new estimate. At the first size both should stay well
// under a second, at the second within twelve times that.
#include "BenchEstimate.h"

#include "exchange/ath/uKosztorysATH.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace lurax;

void BM_AthEksportIZapis(benchmark::State& state) {
    auto k = bench::DuzyKosztorys(nullptr, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TPlikATH f;
        f.ZKosztorysu(*k);
        benchmark::DoNotOptimize(f.Tekst());
    }
}
BENCHMARK(BM_AthEksportIZapis)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_AthOdczytIImport(benchmark::State& state) {
    auto k = bench::DuzyKosztorys(nullptr, static_cast<int>(state.range(0)));
    TPlikATH zrodlo;
    zrodlo.ZKosztorysu(*k);
    const std::string tekst = zrodlo.Tekst();
    state.counters["bajty"] = static_cast<double>(tekst.size());
    for (auto _ : state) {
        TPlikATH f;
        f.WczytajTekst("bench", tekst);
        auto cel = std::make_unique<TWermat2>();
        f.DoKosztorysu(*cel);
        benchmark::DoNotOptimize(cel->Grupy().GetCount());
        // Freeing the estimate is the model's business, not the import's.
        state.PauseTiming();
        cel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AthOdczytIImport)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
