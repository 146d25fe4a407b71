// Building an estimate tree (groups with subgroups and items) and renumbering it: group
// symbols after the first group's change, item numbers in every group, and the sort by
// keys. The cost per item should stay flat as the estimate grows.
//
// Where the time goes (perf, 20 000 items): building and freeing the items themselves,
// malloc's consolidation of freed chunks and the items' destructors about half; the
// renumbering is linear and small. The growth per item beyond linear comes from memory: the
// items' parts are separate heap objects, so a larger estimate touches more cache lines per
// item. Fewer parts per item (the values, price records and purchase-cost list now live in
// the item) move the curve down. Each new group used to drop the subgroup lists of every
// group, and freeing each group looked for its children over the whole list; both were
// quadratic in the groups and are gone.
//
// Renumbering a built tree (BM_PrzenumerujGotowy) is linear in work: callgrind counts 101
// instructions per item at 1 250 items, 100 at 5 000, 103 at 20 000 and 106 at 50 000
// (optimised build). Its time per item still grows about fivefold over that range (7 ns to
// 35-43 ns), because 50 000 items no longer fit the cache and each item's number and key
// live in a separate cache line: that memory wait, not the work, makes the fit read N^2.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace lurax;

// `grupy` groups (a tenth of them top groups, the rest under them) and `pozycje` items
// spread evenly over the groups.
void Zbuduj(TWermat2& k, int grupy, int pozycje) {
    TWermatUpdate update(k);
    const int glowne = grupy / 10 > 0 ? grupy / 10 : 1;
    std::vector<TGrupa*> lista;
    for (int g = 0; g < glowne; ++g) {
        TGrupa* top = k.Grupy().DodajNowa();
        top->setSymbol(LiczbaNaRzymska(g + 1, false));
        lista.push_back(top);
        for (int s = 1; s < grupy / glowne; ++s) {
            TGrupa* pod = k.Grupy().DodajNowa();
            pod->setNadrzedna(top);
            pod->setSymbol(std::to_string(s));
            lista.push_back(pod);
        }
    }
    for (int i = 0; i < pozycje; ++i) {
        TPozycja* p = lista[i % lista.size()]->Pozycje().DodajNowa();
        p->setTyp(kTypNorma);
        p->setSJMnor("050");
        p->setSJM("050");
        p->UstawIlosc("050", true, 1 + i % 7);
    }
}

void Przenumeruj(TWermat2& k) {
    TWermatUpdate update(k);
    TGrupy& gr = k.Grupy();
    gr.Grupa(1)->setSymbol("I");
    gr.PrzenumerujNastepne(*gr.Grupa(1));
    for (int i = 1; i <= gr.GetCount(); ++i) gr.Grupa(i)->Pozycje().Przenumeruj();
    gr.Sortuj();
}

void BM_BudujIPrzenumeruj(benchmark::State& state) {
    const int pozycje = static_cast<int>(state.range(0));
    const int grupy = pozycje / 25;
    for (auto _ : state) {
        TWermat2 k;
        Zbuduj(k, grupy, pozycje);
        Przenumeruj(k);
        benchmark::DoNotOptimize(k.getPozycje().GetCount());
    }
    state.SetItemsProcessed(state.iterations() * pozycje);
    state.SetComplexityN(pozycje);
}
BENCHMARK(BM_BudujIPrzenumeruj)
    ->Arg(1250)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_PrzenumerujGotowy(benchmark::State& state) {
    const int pozycje = static_cast<int>(state.range(0));
    TWermat2 k;
    Zbuduj(k, pozycje / 25, pozycje);
    for (auto _ : state) Przenumeruj(k);
    state.SetItemsProcessed(state.iterations() * pozycje);
    state.SetComplexityN(pozycje);
}
BENCHMARK(BM_PrzenumerujGotowy)
    ->Arg(1250)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
