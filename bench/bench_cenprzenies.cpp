// The price transfer between two own materials levels: 50 000 prices copied with a
// coefficient into a level that holds every second code already, so both the edit of a
// found code and the append of a missing one are timed. Reported per price.
#include "catalogs/zbWlasne.h"
#include "catalogs/zbioryCen.h"
#include "core/ProgramState.h"
#include "prices/CenPrzenies.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace lurax;

namespace {

constexpr int kCeny = 50000;

std::string Indeks(int i) { return std::to_string(1000000 + i * 7); }

void Wypelnij(const std::string& symbol, int co) {
    UtworzPlikPozCen(symbol, true);
    auto t = NowyZbiorPozCen(symbol);
    t->Aktywuj();
    for (int i = 0; i < kCeny; i += co) {
        t->Append();
        t->UstawPoleStr(1, Indeks(i));
        t->UstawPoleFloat(2, 1 + i % 997);
        t->Post();
    }
    t->Zamknij();
}

struct TSrodowisko {
    std::string folder;
    TSrodowisko() {
        folder =
            (std::filesystem::temp_directory_path() / ("lurax-bench-przenies-" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(folder);
        UstawKatalogiWlasne(folder);
        Wypelnij("MA061X", 1);
    }
    ~TSrodowisko() {
        ZwolnijKatalogiWlasne();
        std::filesystem::remove_all(folder);
    }
};

void BM_PrzeniesCeny(benchmark::State& state) {
    static TSrodowisko s;
    TParametryPrzeniesienia p;
    p.Zrodlo = "MA061X";
    p.Cel = "MA062X";
    p.Wspolczynnik = 1.1L;
    std::atomic<bool> stop{false};
    long zapisane = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(KatalogCen + "MA062X.DBF");
        std::filesystem::remove(KatalogCen + "MA062X.MDX");
        Wypelnij("MA062X", 2);
        state.ResumeTiming();
        zapisane = PrzeniesCeny(p, stop);
    }
    state.counters["ceny"] = static_cast<double>(zapisane);
    state.counters["na_cene"] = benchmark::Counter(
        static_cast<double>(zapisane), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrzeniesCeny)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
