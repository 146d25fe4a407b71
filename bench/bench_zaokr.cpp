// Throughput of the rounding rule (run for every amount of a calculation) and of formula
// evaluation (run for every measurement line).
#include "core/ext_Wzor.h"
#include "core/ext_Zaokr.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace lurax;

namespace {

void BM_ZaokraglijDo(benchmark::State& state) {
    std::vector<Extended> amounts;
    // The amounts run from -500 to about 762.96 (i = 1023), so both signs are rounded, and i = 405
    // gives one just below zero, about -0.00004.
    for (int i = 0; i < 1024; ++i) amounts.push_back(i * 1.2345678L - 500.0L);
    for (auto _ : state) {
        // Taken by value: rounding a reference would leave later passes with amounts already
        // rounded.
        for (Extended a : amounts) {
            ZaokraglijDo(a, 0.01L);
            benchmark::DoNotOptimize(a);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(amounts.size()));
}
BENCHMARK(BM_ZaokraglijDo);

void BM_ZaokraglijZnaczace(benchmark::State& state) {
    Extended seed = 123456.789L;
    for (auto _ : state) {
        Extended x = seed;
        ZaokraglijZnaczace(x);
        benchmark::DoNotOptimize(x);
        // Moves the input on, 123456.789 then 123457.789, so no two neighbouring iterations round
        // the same number.
        seed += 1.0L;
    }
}
BENCHMARK(BM_ZaokraglijZnaczace);

void BM_ObliczWzor(benchmark::State& state) {
    const std::string formulas[] = {"2,5*3", "(12,45+3,2)*2*0,15", "sqrt(16)+2^3-1/4", "3,14*0,5^2*12,5+round(2,4)",
                                    "12*(2,4+0,3*2)-1,5*0,9*2"};
    for (auto _ : state) {
        for (const auto& f : formulas) benchmark::DoNotOptimize(ObliczWzor(f));
    }
    // The 5 is the number of entries in formulas and must change with that array, or the reported
    // rate is wrong.
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_ObliczWzor);

}  // namespace

BENCHMARK_MAIN();
