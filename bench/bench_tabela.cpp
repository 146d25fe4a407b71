// Building the summary table of a calculated estimate with many groups (a tenth of them top
// groups, each with a chain of subgroups three levels deep and siblings), and reading its
// tree. The cost per group should stay flat as the estimate grows.
//
// Where the time went (perf): each group's direct subgroups were found by a walk over every
// group, so the table (which asks every group) grew as N squared; one pass now fills the
// subgroups of every group at once. Building the estimate itself was quadratic as well:
// each new group dropped every group's subgroup lists; a structure count of the group list
// now makes them stale in one step. What remains is building the rows, linear in work, with
// the cache misses of groups and their values that live apart from each other: past a few
// thousand groups they no longer fit the cache, and the cost per group rises with that.
// The work itself is linear: callgrind counts 2 683 instructions per group at 500 groups,
// 2 689 at 1 024, 2 904 at 4 096 and 2 866 at 8 000 (optimised build), while the time per
// group steps up between 1 024 and 4 096 groups and stays flat after (0,46 -> 1,29 µs on
// a loaded machine): the step is the last-level cache, which is why the time fit reads
// N log N over this range.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Tabela.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace lurax;

void Zbuduj(TWermat2& k, int grupy) {
    TWermatUpdate update(k);
    std::vector<TGrupa*> sciezka;
    for (int g = 0; g < grupy; ++g) {
        const int poziom = g % 10 == 0 ? 0 : 1 + (g % 10 - 1) % 3;
        sciezka.resize(static_cast<size_t>(poziom));
        TGrupa* n = k.Grupy().DodajNowa();
        if (poziom > 0) n->setNadrzedna(sciezka.back());
        n->setSymbol(std::to_string(g + 1));
        n->setNazwa("Grupa " + std::to_string(g + 1));
        sciezka.push_back(n);
        TPozycja* p = n->Pozycje().DodajNowa();
        p->setSJMnor("020");
        p->setSJM("020");
        p->UstawIlosc("020", true, 1 + g % 7);
    }
}

void BM_TabelaKosztorysu(benchmark::State& state) {
    const int grupy = static_cast<int>(state.range(0));
    TWermat2 k;
    Zbuduj(k, grupy);
    k.Przelicz();
    TWermatTabela t;
    for (auto _ : state) {
        t.Buduj(k);
        benchmark::DoNotOptimize(t.GetCountDrzewa());
    }
    state.SetItemsProcessed(state.iterations() * grupy);
    state.SetComplexityN(grupy);
}
BENCHMARK(BM_TabelaKosztorysu)->RangeMultiplier(4)->Range(500, 8000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
