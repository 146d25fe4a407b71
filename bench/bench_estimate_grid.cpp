// The estimate grid on the engine benchmarks' large estimate, every position expanded (over
// 50 000 rows): the rebuild of the row map alone and with the grid's heights, the
// measurement, one screen of a 1280 x 1000 grid painted offscreen, the row under a point and
// a jump to a far row. Allocations are counted per rebuild: the map is built without a heap
// allocation per row.
#include "BenchEstimate.h"

#include "estimate/KosztWymiary.h"
#include "estimate/KosztorysMapa.h"
#include "estimate/KosztorysOknoProste.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/LurApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Times the grid's row map, measurement, painting and scrolling on one shared fixture, while a
// replaced global operator new counts heap allocations in this counter. The fixture is built by
// the first benchmark that asks for it and then kept, so the current row and scroll position left
// by one benchmark carry over to the next. The main function creates the application first, since
// the fixture owns a widget.
std::atomic<long> gAlokacje{0};

}  // namespace

void* operator new(std::size_t n) {
    ++gAlokacje;
    // A request for zero bytes must still give a non-null pointer, which malloc(0) does not
    // promise, so one byte is asked for.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Memory now comes from malloc, so both forms of delete have to be replaced to hand it back to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace lurax;

constexpr int kWidth = 1280, kHeight = 1000;

struct Duzy {
    std::unique_ptr<TWermat2> k = bench::DuzyKosztorys();
    // Takes the raw pointer of k, so k must stay declared above it; w, built from okno and grid,
    // comes last and is destroyed first.
    TKosztorysOknoProste okno{k.get()};
    TLurGrid grid;
    std::unique_ptr<TKosztorysWiersze> w;
    Duzy() {
        k->Przelicz();
        grid.resize(kWidth, kHeight);
        grid.show();
        QApplication::processEvents();
        w = std::make_unique<TKosztorysWiersze>(okno, grid);
        w->UstawSzerokoscStrzalki(17);
        w->Wymiary().Zmierz();
        w->UstawUklad(true);
        w->PrzebudujWiersze(true);
    }
};

Duzy& Wspolny() {
    // Being local, the fixture is constructed on first use, after main has made the application;
    // at namespace scope its grid would be constructed too early.
    static Duzy d;
    return d;
}

void BM_MapRebuild(benchmark::State& state) {
    Duzy& d = Wspolny();
    TMapaWierszy mapa(d.okno, d.w->Wymiary());
    // One build before the loop, so the timed and counted passes measure the rebuilding of a map
    // already filled once.
    mapa.Buduj(nullptr, rwNull);
    long alokacje = 0;
    for (auto _ : state) {
        const long przed = gAlokacje;
        mapa.Buduj(nullptr, rwNull);
        // Overwritten on each pass, so the reported figure is that of the last rebuild and not a
        // sum.
        alokacje = gAlokacje - przed;
    }
    state.counters["rows"] = mapa.Ilosc();
    state.counters["allocs"] = static_cast<double>(alokacje);
}

void BM_RebuildWithGrid(benchmark::State& state) {
    Duzy& d = Wspolny();
    for (auto _ : state) d.w->PrzebudujWiersze(false);
    state.counters["rows"] = d.grid.RowCount();
}

void BM_Measure(benchmark::State& state) {
    Duzy& d = Wspolny();
    for (auto _ : state) benchmark::DoNotOptimize(d.w->Wymiary().Zmierz());
}

void BM_PaintOneScreen(benchmark::State& state) {
    Duzy& d = Wspolny();
    d.grid.SetRow(d.grid.RowCount() / 2);
    d.grid.ScrollRowToThird(d.grid.RowCount() / 2);
    QImage obraz(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) d.grid.render(&obraz);
}

void BM_RowAt(benchmark::State& state) {
    Duzy& d = Wspolny();
    int y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.grid.RowAt(100, y));
        // Steps through the heights 0, 37, up to 962, then 9, and stays below 990, inside the
        // grid.
        y = (y + 37) % (kHeight - 10);
    }
}

void BM_JumpToAFarRow(benchmark::State& state) {
    Duzy& d = Wspolny();
    const int n = d.grid.RowCount();
    int r = 0;
    for (auto _ : state) {
        // Jumps about a third of the rows each time: with 50 000 rows it visits 16 667, 33 334,
        // then 1. The remainder keeps the row within 0 to n - 1.
        r = (r + n / 3 + 1) % n;
        d.grid.ScrollRowToThird(r);
    }
}

BENCHMARK(BM_MapRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildWithGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Measure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintOneScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowAt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JumpToAFarRow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    LurApplication::PrepareEnvironment();
    LurApplication app(argc, argv);
    LurApplication::ApplyLook();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
