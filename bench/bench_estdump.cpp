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

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace lurax;

// Runs the tool with stdout to /dev/null; the child's resident peak in KiB (-1 on failure).
long Uruchom(const std::string& plik) {
    posix_spawn_file_actions_t akcje;
    posix_spawn_file_actions_init(&akcje);
    posix_spawn_file_actions_addopen(&akcje, 1, "/dev/null", O_WRONLY, 0);
    std::string program = LURAX_LURTOOL, polecenie = "est-dump", p = plik;
    char* argv[] = {program.data(), polecenie.data(), p.data(), nullptr};
    pid_t pid;
    long szczyt = -1;
    if (posix_spawn(&pid, program.c_str(), &akcje, nullptr, argv, environ) == 0) {
        int status = 0;
        rusage zuzycie{};
        wait4(pid, &status, 0, &zuzycie);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) szczyt = zuzycie.ru_maxrss;
    }
    posix_spawn_file_actions_destroy(&akcje);
    return szczyt;
}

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
        const long kb = Uruchom(plik);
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
