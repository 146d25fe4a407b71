// The row editor's commit on an estimate of 200 groups and 5 000 items: one position's
// quantity typed and committed through the editor (undo copy, write in one change bracket,
// recalculation); the same followed by what the window does after it (the measurement, the
// rebuild of the grid's rows, one 1280 x 1000 screen painted offscreen); and the undo copy
// alone, reported apart because it grows with the estimate while the rest should not.
#include "BenchEstimate.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "engine/Wermat2_Srodki.h"
#include "estimate/KosztEdytor.h"
#include "estimate/KosztorysOknoProste.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/LurApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace lurax;

// The editor's controls and window reduced to the typed text.
struct TWidok : IWidokEdytora {
    // The only state of the view: PokazKontrolke and UstawTekstKontrolki write it, TekstKontrolki
    // reads it back, and the benchmarks assign it directly in place of typing.
    std::string tekst;
    void PokazKontrolke(int, const TKontrolkaPola&, const std::string& w, bool) override { tekst = w; }
    void UkryjKontrolke() override {}
    std::string TekstKontrolki() override { return tekst; }
    void UstawTekstKontrolki(const std::string& t) override { tekst = t; }
    bool KontrolkaMaFokus() override { return true; }
    void Odrzuc(const std::string&) override {}
    void Notatka(const std::string&) override {}
    void Podpowiedz(const std::string&) override {}
    void WyslijKlawisz(int) override {}
    void Odswiez() override {}
    // These fixed answers keep the editor in the same circumstances on every pass, so the timings
    // of different passes can be compared.
    bool Aktywne() const override { return true; }
    bool Rozliczanie() const override { return false; }
    bool OknoSamouczka() const override { return false; }
    int Wariant() const override { return 0; }
    bool KolumnaNumeruSST() const override { return false; }
    int BiezacyWiersz() override { return 0; }
    void UsunWierszTymczasowy() override {}
    void WstawWierszTymczasowy(int, TRodzajWiersza) override {}
    void PokazObiekt(TWermatObj*) override {}
    void OdswiezStan() override {}
    bool PoZatwierdzeniu(int, TWermatObj*, bool) override { return false; }
    bool Wykop(const std::string&, bool) override { return false; }
    bool Shift() const override { return false; }
    void PokazBlad(const std::exception&) override {}
    void PokazListe(const TListaWyboru&, const std::string&) override {}
    bool JednostkiOdniesienia() override { return false; }
    // Returns false and leaves the output number untouched.
    bool ProcentOkresu(const std::string&, Extended&) override { return false; }
};

// Answers the editor's catalogue questions with constants: one variant, nothing found, a price of
// zero and the type KNR. The output strings are not written when a lookup returns false. No
// catalogue is opened, so the timings hold no cost of searching one.
struct TKatalog : IKatalogEdytora {
    int Warianty(char, const std::string&) override { return 1; }
    bool Norma(const std::string&, std::string&, std::string&) override { return false; }
    bool NazwaNormy(const std::string&, std::string&, std::string&) override { return false; }
    bool ElementScalony(const std::string&) override { return false; }
    bool Sprzet(const std::string&, std::string&) override { return false; }
    bool Material(const std::string&, std::string&, std::string&) override { return false; }
    std::string SymbolZAth(const std::string&) override { return {}; }
    Extended CenaNormy(TWermat2&, const std::string&) override { return 0; }
    void ZaladujTresc(TPozycja&) override {}
    TCennikiSrodkow Cenniki(TWermat2&) override { return {}; }
    bool Rusztowanie(const std::string&) override { return false; }
    bool SymbolKompletny(char, const std::string&) override { return false; }
    std::string TypKatalogu(const std::string&) override { return "KNR"; }
};

// Builds the manager on the first call and keeps it until the program ends. The benchmarks share
// this one estimate, so flags and quantities changed by one are still changed when the next runs.
// The estimate passes through a temporary file because the manager takes it in by OtworzZPliku.
TWermatMgr& Menedzer() {
    static std::unique_ptr<TWermatMgr> mgr = [] {
        const std::string plik = (std::filesystem::temp_directory_path() / "bench_estimate_edit.lur").string();
        lurax::bench::DuzyKosztorys()->ZapiszDoPliku(plik);
        auto m = std::make_unique<TWermatMgr>();
        m->OtworzZPliku(plik);
        std::filesystem::remove(plik);
        return m;
    }();
    return *mgr;
}

