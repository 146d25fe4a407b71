// Printout layout and PDF output with real fonts: 84 000 generated lines of 8 fields
// (about 1 000 pages) laid out into recorded pages, and those pages written to a PDF file.
// Targets: about 1.5 us per field laid out and 0.5 ms per page written.
#include "core/ext_Kody.h"
#include "print/LineDruk.h"
#include "print/qt/DrukPdf.h"
#include "print/qt/DrukQt.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace lurax;

constexpr int kLinii = 84000;
// Must equal the number of fields the loop in Dokument adds to each line, since the per-field time
// divides by it: 84 000 lines of 8 make 672 000 fields.
constexpr int kPol = 8;

// The eight widths of a line add up to 128 (8+14+40+6+16+14+16+14), within the 132 given to the
// styles and the header's rule.
std::unique_ptr<TMLineWydruk> Dokument() {
    auto d = std::make_unique<TMLineWydruk>();
    d->Style.UstawStyl("NORM", 0, "Courier New", 0, 132);
    d->Style.UstawStyl("NAG", 0, "Arial", 1, 132);
    TLinia& n = d->NowaLiniaNaglowka();
    n.Styl = "NAG";
    n.DodajDoLewej("Lp.", 8);
    n.DodajDoLewej("Symbol", 14);
    n.DodajDoLewej("Opis", 50);
    n.DodajNaSrodku("Strona %n", 20).Rodzaj = TPole::rNumerStrony;
    d->NowaLiniaNaglowka().DodajKreske(132);
    TMLine& b = d->NowyBlok();
    b.Styl = "NORM";
    // One block holds all 84 000 lines, far more than a page, so it has to be divisible.
    b.Wstepne.MoznaDzielic = true;
    // Converted once before the loop, so the conversion is not repeated for each line.
    const std::string nazwa = NaKodWewn("Roboty ziemne wykonywane koparkami");
    for (int i = 0; i < kLinii; ++i) {
        TLinia& l = b.NowaLinia();
        l.DodajDoPrawej(std::to_string(i + 1), 8);
        l.DodajDoLewej("KNR 2-01", 14);
        l.DodajDoLewej(nazwa, 40);
        l.DodajDoLewej("m3", 6);
        l.DodajLiczbe("1 234,56", 16);
        l.DodajLiczbe("12,34", 14);
        l.DodajLiczbe("15 234,00", 16);
        l.DodajLiczbe("23,00 %", 14);
    }
    return d;
}

void BM_Uklad(benchmark::State& state) {
    auto d = Dokument();
    for (auto _ : state) {
        d->Paginuj();
        benchmark::DoNotOptimize(d->Strony().size());
    }
    state.counters["pages"] = static_cast<double>(d->Strony().size());
    // Seconds per field, printed with an SI prefix (n, u).
    state.counters["per_field"] =
        benchmark::Counter(static_cast<double>(kLinii) * kPol,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Uklad)->Unit(benchmark::kMillisecond);

void BM_Pdf(benchmark::State& state) {
    auto d = Dokument();
    // Laid out before the loop, so only the writing is timed; each iteration writes the same path
    // again.
    d->Paginuj();
    const std::string plik = (std::filesystem::temp_directory_path() / "lurax-bench-print.pdf").string();
    for (auto _ : state) ZapiszPdf(plik, d->Strony());
    state.counters["pages"] = static_cast<double>(d->Strony().size());
    state.counters["per_page"] =
        benchmark::Counter(static_cast<double>(d->Strony().size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove(plik);
}
BENCHMARK(BM_Pdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform when the application object is constructed, so this comes first; the
    // final 0 keeps a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    lurax::InstalujDrukQt();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs while the application object still exists, as that is destroyed only on return.
    lurax::OdinstalujDrukQt();
    return 0;
}
