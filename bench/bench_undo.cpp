// Undo copies of an estimate of 200 groups, 5 000 items and 40 000 resource uses: taking a
// copy (the whole estimate written into memory, the first time and with the previous copy's
// size reserved) and restoring one (read into a fresh estimate). The counter "bajty" is the
// memory one copy holds.
//
// A copy is the container written to memory and a restore is the container read (with the
// estimate it replaces freed), so their costs are bench_container's: see the notes there.
// The extra memory of a copy is its serialised size and nothing more.
//
// Profile of a copy (perf): the writing itself is cheap; the time is waiting on memory while
// walking items, uses, resources, prices and the resources' price lists, each a separate
// heap object found through the one before (item -> its use list -> a use -> its price ->
// the resource -> its price list -> the price's slot there). The writer now asks for these
// ahead as a pipeline over the items of a list, every cache line of each field it reads
// (asking for an object's first line alone left most misses in place, its fields lying
// past the header). What is left: the first touch of each item's separate parts, the
// resources' own price lists and the small calls per value. The copy without a reserve
// pays the buffer's regrowing, which the manager avoids by reserving the last copy's size.
// A restore is construction, read and destruction of a whole estimate: malloc
// (consolidation, splitting), the destructors' first touch of each object and list growth.
#include "BenchEstimate.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace lurax;

std::unique_ptr<TWermat2> Zbuduj() { return lurax::bench::DuzyKosztorys(); }

TWermat2& Kosztorys() {
    static std::unique_ptr<TWermat2> k = Zbuduj();
    return *k;
}

void BM_DodajKopie(benchmark::State& state) {
    TWermat2& k = Kosztorys();
    const std::int64_t rezerwa = state.range(0) ? TWermatKopia(k, "x").Dane.Size() : 0;
    std::int64_t bajty = 0;
    for (auto _ : state) {
        TWermatKopia kopia(k, "Modyfikacja ", rezerwa);
        bajty = kopia.Dane.Size();
        benchmark::DoNotOptimize(kopia.Dane.Memory());
    }
    state.counters["bajty"] = static_cast<double>(bajty);
}
BENCHMARK(BM_DodajKopie)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PrzywrocKopie(benchmark::State& state) {
    TWermatKopia kopia(Kosztorys(), "x");
    for (auto _ : state) {
        TWermat2 nowy("ABC12345");
        kopia.Dane.SetPosition(0);
        SerializacjaWermata().Wczytaj(nowy, kopia.Dane);
        benchmark::DoNotOptimize(nowy.Grupy().GetCount());
    }
    state.counters["bajty"] = static_cast<double>(kopia.Dane.Size());
}
BENCHMARK(BM_PrzywrocKopie)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
