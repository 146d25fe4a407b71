// `lurtool est-dump` of the large estimate (5 000 items, 40 000 resource uses) saved as a
// file: the whole run of the tool (reading, calculating, describing about 1.2 million lines
// to /dev/null) as the user starts it. Targets: at most 1 s and at most 50 MB of resident
// memory at the peak. Each iteration starts the tool as a child; the counters give its
// resident peak (ru_maxrss of the child) and the lines are not kept anywhere.
//
// The tool used to gather the whole tree and then the whole text (2-6 s, 220 MB); it now
// writes each line as the objects describe themselves. On the shared build machine (busy):
// about 0.68 s and 39 MB at the peak.
//
// Later the peak was 56-58 MiB, 22 MB of it pages of libraries: lurtool linked every library
// of the program, so the loader mapped and relocated Qt, curl, OpenSSL's TLS and their kin
// (79 shared objects) for a command that calls none of them. lurtool now holds only the
// commands that read files with the engine (8 shared objects) and hands the rest to
// lurtool-pelny. Three interleaved runs each, the same build (the old program being
// lurtool-pelny, which is the former lurtool), load 31 on 8 cores:
//   peak   56.38 / 56.47 / 56.43 MiB  ->  46.17 / 46.24 / 46.19 MiB
//   time   1 135 / 794 / 908 ms       ->  685 / 881 / 616 ms
#include "BenchEstimate.h"
#include "BenchNarzedzie.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace lurax;

void BM_EstDump(benchmark::State& state) {
    const std::string plik =
        (std::filesystem::temp_directory_path() / ("lurax-bench-estdump-" + std::to_string(getpid()) + ".lur"))
            .string();
    // The estimate is built and saved by a child of its own. A child started by posix_spawn
    // shares this process's memory until its exec, and the kernel counts this process's
    // resident peak as the child's peak from there: a benchmark that had built the estimate
    // itself (46 MiB) read its own peak instead of the tool's.
    if (const pid_t budowa = ::fork(); budowa == 0) {
        int wynik = 0;
        try {
            auto k = bench::DuzyKosztorys(nullptr, static_cast<int>(state.range(0)));
            k->ZapiszDoPliku(plik);
        } catch (...) {
            wynik = 1;
        }
        std::_Exit(wynik);
    } else {
        int status = 0;
        if (budowa < 0 || ::waitpid(budowa, &status, 0) != budowa || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the estimate file could not be built");
            return;
        }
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
