// The calculation printout (print type 0, offer kind) of the large benchmark estimate
// (200 groups, 5 000 items, 40 000 uses) with real fonts: building the document, laying it
// out and writing the PDF, apart and together. Target: at most 2 s from `Przygotuj` to the
// PDF written (0.4 ms per item).
//
// Profile (perf, 1 734 pages, this machine shared by other builds, so wall times vary):
//   before: building 2.6 s, layout 1.6 s, PDF 10.4 s, together 15.1 s. Half of building and
//     most of the PDF was the allocator building free lists in memory just mapped
//     (mi_page_free_list_extend first-touching pages: page faults), because every segment
//     the PDF writer emptied page by page went back to the system and came again.
//   after the printout arena (print/PamiecWydruku.h), the reserved display lists and the
//     line's kept style: building 1.4-2.0 s, layout 0.85-0.95 s, PDF 2.5-3.6 s, together
//     2.8-3.3 s (CPU 2.8 s). Of together: first touches of the arena 15 %, zlib (Qt's page
//     streams) 19 %, Qt's PDF engine and buffers 22 %, building and layout 16 %.
//   the arena on large pages (madvise): page faults of together 66 400 -> 9 450, CPU
//     5.8 s -> 3.9 s in the same loaded run.
//   BM_Skala then: 5 000 items 3.2 s, peak 314 MB; 20 000 items 42-50 s, peak 1.04-1.12 GB;
//     50 000 items 122 s, 2.55 GB. The pages' display lists (about 100 kB a page) were all
//     held, and Qt's PDF engine compressed every page through QBuffer copies.
//   after the PDF writer of our own (print/qt/PisarzPdf.h: faces embedded once as subsets,
//     page streams deflated into buffers kept for the document) and pages written as they
//     are laid out (`ZapiszPdfA4` of a printout, nothing held), with the arena reserved
//     uncommitted so a finished run gives its memory back:
//     building 0.26-0.29 s warm, 0.9 s cold (first touches of fresh memory: the kernel
//       zeroing pages is a fifth of a cold run); layout 0.22-0.5 s warm, 0.8 s cold; PDF of
//       the held pages 0.6-0.7 s; together 1.2-1.3 s warm, 1.5-1.9 s cold (first print of
//       the process).
//     BM_Skala: 5 000 items 1.6-1.8 s, peak 208 MB; 20 000 items 9.8-11 s, peak 711 MB;
//       50 000 items 21-33 s, peak 1.72 GB (this machine shared by other builds: times vary
//       by half; per item 0.31-0.34, 0.42-0.49 and 0.38-0.53 ms). Layout and PDF are linear
//       (about 0.6 ms a page), building grows with fresh memory first touched; the peak is the
//       printout document itself, about 28 kB an item (a field of a line is about 190 bytes
//       and its own allocation, some 120 fields an item), plus the estimate.
//   Measured at 50 000 items (5.8 million fields, 1.26 million lines, 304 000 blocks): the
//     estimate alone 272 MB, the built document 643 MB even with the leaner field below, so
//     no layout of the whole document could stay within 500 MB.
//   after the leaner field (print/PamiecPol.h: fields in blocks of the document's pool, 56
//     bytes, texts copied into shared blocks, style names numbered, pictures beside) and the
//     printout written while it is built (`ZbudujPdfA4`: each group laid out, written and its
//     blocks freed as soon as the calculation printout finishes it, `TMLineWydruk::Wypusc`):
//     BM_Skala in one process, quiet machine: 5 000 items 0.90 s, peak 66 MB; 20 000 items
//       3.6 s, 158 MB; 50 000 items 10.3 s, 337 MB (per item 0.178, 0.177 and 0.199 ms);
//       peak_MB is the process's, the estimate included.
//     BM_Calosc (warm) 1.05-1.1 s; the first print of the process (BM_Skala/5000, cold) 0.9-1.2 s.
//     Under a load of 20 on 8 cores the same run took 1.8 s CPU for BM_Calosc and 15.5 s CPU
//     at 50 000 items.
//     The field alone (document still built whole, pages written as laid out): 50 000 items
//     953 MB, 13-15.5 s.
#include "BenchEstimate.h"

#include "print/WydrukiWermat.h"
#include "print/qt/DrukPdf.h"
#include "print/qt/DrukQt.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include <sys/resource.h>

namespace {

using namespace lurax;

std::unique_ptr<TWermat2> Kosztorys() {
    auto k = bench::DuzyKosztorys();
    k->setTypKosztorysu(TWermat2::kOfertowy);
    k->ParamWydruku().KalkTypWydr = 0;
    k->Przelicz();
    return k;
}

std::string Plik() { return (std::filesystem::temp_directory_path() / "lurax-bench-kalkulacja.pdf").string(); }

void Licznik(benchmark::State& state) {
    state.counters["per_item"] = benchmark::Counter(
        bench::kPozycji, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Budowa(benchmark::State& state) {
    auto k = Kosztorys();
    TWydrukKalkulacja w;
    w.Wermat = k.get();
    for (auto _ : state) w.Przygotuj();
    Licznik(state);
}
BENCHMARK(BM_Budowa)->Unit(benchmark::kMillisecond);

void BM_Uklad(benchmark::State& state) {
    auto k = Kosztorys();
    TWydrukKalkulacja w;
    w.Wermat = k.get();
    w.Przygotuj();
    for (auto _ : state) {
        w.Tekst().Paginuj();
        benchmark::DoNotOptimize(w.Tekst().Strony().size());
    }
    state.counters["pages"] = static_cast<double>(w.Tekst().Strony().size());
    Licznik(state);
}
BENCHMARK(BM_Uklad)->Unit(benchmark::kMillisecond);

void BM_Pdf(benchmark::State& state) {
    auto k = Kosztorys();
    TWydrukKalkulacja w;
    w.Wermat = k.get();
    w.Przygotuj();
    w.Paginuj();
    for (auto _ : state) ZapiszPdfA4(Plik(), w.Tekst().Strony(), {20, 10, 15, 25});
    Licznik(state);
    std::filesystem::remove(Plik());
}
BENCHMARK(BM_Pdf)->Unit(benchmark::kMillisecond);

// Building, layout and PDF of the calculation printout of `k`, each group laid out and
// written as soon as it is built.
void Wydrukuj(TWermat2& k) {
    TWydrukKalkulacja w;
    w.Wermat = &k;
    ZbudujPdfA4(Plik(), w, {20, 10, 15, 25});
}

void BM_Calosc(benchmark::State& state) {
    auto k = Kosztorys();
    for (auto _ : state) Wydrukuj(*k);
    Licznik(state);
    std::filesystem::remove(Plik());
}
BENCHMARK(BM_Calosc)->Unit(benchmark::kMillisecond);

// The same at 5 000, 20 000 and 50 000 items: the time per item should stay flat and the
// process's peak resident memory (`peak_MB`, the estimate included) within 500 MB.
void BM_Skala(benchmark::State& state) {
    const int pozycji = static_cast<int>(state.range(0));
    auto k = bench::KosztorysPozycji(pozycji);
    k->setTypKosztorysu(TWermat2::kOfertowy);
    k->ParamWydruku().KalkTypWydr = 0;
    k->Przelicz();
    for (auto _ : state) Wydrukuj(*k);
    state.counters["per_item"] =
        benchmark::Counter(pozycji, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_MB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
    std::filesystem::remove(Plik());
}
BENCHMARK(BM_Skala)->Arg(5000)->Arg(20000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    InstalujDrukQt();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    OdinstalujDrukQt();
    return 0;
}
