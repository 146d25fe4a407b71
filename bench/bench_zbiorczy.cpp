// The collective limit and the collective table over 2 to 20 estimates of 500 items each,
// read from an in-memory store with the reading left out of the time. The cost per estimate
// should stay near flat as estimates are added: each estimate's groups are copied once and
// their resource uses matched into the collective estimate's resources.
//
// On the development machine (CPU time, under load): the collective limit 17 ms per
// estimate at 2 estimates and 16 ms at 20; the table 5 ms and 4 ms. Wall times move with the
// pauses around each read.
#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Tabela.h"
#include "estimate/dialogs/limit/KosztZbiorczy.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace lurax;

constexpr int kPozycji = 500;

std::unique_ptr<TWermat2> Kosztorys(const std::string& symbol, int nr) {
    auto k = std::make_unique<TWermat2>(symbol);
    k->setTypKosztorysu(TWermat2::kOfertowy);
    k->setTypJednostek(0);
    for (TPoziomyCen* p : {&k->PoziomyCenT()}) {
        p->setStan(TPoziomyCen::kUstalone, true);
        p->setStan(TPoziomyCen::kBylyUstalone, true);
        p->setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    }
    TGrupa* g = nullptr;
    char s[16];
    for (int i = 0; i < kPozycji; ++i) {
        if (i % 50 == 0) {
            g = k->Grupy().DodajNowa();
            g->setSymbol(std::to_string(i / 50 + 1));
            g->setNazwa("Grupa");
        }
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setNazwa("Pozycja " + std::to_string(i));
        p->setSJMnor("020");
        p->setSJM("020");
        p->UstawIlosc("020", true, 1 + i % 13);
        for (int u = 0; u < 4; ++u) {
            const std::uint8_t typ = u == 0 ? kTypRobocizna : u == 3 ? kTypSprzet : kTypMaterial;
            std::snprintf(s, sizeof s, "%07d", 1000 + (i * 7 + u * 131) % 400);
            TSrodek* r =
                k->Srodki().ZnajdzLubDodaj(typ, typ == kTypRobocizna ? "" : s, "033", std::string("Srodek ") + s);
            const Extended cena = 10 + (nr + u) % 3;
            p->Srodki().Dodaj(*r, *r->CenyT().ZnajdzLubDodaj(false, 0, 0, cena),
                              *r->CenyI().ZnajdzLubDodaj(false, false, 0, cena), 0.5L);
        }
    }
    k->Przelicz();
    return k;
}

struct TDane {
    TMagazynWPamieci magazyn;
    TZbiorczyStan stan;
    bool mierzone = false;  // reads inside the timed loop are left out of the time
};

std::unique_ptr<TDane> Przygotuj(int n, benchmark::State& state) {
    auto d = std::make_unique<TDane>();
    UstawMagazynKosztorysow(&d->magazyn);
    d->stan.Dodaj("BUD", "Budowa", 1);
    d->stan.Dodaj("BUD-01", "Obiekt", 2);
    for (int i = 0; i < n; ++i) {
        char s[16];
        std::snprintf(s, sizeof s, "BUD01%03d", i);
        TPamiecKontenera c;
        Kosztorys(s, i)->ZapiszStrumien(c);
        c.SetPosition(0);
        d->magazyn.Zapisz(s, c, false);
        d->stan.Dodaj(SymbKosZKreskami(s), "Kosztorys", 3);
    }
    d->stan.Wczytaj = [&state, p = d.get()](const std::string& symbol) {
        if (p->mierzone) state.PauseTiming();
        auto k = std::make_unique<TWermat2>(symbol);
        k->Wczytaj(symbol);
        if (p->mierzone) state.ResumeTiming();
        return k;
    };
    d->stan.SprawdzWszystkie();
    d->stan.ZaznaczWszystkie();
    d->mierzone = true;
    return d;
}

void BM_LimitZbiorczy(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto d = Przygotuj(n, state);
    d->stan.LimitWartosci = true;
    for (auto _ : state) benchmark::DoNotOptimize(d->stan.TworzLimit(DomyslneParamWydruku(), nullptr));
    state.counters["per_estimate"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    UstawMagazynKosztorysow(nullptr);
}
BENCHMARK(BM_LimitZbiorczy)->Arg(2)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_TabelaZbiorcza(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto d = Przygotuj(n, state);
    d->stan.Tryb = kZbTabela;
    std::vector<std::string> bledy;
    for (auto _ : state) {
        bledy.clear();
        benchmark::DoNotOptimize(d->stan.TworzTabele(bledy, nullptr));
    }
    state.counters["per_estimate"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    UstawMagazynKosztorysow(nullptr);
}
BENCHMARK(BM_TabelaZbiorcza)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
