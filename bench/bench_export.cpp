// The estimate exports on the engine's bench estimate (200 groups, 5 000 items, 40 000 uses):
// the .xls calculation should take well under a second, the four-sheet .xlsx under five.
// A second pair runs on a tenth of it (500 items in 20 groups) so the cost per item, shown
// by the counter, can be compared: it should stay flat.
#include "BenchEstimate.h"

#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "exchange/export/EksportPostep.h"
#include "exchange/export/WydrukiExcel1.h"
#include "exchange/export/WydrukiExcel2.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace lurax;

// The bench estimate, or the same kind of estimate with a tenth of its groups and items.
std::unique_ptr<TWermat2> Kosztorys(int pozycji) {
    if (pozycji == bench::kPozycji) return bench::DuzyKosztorys();
    auto k = bench::DuzyKosztorys();
    TWermatUpdate update(*k);
    while (k->Grupy().GetCount() > bench::kGrup / 10) k->Grupy().Usun(k->Grupy().GetCount());
    return k;
}

std::string Plik(const char* nazwa) { return (std::filesystem::temp_directory_path() / nazwa).string(); }

int Pozycji(TWermat2& k) {
    int n = 0;
    for (int g = 1; g <= k.Grupy().GetCount(); ++g) n += k.Grupy().Grupa(g)->Pozycje().GetCount();
    return n;
}

void BM_KalkulacjaXls(benchmark::State& state) {
    auto k = Kosztorys(static_cast<int>(state.range(0)));
    k->Przelicz();
    const std::string lur = Plik("lurax-bench-eksport.lur");
    k->ZapiszDoPliku(lur);
    TWermatMgr mgr;
    mgr.OtworzZPliku(lur);
    mgr.getWermat().Przelicz();
    const int n = Pozycji(mgr.getWermat());
    for (auto _ : state) ZapiszKalkulacjeXls(Plik("lurax-bench-eksport.xls"), mgr);
    state.counters["us_per_item"] =
        benchmark::Counter(n * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    mgr.Zamknij();
}
BENCHMARK(BM_KalkulacjaXls)->Arg(bench::kPozycji / 10)->Arg(bench::kPozycji)->Unit(benchmark::kMillisecond);

void BM_KosztorysXlsx(benchmark::State& state) {
    auto k = Kosztorys(static_cast<int>(state.range(0)));
    k->Przelicz();
    const int n = Pozycji(*k);
    TCichyPostep postep;
    for (auto _ : state) ZapiszKosztorysXlsx(Plik("lurax-bench-eksport.xlsx"), *k, postep);
    state.counters["us_per_item"] =
        benchmark::Counter(n * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KosztorysXlsx)->Arg(bench::kPozycji / 10)->Arg(bench::kPozycji)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
