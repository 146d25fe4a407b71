// `lurtool est-dump` of the large estimate (5 000 items, 40 000 resource uses) saved as a
// file: the whole run of the tool (reading, calculating, describing about 1.2 million lines
// to /dev/null) as the user starts it. Targets: at most 1 s and at most 50 MB of resident
// memory at the peak. Each iteration starts the tool as a child; the counters give its
// resident peak (ru_maxrss of the child) and the lines are not kept anywhere.
//
// The tool used to gather the whole tree and then the whole text (2-6 s, 220 MB); it now
// writes each line as the objects describe themselves. On the shared build machine (busy):
// about 0.68 s and 39 MB at the peak.
#include "BenchEstimate.h"
#include "BenchNarzedzie.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace lurax;

void BM_EstDump(benchmark::State& state) {
    const std::string plik =
        (std::filesystem::temp_directory_path() / ("lurax-bench-estdump-" + std::to_string(getpid()) + ".lur"))
            .string();
    {
        auto k = bench::DuzyKosztorys(nullptr, static_cast<int>(state.range(0)));
        k->ZapiszDoPliku(plik);
    }
    long szczyt = 0;
    for (auto _ : state) {
        const long kb = bench::UruchomNarzedzie(LURAX_LURTOOL, {"est-dump", plik});
        if (kb < 0) {
            state.SkipWithError("lurtool est-dump failed");
            break;
        }
        szczyt = std::max(szczyt, kb);
    }
    state.counters["szczyt_MB"] = static_cast<double>(szczyt) / 1024.0;
    std::filesystem::remove(plik);
}
BENCHMARK(BM_EstDump)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
