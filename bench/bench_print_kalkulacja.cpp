// The calculation printout (print type 0, offer kind) of the large benchmark estimate
// (200 groups, 5 000 items, 40 000 uses) with real fonts: building the document, laying it
// out and writing the PDF, apart and together. Target: at most 2 s from `Przygotuj` to the
// PDF written (0.4 ms per item).
#include "BenchEstimate.h"

#include "print/WydrukiWermat.h"
#include "print/qt/DrukPdf.h"
#include "print/qt/DrukQt.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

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
    state.counters["per_item"] = benchmark::Counter(bench::kPozycji, benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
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

void BM_Calosc(benchmark::State& state) {
    auto k = Kosztorys();
    for (auto _ : state) {
        TWydrukKalkulacja w;
        w.Wermat = k.get();
        w.Przygotuj();
        w.Paginuj();
        ZapiszPdfA4(Plik(), w.Tekst().Strony(), {20, 10, 15, 25});
    }
    Licznik(state);
    std::filesystem::remove(Plik());
}
BENCHMARK(BM_Calosc)->Unit(benchmark::kMillisecond);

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
