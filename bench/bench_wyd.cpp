// The printout file of the calculation printout of the large benchmark estimate (200 groups,
// 5 000 items): saving it and opening it again. Target: at most 1 s each.
#include "BenchEstimate.h"

#include "print/WydrukiWermat.h"
#include "print/qt/DrukQt.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace lurax;

// Both benchmarks share this path, so BM_Wczytaj writes the file itself and does not depend on
// BM_Zapisz having run, which a benchmark filter may leave out.
std::string Plik() { return (std::filesystem::temp_directory_path() / "lurax-bench-kalkulacja.wyd").string(); }

std::unique_ptr<TWermat2> Kosztorys() {
    auto k = bench::DuzyKosztorys();
    k->setTypKosztorysu(TWermat2::kOfertowy);
    k->ParamWydruku().KalkTypWydr = 0;
    k->Przelicz();
    return k;
}

void BM_Zapisz(benchmark::State& state) {
    auto k = Kosztorys();
    // Declared after k, so the printout is destroyed before the estimate it points to; preparing
    // it stays outside the timed loop.
    TWydrukKalkulacja w;
    w.Wermat = k.get();
    w.Przygotuj();
    for (auto _ : state) w.Zapisz(Plik());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(Plik()));
}
BENCHMARK(BM_Zapisz)->Unit(benchmark::kMillisecond);

void BM_Wczytaj(benchmark::State& state) {
    auto k = Kosztorys();
    {
        TWydrukKalkulacja w;
        w.Wermat = k.get();
        w.Przygotuj();
        w.Zapisz(Plik());
    }
    // One printout is reused, so each pass after the first loads over the previous content.
    TWydruk r;
    for (auto _ : state) {
        r.Wczytaj(Plik());
        benchmark::DoNotOptimize(r.Tekst().IloscLinii());
    }
    std::filesystem::remove(Plik());
}
BENCHMARK(BM_Wczytaj)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a platform already set in the environment; this must precede
    // QGuiApplication, which picks its platform plugin on construction.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    InstalujDrukQt();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    OdinstalujDrukQt();
    return 0;
}
