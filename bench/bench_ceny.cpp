// The resource prices window without widgets: filling the row lists, sorting by value and
// building the rows for resources with two price variants each (per row the cost should
// stay well under 2 microseconds), and the whole price refresh over in-memory price lists,
// whose cost per resource should stay flat from 200 to 2 000 resources (with prices taken,
// and with nothing taken to measure the walk and the look-ups alone).
//
// Where the refresh's time goes (callgrind, Release): with prices taken about 3 900
// instructions and 13 first-level data-cache misses per resource at both 200 and 2 000
// resources; nearly all of it is the change notice each new price sends to every item that
// uses its resource (`TSrodek::Zmiana` -> `TPozycja::Changed`, whose type checks are half
// the instructions), then the price look-up. With nothing taken about 560 to 660
// instructions per resource. Neither count grows with the estimate: no walk over a list,
// no query or allocation per resource. The counters `srodki` (resources in the estimate)
// and `poz` (items per resource) show the estimate is what the arguments say; an earlier
// version gave every labour resource one of 97 names, and as labour symbols are all "999"
// the resources merged (1 430 at 2 000, labour ones in about 7 items with up to 14 prices,
// each price's notice reaching every item), which made the cost look superlinear.
//
// Measured 2026-12-13, Release build, on the shared 8-core machine. With the estimate still
// hot from building (a small one wholly in the core's caches, a large one not), under a load
// of 9: taken 61 to 79 us at 200 and 1 100 to 1 390 us at 2 000 (1,7x to 1,9x per
// resource), nothing taken 17 to 23 us and 640 to 770 us (3,3x). That gap was the cache
// state building left, not the refresh: every size now starts equally cold (`Wystudz`), and
// three runs give taken 263 us at 200 (1,31 us per resource) and 1 959 us at 2 000 (0,98 us),
// nothing taken 180 us and 1 280 us (0,90 and 0,64 us): the cost per resource does not grow.
#include "estimate/dialogs/prices/CenyOdswiez.h"
#include "estimate/dialogs/prices/CenyWiersze.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lurax;

// Resources in items of 10 uses, each resource at two prices with quantities set.
void Zbuduj(TWermat2& k, int srodki) {
    TWermatUpdate update(k);
    TGrupa* g = k.Grupy().DodajNowa();
    g->setSymbol("1");
    TPozycja* p = nullptr;
    char symbol[16];
    for (int i = 0; i < srodki; ++i) {
        if (i % 10 == 0) {
            p = g->Pozycje().DodajNowa();
            p->setSJMnor("020");
            p->setSJM("020");
        }
        std::snprintf(symbol, sizeof symbol, "%07d", 1000 + i);
        const std::uint8_t typ = i % 3 == 0 ? kTypRobocizna : (i % 3 == 1 ? kTypMaterial : kTypSprzet);
        // Labour symbols are all "999": the name keeps each labour resource apart.
        TSrodek* s = k.Srodki().ZnajdzLubDodaj(typ, typ == kTypSprzet ? std::string(symbol + 2) : symbol, "033",
                                               "Srodek " + std::to_string(typ == kTypRobocizna ? i : i % 97));
        for (int w = 0; w < 2; ++w) {
            TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, 0, 0, 10 + (i * 7 + w) % 50);
            p->Srodki().Dodaj(*s, *t, *s->CenyI().ZnajdzLubDodaj(false, false, 0, 10 + w), 1);
            t->Ilosc = 1 + (i * 13 + w) % 31;
        }
    }
}

void BM_WierszeCen(benchmark::State& state) {
    const int srodki = static_cast<int>(state.range(0));
    TWermat2 k;
    Zbuduj(k, srodki);
    std::size_t wierszy = 0;
    for (auto _ : state) {
        TListyCen listy = WypelnijListy(k, true);
        TSortowanie stan;
        Sortuj(listy, stan, 7);
        TWiersze w = BudujWiersze(listy, {}, stan.Odwrotnie, "Srodek 5", true);
        wierszy = w.Wiersze.size();
        benchmark::DoNotOptimize(w.Biezacy);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(wierszy));
}
BENCHMARK(BM_WierszeCen)->Arg(5000)->Unit(benchmark::kMillisecond);

// A price list in memory: every symbol has a price.
struct Cennik : IZbiorWermata {
    bool Aktywny() const override { return true; }
    bool Cena(std::string_view, Extended& c) override {
        c = 12.5L;
        return true;
    }
};

// Building leaves a small estimate in the core's own caches and a large one mostly outside:
// passing 64 MB through the caches after building starts every size equally cold, as an
// estimate is when the user asks for the refresh.
void Wystudz() {
    static std::vector<char> pamiec(64 << 20);
    for (std::size_t i = 0; i < pamiec.size(); i += 64) pamiec[i] = static_cast<char>(pamiec[i] + 1);
    benchmark::DoNotOptimize(pamiec.data());
}

void BM_SprawdzCeny(benchmark::State& state) {
    const int srodki = static_cast<int>(state.range(0));
    const bool bierz = state.range(1) != 0;
    Cennik cennik;
    TCennikiSrodkow cenniki;
    cenniki.CennikMT1 = cenniki.CennikMT2 = cenniki.CennikST1 = cenniki.CennikST2 = &cennik;
    TDecyzjeOdswiezania d;
    d.R = d.M = d.S = bierz;
    std::unique_ptr<TWermat2> k;
    for (auto _ : state) {
        // Building and freeing the estimate stay out of the measure.
        state.PauseTiming();
        k.reset();
        k = std::make_unique<TWermat2>();
        Zbuduj(*k, srodki);
        Wystudz();
        state.ResumeTiming();
        TOdswiezanieCen od(*k, true, d, {}, cenniki, nullptr, nullptr);
        OdswiezWszystko(*k, od, false, {});
    }
    state.counters["srodki"] = k->Srodki().GetCount();
    {
        long uz = 0;
        for (int i = 1; i <= k->Srodki().GetCount(); ++i) uz += k->Srodki().Srodek(i)->Pozycje().GetCount();
        state.counters["poz"] = double(uz) / k->Srodki().GetCount();
    }
    k.reset();
    state.SetItemsProcessed(state.iterations() * srodki);
}
// Second argument 0: nothing is taken, so only the walk and the look-ups are measured.
BENCHMARK(BM_SprawdzCeny)
    ->Args({200, 1})
    ->Args({2000, 1})
    ->Args({200, 0})
    ->Args({2000, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
