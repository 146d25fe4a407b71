// The row editor's commit on an estimate of 200 groups and 5 000 items: one position's
// quantity typed and committed through the editor (undo copy, write in one change bracket,
// recalculation), and the undo copy alone, reported apart because it grows with the
// estimate while the rest should not. The grid's rebuild and painting are the window's and
// are measured by bench_estimate_grid.
#include "BenchEstimate.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "engine/Wermat2_Srodki.h"
#include "estimate/KosztEdytor.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace lurax;

// The editor's controls and window reduced to the typed text.
struct TWidok : IWidokEdytora {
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
    bool ProcentOkresu(const std::string&, Extended&) override { return false; }
};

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
    TWidok widok;
    TKatalog katalog;
    TKosztEdytor ed(widok, katalog);
    ed.UstawMenedzer(&mgr);
    TGrupa* g = mgr.getWermat().Grupy().Grupa(mgr.getWermat().Grupy().GetCount() / 2);
    TPozycja* p = g->Pozycje().GetItem(1);
    int n = 0;
    for (auto _ : state) {
        ed.Rozpocznij(rwPozycja, p, 7, 0);
        widok.tekst = FixStr(3, 10 + (++n % 2));
        ed.Zakoncz(true);
        state.PauseTiming();
        mgr.UsunOstatniaKopie();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ZatwierdzIlosc)->Unit(benchmark::kMillisecond);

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

BENCHMARK_MAIN();
