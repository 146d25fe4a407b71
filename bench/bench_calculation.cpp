// Calculation of an estimate of 200 groups (40 top groups of 4 subgroups each), 5 000 items
// and 40 000 resource uses (labour, materials and equipment over a shared pool): the whole
// estimate calculated from scratch, and calculated again after one item's quantity changed.
//
// Where the time goes (perf, whole calculation): the resource uses, about two thirds: each
// use's quantity and value, their price on the levels' coefficients. Rounding is the largest
// single routine (a fifth, several roundings per use by the rules of the printouts'
// precision); its truncation is the library's: a conversion through a 64-bit integer was
// tried and is slower on x87 (the control-word switch of every conversion). A coefficient of
// 1 skips its rounding and a use's values live in the use. The rest is the x87 arithmetic
// the amounts need and pointer chasing from a use to its resource, price variant and item.
#include "BenchEstimate.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Wartosci.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lurax;

using lurax::bench::kPozycji;

std::unique_ptr<TWermat2> Zbuduj(std::vector<TPozycja*>& pozycje) { return lurax::bench::DuzyKosztorys(&pozycje); }

void BM_PrzeliczWszystko(benchmark::State& state) {
    std::vector<TPozycja*> pozycje;
    auto k = Zbuduj(pozycje);
    for (auto _ : state) {
        for (int i = 1; i <= k->Grupy().GetCount(); ++i) k->Grupy().Grupa(i)->KasujPoliczone(false);
        k->fPoliczony = false;
        k->Przelicz();
        benchmark::DoNotOptimize(k->Wartosci().WartoscKosztBrutto);
    }
}
BENCHMARK(BM_PrzeliczWszystko)->Unit(benchmark::kMillisecond);

void BM_PrzeliczPoZmianiePozycji(benchmark::State& state) {
    std::vector<TPozycja*> pozycje;
    auto k = Zbuduj(pozycje);
    k->Przelicz();
    int n = 0;
    for (auto _ : state) {
        TPozycja* p = pozycje[(n * 977) % kPozycji];
        p->UstawIlosc("020", true, 1 + (++n) % 13);
        k->Przelicz();
        benchmark::DoNotOptimize(k->Wartosci().WartoscKosztBrutto);
    }
}
BENCHMARK(BM_PrzeliczPoZmianiePozycji)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
