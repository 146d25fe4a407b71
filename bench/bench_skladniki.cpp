// Evaluating measurement lines with variables: a whole list recalculated, the same lines
// spread over many items, and the lazy path after one line changed. Every fourth line
// defines a variable that the following lines use; the cost per line should stay flat as
// the number of variables grows.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace lurax;

TPozycja* NowaPozycja(TGrupa& g) {
    TPozycja* p = g.Pozycje().DodajNowa();
    p->setTyp(kTypNorma);
    p->setSJMnor("055");
    p->setSJM("050");
    return p;
}

// `n` lines: v<i>[#.##] = <i>,5*2 every fourth line, the others use the last two variables.
void Linie(TPozycja& p, int n) {
    TWermatUpdate update(p.Kosztorys());
    int ostatnia = 0;
    for (int i = 0; i < n; ++i) {
        TSkladnik* s = p.Skladniki().DodajNowy();
        if (i % 4 == 0) {
            ostatnia = i;
            s->setTekst("v" + std::to_string(i) + "[#.##] = " + std::to_string(i % 97) + ",5*2");
        } else {
            const std::string v = "v" + std::to_string(ostatnia);
            const std::string w = "v" + std::to_string(ostatnia >= 4 ? ostatnia - 4 : 0);
            s->setTekst("(" + v + "+" + w + ")*1.25/[2+" + std::to_string(i % 5) + "]");
        }
    }
}

void BM_PrzeliczJednaLista(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TWermat2 k;
    TPozycja* p = NowaPozycja(*k.Grupy().DodajNowa());
    Linie(*p, n);
    for (auto _ : state) {
        p->Skladniki().Przelicz(true);
        benchmark::DoNotOptimize(p->Skladniki().Wartosc());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PrzeliczJednaLista)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PrzeliczWielePozycji(benchmark::State& state) {
    const int n = 10000, naPozycje = static_cast<int>(state.range(0));
    TWermat2 k;
    TGrupa* g = k.Grupy().DodajNowa();
    std::vector<TPozycja*> pozycje;
    for (int i = 0; i < n / naPozycje; ++i) {
        pozycje.push_back(NowaPozycja(*g));
        Linie(*pozycje.back(), naPozycje);
    }
    for (auto _ : state) {
        for (TPozycja* p : pozycje) p->Skladniki().Przelicz(true);
        benchmark::DoNotOptimize(pozycje.back()->Skladniki().Wartosc());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PrzeliczWielePozycji)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// One quantity line changed in a list of 10 000: only that line is evaluated again.
void BM_JednaZmienionaLinia(benchmark::State& state) {
    TWermat2 k;
    TPozycja* p = NowaPozycja(*k.Grupy().DodajNowa());
    Linie(*p, 10000);
    p->Skladniki().Suma();
    TSkladnik* s = p->Skladniki().GetItem(5000);
    int i = 0;
    for (auto _ : state) {
        s->setTekst(std::to_string(++i % 50) + "*v4996");
        benchmark::DoNotOptimize(p->Skladniki().Suma());
    }
}
BENCHMARK(BM_JednaZmienionaLinia)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