void BM_ZatwierdzIlosc(benchmark::State& state) {
    TWermatMgr& mgr = Menedzer();
    // The view and the catalogue are declared before the editor that is given them, so they are
    // destroyed after it.
    TWidok widok;
    TKatalog katalog;
    TKosztEdytor ed(widok, katalog);
    ed.UstawMenedzer(&mgr);
    // Groups and items are numbered from 1; with 200 groups this picks group 100, and the next
    // line its first item.
    TGrupa* g = mgr.getWermat().Grupy().Grupa(mgr.getWermat().Grupy().GetCount() / 2);
    TPozycja* p = g->Pozycje().GetItem(1);
    int n = 0;
    for (auto _ : state) {
        // The text is assigned only after the edit has begun, because opening a control through
        // PokazKontrolke replaces it.
        ed.Rozpocznij(rwPozycja, p, 7, 0);
        // The typed value alternates 11, 10, 11 and so on, so two commits in a row never enter the
        // same quantity.
        widok.tekst = FixStr(3, 10 + (++n % 2));
        ed.Zakoncz(true);
        state.PauseTiming();
        // Dropping the undo copy keeps copies from piling up from pass to pass. Its removal is not
        // timed, but its making inside the commit is.
        mgr.UsunOstatniaKopie();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ZatwierdzIlosc)->Unit(benchmark::kMillisecond);

// The commit and the window's road after it: measured, rows rebuilt, one screen painted.
void BM_ZatwierdzIPokaz(benchmark::State& state) {
    TWermatMgr& mgr = Menedzer();
    TWidok widok;
    TKatalog katalog;
    TKosztEdytor ed(widok, katalog);
    ed.UstawMenedzer(&mgr);
    // Every position expanded, as bench_estimate_grid shows it (over 50 000 rows).
    for (int i = 1; i <= mgr.getWermat().Grupy().GetCount(); ++i) {
        TPozycje& lista = mgr.getWermat().Grupy().Grupa(i)->Pozycje();
        for (int j = 1; j <= lista.GetCount(); ++j) lista.GetItem(j)->setFlaga(0, false);
    }
    // The recalculation follows the change of flags and comes before the window and the row map
    // are made from the estimate.
    mgr.getWermat().Przelicz();
    TKosztorysOknoProste okno(&mgr.getWermat());
    TLurGrid grid;
    grid.resize(1280, 1000);
    grid.show();
    // Lets the events caused by showing the grid be handled now and not inside the first timed
    // pass.
    QApplication::processEvents();
    TKosztorysWiersze wiersze(okno, grid);
    wiersze.UstawSzerokoscStrzalki(17);
    // The measurement comes before the rows are built, the same order as in the timed loop.
    wiersze.Wymiary().Zmierz();
    wiersze.UstawUklad(true);
    wiersze.PrzebudujWiersze(true);
    QImage obraz(1280, 1000, QImage::Format_RGB32);
    TGrupa* g = mgr.getWermat().Grupy().Grupa(mgr.getWermat().Grupy().GetCount() / 2);
    TPozycja* p = g->Pozycje().GetItem(1);
    wiersze.SzukajWiersza(p, false);
    int n = 0;
    for (auto _ : state) {
        ed.Rozpocznij(rwPozycja, p, 7, 0);
        widok.tekst = FixStr(3, 10 + (++n % 2));
        ed.Zakoncz(true);
        // From here to the painting is the window's share of the pass; subtracting
        // BM_ZatwierdzIlosc from this benchmark gives roughly its cost.
        wiersze.Wymiary().Zmierz();
        wiersze.PrzebudujWiersze(false);
        grid.render(&obraz);
        state.PauseTiming();
        mgr.UsunOstatniaKopie();
        state.ResumeTiming();
    }
    // The row count shows how large a map the times belong to, and whether the expansion above
    // took effect.
    state.counters["rows"] = grid.RowCount();
}
BENCHMARK(BM_ZatwierdzIPokaz)->Unit(benchmark::kMillisecond);

// Times DodajKopie with no edit around it, on the same estimate as the commits, so its result can
// be set against theirs. Each copy is removed with the clock stopped, and every pass starts from
// the same number of copies.
void BM_KopiaCofania(benchmark::State& state) {
    TWermatMgr& mgr = Menedzer();
    for (auto _ : state) {
        mgr.DodajKopie("Modyfikacja pozycji");
        state.PauseTiming();
        mgr.UsunOstatniaKopie();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KopiaCofania)->Unit(benchmark::kMillisecond);

}  // namespace

// A main of its own stands in for BENCHMARK_MAIN because the grid is a widget, and Qt needs the
// application object before the first widget is made.
int main(int argc, char** argv) {
    // The last argument 0 keeps a platform the user has already set. The variable has to be in
    // place before the application is constructed, which is when Qt reads it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    LurApplication::PrepareEnvironment();
    LurApplication app(argc, argv);
    LurApplication::ApplyLook();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
