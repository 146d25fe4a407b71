// `lurtool print FILE --pdf OUT` of the benchmark estimate at 5 000 and 50 000 items saved as
// a file: the whole print run of the tool (opening, calculating, every enabled printout
// element built, laid out and written to one PDF) as the user starts it. Targets: within
// 500 MB of resident memory at the peak at 50 000 items and linear time (per item at 50 000
// within about 1.3 times that at 5 000). Each iteration starts the tool as a child; the
// counters give its resident peak (ru_maxrss of the child) and the time per item.
//
// The tool used to run the manager's print (every element built whole, then laid out, the
// pages gathered and written): about 953 MB at 50 000 items for the calculation alone. It now
// writes each element while it is built (print/WydrukNaBiezaco.h): the calculation, the bill
// of quantities and the labour hand on their groups as they are complete, so what the run
// holds at once is the estimate and one group of one element.
// Measured on this machine shared by four other builds (load about 20 on 8 cores); the
// benchmark estimate prints its title page, table of elements and calculation:
//   bench_print_lurtool: 5 000 items 2.0-3.0 s, peak 76 MB (0.40-0.60 ms an item, the
//     tool's start included); 50 000 items 17-22.5 s, peak 410-411 MB (0.34-0.45 ms an item).
//   /usr/bin/time -v lurtool print FILE --pdf OUT: 5 000 items (1 743 pages) 2.15 s wall,
//     2.04 s CPU, 78 MB; 50 000 items (19 651 pages) 20.0 s wall, 19.2 s CPU, 421 MB.
//   Of the 50 000-item peak the opened and calculated estimate is about 270 MB; the rest is the
//   printout's part in hand, the texts of the calculation's fields (kept until the element
//   ends, see print/PamiecPol.h) and the table of elements built whole.
#include "BenchEstimate.h"
#include "BenchNarzedzie.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace lurax;

void BM_LurtoolPdf(benchmark::State& state) {
    const int pozycji = static_cast<int>(state.range(0));
    const auto katalog = std::filesystem::temp_directory_path();
    const std::string nr = std::to_string(getpid()) + "-" + std::to_string(pozycji);
    const std::string plik = (katalog / ("lurax-bench-print-" + nr + ".lur")).string();
    const std::string pdf = (katalog / ("lurax-bench-print-" + nr + ".pdf")).string();
    {
        auto k = bench::KosztorysPozycji(pozycji);
        k->setTypKosztorysu(TWermat2::kOfertowy);
        k->ParamWydruku().KalkTypWydr = 0;
        k->Przelicz();
        k->ZapiszDoPliku(plik);
    }
    long szczyt = 0;
    for (auto _ : state) {
        const long kb = bench::UruchomNarzedzie(LURAX_LURTOOL, {"print", plik, "--pdf", pdf});
        if (kb < 0) {
            state.SkipWithError("lurtool print failed");
            break;
        }
        szczyt = std::max(szczyt, kb);
    }
    state.counters["per_item"] =
        benchmark::Counter(pozycji, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["szczyt_MB"] = static_cast<double>(szczyt) / 1024.0;
    // LURAX_BENCH_ZOSTAW=1 keeps both files, for /usr/bin/time -v of the same command or a look.
    if (std::getenv("LURAX_BENCH_ZOSTAW")) {
        state.SetLabel(plik);
        return;
    }
    std::filesystem::remove(plik);
    std::filesystem::remove(pdf);
}
BENCHMARK(BM_LurtoolPdf)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
