// How the four-sheet .xlsx export of an estimate grows with it: the bench estimate scaled to
// 5 000 and 50 000 items (eight resource uses each), exported whole, beside the anchor of the
// same estimate's container written to a file in the same run. Printed per size: the export's
// time (the thread's CPU time and the wall time), the anchor's CPU time and the ratio of the
// two, the time per item, and the peak of memory the export added (the highest resident set
// during the export over the resident set before it, the estimate being built already).
// Each size runs in a child process of its own, so that one size's freed memory, kept by the
// allocator, cannot hide the next one's. Beside the export's peak, "limit_MiB" is the peak of
// the materials limit alone, a table the export builds from the whole estimate for its last
// sheet (measured before the export, the same way): what of the peak is not the sheets' text.
//
// Goal: memory bounded whatever the size (each sheet's rows beyond a window of 2 048 wait in
// a temporary file, and each part's text goes into the archive piece by piece as it is
// compressed), and time linear in the items (the counter "na_pozycje_us" at 50 000 about
// that at 5 000).
//
// Figures (one run each of the writer before and after on the shared machine at a load
// average of 30-40, thread CPU time; wall time a fifth to a third more):
//                    5 000 items                     50 000 items
//   before   2 047 ms, 24.6x anchor, 142 MiB    25 162 ms, 50.4x anchor, 1 384 MiB
//   after      854 ms,  8.2x anchor,  16 MiB     7 559 ms, 18.9x anchor,    18 MiB
// A second pair of runs: before 2 325 and 28 268 ms (142 and 1 383 MiB), after 755 and
// 5 277 ms (16 and 18 MiB). The anchor itself swung from 87 to 1 463 ms between runs on this
// machine, so the CPU times and the ratios per item are the measure, not the ratio to it.
// Per item 50 000 over 5 000: before 1.23 and 1.22, after 0.89 and 0.70. The limit
// table is 0.5 and 32 MiB on top of the peaks after (it is built before the first sheet);
// what the sheets hold is one window of rows, about 10 MiB of XML nodes, whatever the size.
// Where the time goes now (callgrind, a 6 000-row sheet): deflate about 40%, building and
// printing the XML nodes most of the rest.
#include "BenchEstimate.h"
#include "BenchPomiar.h"

#include "engine/Wermat2_Limit.h"
#include "engine/Wermat2_Pliki.h"
#include "exchange/export/EksportPostep.h"
#include "exchange/export/WydrukiExcel2.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace lurax;

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM").
long StatusKiB(const char* key) {
    std::ifstream f("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(f, line))
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
    return -1;
}

// The peak of the resident set starts again from the current one.
void ZerujSzczyt() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct TWynik {
    double EksportCpu = 0, EksportSciana = 0, Kotwica = 0, SzczytMiB = 0, LimitMiB = 0;
};

std::string Plik(const std::string& nazwa) { return (std::filesystem::temp_directory_path() / nazwa).string(); }

TWynik Zmierz(int pozycji) {
    auto k = bench::KosztorysPozycji(pozycji);
    k->Przelicz();
    TWynik w;
    const std::string lur = Plik("lurax-bench-xlsx-" + std::to_string(pozycji) + ".lur");
    const std::string xlsx = Plik("lurax-bench-xlsx-" + std::to_string(pozycji) + ".xlsx");
    w.Kotwica = bench::Zmierz([&] { k->ZapiszDoPliku(lur); });
    long przed = StatusKiB("VmRSS");
    ZerujSzczyt();
    {
        TWermatLimit limit;
        limit.Buduj(*k);
        w.LimitMiB = static_cast<double>(StatusKiB("VmHWM") - przed) / 1024.0;
    }
    TCichyPostep postep;
    przed = StatusKiB("VmRSS");
    ZerujSzczyt();
    const auto t0 = std::chrono::steady_clock::now();
    w.EksportCpu = bench::Zmierz([&] { ZapiszKosztorysXlsx(xlsx, *k, postep); });
    w.EksportSciana = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    w.SzczytMiB = static_cast<double>(StatusKiB("VmHWM") - przed) / 1024.0;
    std::filesystem::remove(lur);
    std::filesystem::remove(xlsx);
    return w;
}

// The measurement in a child process, its figures handed back through a pipe.
TWynik WDziecku(int pozycji) {
    int rura[2];
    if (::pipe(rura) != 0) std::abort();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(rura[0]);
        const TWynik w = Zmierz(pozycji);
        if (::write(rura[1], &w, sizeof w) != static_cast<ssize_t>(sizeof w)) ::_exit(1);
        ::_exit(0);
    }
    ::close(rura[1]);
    TWynik w;
    const ssize_t n = ::read(rura[0], &w, sizeof w);
    ::close(rura[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (n != static_cast<ssize_t>(sizeof w) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    return w;
}

void BM_EksportXlsx(benchmark::State& state) {
    const int pozycji = static_cast<int>(state.range(0));
    TWynik w;
    for (auto _ : state) w = WDziecku(pozycji);
    state.counters["eksport_cpu_ms"] = w.EksportCpu;
    state.counters["eksport_ms"] = w.EksportSciana;
    state.counters["kotwica_ms"] = w.Kotwica;
    state.counters["do_kotwicy"] = w.EksportCpu / w.Kotwica;
    state.counters["na_pozycje_us"] = w.EksportCpu * 1e3 / pozycji;
    state.counters["szczyt_MiB"] = w.SzczytMiB;
    state.counters["limit_MiB"] = w.LimitMiB;
}
BENCHMARK(BM_EksportXlsx)->Arg(5000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
