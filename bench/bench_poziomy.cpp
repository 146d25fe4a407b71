// The price levels window's heavy steps on the estimate of 200 groups, 5 000 items and 40 000
// resource uses: accepting a new labour rate (working copy, undo copy, write-back, labour
// prices, recalculation), set against its yardstick of two undo copies and two full
// recalculations; and filling the differentiation of overheads with every group and item,
// whose time per row is reported as "czas/wiersz" (the target is below 5 us).
//
// The estimate lives in an in-memory store so that the manager holds it as in the program.
#include "BenchEstimate.h"
#include "core/Classes.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "estimate/dialogs/levels/PoziomyEdycja.h"
#include "estimate/dialogs/levels/PoziomyRoznic.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lurax;

// The store keeps each estimate's bytes; locks and backups are not modelled.
class TPamiecStore : public IWermatStore {
public:
    class TStrumien : public IStrumienMagazynu {
    public:
        TStrumien(TPamiecStore& s, std::string symbol) : s_(s), symbol_(std::move(symbol)) {
            const std::string& b = s_.dane[symbol_];
            if (!b.empty()) dane_.WriteBuffer(b.data(), static_cast<std::int64_t>(b.size()));
            dane_.SetPosition(0);
        }
        TStream& Dane() override { return dane_; }
        void Zapisz(TStream& tresc, bool, bool) override {
            std::string b(static_cast<std::size_t>(tresc.Size()), '\0');
            tresc.SetPosition(0);
            tresc.ReadBuffer(b.data(), static_cast<std::int64_t>(b.size()));
            s_.dane[symbol_] = std::move(b);
        }
        void UsunPrzyZamknieciu() override {}
        void PrzywrocPrzyZamknieciu() override {}

    private:
        TPamiecStore& s_;
        std::string symbol_;
        TMemoryStream dane_;
    };
    std::unique_ptr<IStrumienMagazynu> OtworzDoEdycji(const std::string& symbol, bool, bool) override {
        return std::make_unique<TStrumien>(*this, symbol);
    }
    std::unique_ptr<IStrumienMagazynu> Zastap(const std::string& symbol, bool,
                                              std::unique_ptr<TMemoryStream> bajty) override {
        TStrumien(*this, symbol).Zapisz(*bajty, true, true);
        return std::make_unique<TStrumien>(*this, symbol);
    }
    std::vector<TKopiaWMagazynie> ListaKopii(const std::string&) override { return {}; }
    void PrzywrocKopie(const std::string&, std::int32_t) override {}
    std::map<std::string, std::string> dane;
};

// Every slot found: the acceptance checks them before it writes anything back.
class TKatalog : public IKatalogPoziomow {
public:
    const std::vector<std::string>& Wpisy(int) override { return wpisy_; }
    std::string WybierzWiersz(int, const std::string&) override { return {}; }
    bool PobierzStawkeR(const std::string&, const std::string&, TPoziomyCen&) override { return false; }
    bool PobierzNarzuty(const std::string&, const std::string&, TPoziomyCen&) override { return false; }
    bool ZnajdzBlok(bool, const std::string&, TBlokPoziomow&) override { return false; }
    std::string NajnowszySymbol(int) override { return {}; }

private:
    std::vector<std::string> wpisy_ = {"RO0000 - ", "CR000T - ", "CR000S - ", "MA0000 - ", "SP0000 - ", "NA0000 - "};
};

TPamiecStore& Store() {
    static TPamiecStore* s = [] {
        auto* store = new TPamiecStore;
        UstawWermatStore(store);
        std::unique_ptr<TWermat2> k = bench::DuzyKosztorys();
        TPoziomyCen& p = k->PoziomyCenT();
        const std::pair<int, const char*> symbole[] = {{2, "RO0000"},  {7, "CR000T"},  {15, "CR000S"}, {10, "MA0000"},
                                                       {13, "MA0000"}, {11, "SP0000"}, {14, "SP0000"}, {9, "NA0000"}};
        for (auto [n, sym] : symbole) p.setSymbol(n, sym);
        p.setStan(TPoziomyCen::kUstalone, true);
        p.setStan(TPoziomyCen::kBylyUstalone, true);
        TMemoryStream m;
        SerializacjaWermata().Zapisz(*k, m);
        std::string b(static_cast<std::size_t>(m.Size()), '\0');
        m.SetPosition(0);
        m.ReadBuffer(b.data(), static_cast<std::int64_t>(b.size()));
        store->dane["ABC12345"] = std::move(b);
        return store;
    }();
    return *s;
}

void BM_AkceptacjaStawkiR(benchmark::State& state) {
    Store();
    TWermatMgr mgr;
    mgr.Otworz("ABC12345");
    mgr.Przelicz();
    TKatalog katalog;
    Extended stawka = 20;
    for (auto _ : state) {
        TPoziomyEdycja e(katalog, &mgr);
        e.Przygotuj(false);
        e.SprawdzPoziomy();
        stawka = stawka == 20 ? 21 : 20;
        e.UstawStawke(ksStawkaR, stawka);
        benchmark::DoNotOptimize(e.Akceptuj(nullptr, {}, {}));
        e.Zwolnij();
        // The undo copies would otherwise pile up over the iterations.
        state.PauseTiming();
        mgr.UsunOstatniaKopie();
        state.ResumeTiming();
    }
    mgr.ZamknijBezZapisu();
}
BENCHMARK(BM_AkceptacjaStawkiR)->Unit(benchmark::kMillisecond);

// The yardstick: two undo copies and two full recalculations of the same estimate.
void BM_DwieKopieIDwaPrzeliczenia(benchmark::State& state) {
    std::unique_ptr<TWermat2> k = bench::DuzyKosztorys();
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            TWermatKopia kopia(*k, "Zmiana");
            benchmark::DoNotOptimize(kopia.Dane.Size());
            k->Changed(nullptr, 4, 510);
            k->Przelicz();
        }
    }
}
BENCHMARK(BM_DwieKopieIDwaPrzeliczenia)->Unit(benchmark::kMillisecond);

void BM_RoznicowanieWypelnij(benchmark::State& state) {
    std::unique_ptr<TWermat2> k = bench::DuzyKosztorys();
    k->setTypKosztorysu(TWermat2::kOfertowy);
    TRoznicowanie r(TUchwytKosztorysu::Staly(*k), 1, 1);
    std::size_t wiersze = 0;
    for (auto _ : state) {
        r.Wypelnij();
        wiersze = r.Wiersze().size();
        // A row is filled when its cells are read, as the grid paints it.
        for (std::size_t w = 0; w < wiersze; ++w)
            for (int kol = 0; kol < 6; ++kol) benchmark::DoNotOptimize(r.Komorka(kol, static_cast<int>(w)));
    }
    state.counters["wiersze"] = static_cast<double>(wiersze);
    state.counters["czas/wiersz"] =
        benchmark::Counter(static_cast<double>(wiersze) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoznicowanieWypelnij)->Unit(benchmark::kMillisecond);

// The working copy alone (written, read back and calculated): the floor of every acceptance,
// since the window edits nothing but that copy.
void BM_KopiaRobocza(benchmark::State& state) {
    Store();
    TWermatMgr mgr;
    mgr.Otworz("ABC12345");
    mgr.Przelicz();
    for (auto _ : state) mgr.UtworzWermatTymczasowy();
    mgr.ZamknijBezZapisu();
}
BENCHMARK(BM_KopiaRobocza)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
