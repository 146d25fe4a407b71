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
//
// A restore is construction, read and destruction of a whole estimate. It was dominated by
// the allocator (about fifteen heap objects per item, malloc consolidation after the old
// estimate was freed) and, a tenth of it, by looking the system user up in the user
// database three times (a new, a read and a freed estimate each start a session in the
// change history). Now the user is looked up once per process; objects of the model take
// their memory from per-size free lists that the freed estimate refills for the next; an
// item holds its uses' list, its sub-items' list and its six overhead sets in place; object
// tags are the class's literal instead of a string per object; tags are compared where they
// are read; freeing an item's uses skips per-entry notices. Restore 48 -> 20-23 ms (CPU,
// loaded machine). What is left (perf): linking each read use into the item lists of its
// resource and two price variants (a third: growing those lists one entry at a time and
// the misses on resources and variants), and freeing the old estimate (a quarter: the first
// touch of every object as it is destroyed). Reaching 15 ms needs the uses linked in one
// pass after the read (each list reserved to its count) or the resources' item lists built
// on demand.
//
// Then (perf, CPU time, machine loaded by seven other builds): the uses read with a whole
// estimate wait and enter the item lists of their resources and variants in one pass after
// the groups, sorted by list first (each list grows once and is touched once), their
// resource and variants taken from a table of the resource list built once instead of a
// chase through each resource's variant lists per use; windows onto the copy's blocks read
// straight from its memory. Linking went from about a third of a restore (36% of samples)
// to a fifth (21%), and the waiting uses get their room once: restore 22 -> 16 ms (medians
// of three interleaved runs of old and new, CPU time; the best run 15.0 ms). What is left: freeing the replaced
// estimate (list and item destructors, about a fifth: the first touch of every object), constructing the items (each
// about 1.9 KB, touched whole), the header misses of the item lists in the linking pass, and the allocator for the item
// names and list storage. Well under 15 ms would need the objects of an estimate freed without touching each (every
// model object in blocks the estimate owns, dropped whole) or the replaced estimate freed off the user's path.
//
// The copy: the write walks every item, use, resource and price variant; with objects of a
// kind now lying together in the pool's slabs and smaller (no tag string), it takes 12-19
// ms under load against 10. Below that, the copy should not write what did not change:
// keeping each group's item records from the last copy and reusing them while neither the
// group nor the positions of resources and variants changed (display flags travel in
// memory copies too, so they must count as changes). A later profile (perf, loaded machine,
// 12-17 ms): a fifth is the uses' look-ahead stages waiting on the uses, resources and
// variants they fetch, a tenth the variants' positions in their resources' lists, a tenth
// writing each resource's variants, the rest the many small writes of headers and values.
// The walk is bound by memory: only not walking the unchanged groups removes it.
//
// Restore, later (callgrind; see bench_container for the read's changes): reading the copy
// went from 68.6 to 52.8 M instructions (-23%) with object headers checked in place and the
// fixed runs of items, uses, price variants and lines decoded from one transfer each; overhead sets
// of the items are fetched a group ahead in blocks 104 and 106. Freeing the replaced estimate
// is 17.1 M, of which the resources are more than half (about 1 700 instructions each: their
// two variant lists, each variant's item list and its storage returned to the general
// allocator); a whole clear now drops the resources' symbol index at once instead of
// hashing and erasing every key (that index is live after edits, not after a read). Wall
// (CPU) time, medians of three interleaved runs of the old and new build, twice, under a
// load average of 20-30: 19.2 -> 14.6 ms and 16.4 -> 13.3 ms (single runs 13.0-16.7 ms). The
// target of 15 ms is met in these medians, with little room on a busy machine. What is left
// is memory: the first touch of each of 5 000 items (1.9 KB), 40 000 uses (208 bytes) and
// 4 500 resources as they are built and again as they are freed.
// Items are 1 568 bytes now and uses 176 (see bench_container for what moved): a restore
// with the free went from 65.1 to 63.5 M instructions and 1 076 k to 983 k last-level
// misses (callgrind, simulated 1 MB cache); freeing an item with its uses reads 30 lines
// instead of 40. Wall (CPU) time, medians of three runs of three repetitions at a load
// average of 11: the restore alone 13.2 -> 13.1 ms (inside the noise); run after the copy
// benchmarks in the same process 27.5 -> 20.2 ms. Again at 12-14: alone 14.3 -> 12.5 ms,
// after the copies 29.7 -> 24.7 ms.
//
// A copy's buffer (4 MB here) was the allocator's: freed, it went back to the system, and
// the next copy faulted it in afresh (20-60 us a 4 KB page on these machines). Buffers of
// 4 MB and more are now mapped on 2 MB bounds and a freed one is kept for the next copy.
// CPU ms, medians of three, main and this build interleaved twice (load 15-19): a copy
// without a reserve 36.6 / 36.0 -> 13.3 / 10.0, with the last size reserved 11.3 / 12.2 ->
// 12.3 / 10.4 (inside the noise), the copy after one change 2.5-3.3 in both, the restore
// 14.1 / 15.2 -> 14.6 / 16.9 (inside the noise; its memory was already reused).
//
// Now a copy keeps a map of where each group's parts lie (its record with its items', its
// share of the per-item blocks 104, 106, 304, 307/308, 309 and 321, its blocks), and the
// manager's next copy of the same estimate moves the parts of the groups whose top-level
// tree did not change over from the last copy (block ends inside moved along) instead of
// walking their items; see engine/Wermat2_ZapisKopii.h for when a part may be reused. A
// group learns of each change through its change entry; estimate-wide changes, display
// flags, silent list reorders, the rounding level and the resources' positions each force
// a full write. BM_DodajKopiePoZmianie is the manager's case (one item changed and the
// estimate recalculated between two copies; 780 parts taken over of 800). Three runs of
// three repetitions on the shared machine under load (medians, CPU time): a full copy with
// the reserve 13.8-16.2 ms, a copy after one change 7.0-7.4 ms. Its extra memory is the map
// (about 0.2 MB for this estimate, mostly the resources' positions), and only the newest
// copy keeps one.
// What is left (perf): about half is the resources section, written whole every time (the
// price variants' records, each a separate object, through a call per value), a tenth the
// resources' positions taken for the map, a tenth moving the reused parts (4 MB). Below
// that the resources would need change marks of their own (a resource's change reaches
// only the items that use it, and some of its setters notify nothing).
//
// The restore depended on what the process had done before: 12-14 ms run alone, 20-29 ms
// after the copy benchmarks had run (a user's program after hours of edits is the second
// case). The pool's free lists are last freed first; once an estimate had been built from
// blocks freed in some other order, every later estimate inherited that permutation, and
// (counted per size class) every next item and most next uses lay on another page than the
// one before. The pool now counts those jumps and, when a whole estimate has been freed,
// sorts a scrambled class's free blocks by address (a sort paid once: an estimate built in
// address order and freed as it was built leaves them ordered). The rest of the program's
// memory now comes from mimalloc instead of the general allocator (names, lists, their
// storage). Medians of four to five interleaved runs under a load average of 7-10: restore
// after the copy benchmarks 24.8-29.1 -> 17.1-17.5 ms with the sort -> 15.6-15.9 ms with
// mimalloc; run alone 13.1-18.4 -> 12.7-13.8 ms. Tried and dropped: slabs of 2 MB on huge
// pages (no difference beyond the noise).
//
// With the smaller items and uses as well, on a quiet machine (load average 1-2), medians
// of three interleaved runs against the build before this round: restore after the copy
// benchmarks 21.7 -> 13.6 ms, run alone 11.2 -> 10.1 ms; a full copy with the reserve
// 9.6 -> 9.1 ms, without it 16.6 -> 11.0 ms; a copy after one change 3.0 -> 2.3 ms.
//
// A use now keeps the positions of its resource and variants from its last read or write
// (valid while no resource or variant entered, left or moved in its list), so a copy no
// longer visits the resources and variants at all (see bench_skala, eighth round): a full
// copy of the opened 5 000-item estimate 47.9 -> 33.5 M instructions, and at 50 000 items
// 105-209 -> 49-73 ms (CPU, load 20-27). This benchmark's estimate is the built one, whose
// items lie apart from their groups' order; one run at load 25: a full copy 10.9 ms without
// and 16.3 ms with the reserve, after one change 4.5 ms, the restore 26 ms (the machine's
// load doubles these from run to run; the instruction counts are the measure).
//
// The replaced estimate is now freed on a thread of its own (WermatMgr_Zwalnianie.h): the
// user waits for the read alone. BM_PrzywrocKopie stays the whole (read, then free on this
// thread); BM_PrzywrocKopieZwalniajacWTle is the user's wait, the free of the last restore
// waited for untimed. Three interleaved runs of main's build and this one, medians of three
// repetitions, load 11.7-11.9 on 8 cores (a build of this tree running beside), CPU ms: the
// whole 13.9 / 15.8 / 15.6 (main) and 15.2 / 15.2 / 15.2 (this build); the user's wait 10.7 /
// 12.2 / 11.5. Profile of the freeing thread (perf): the list and item destructors as before;
// it hands its free blocks over in one link per size class, after counting as it frees how
// scrambled they lie (an earlier walk over the freed blocks to learn it was a third of that
// thread's time).
#include "BenchEstimate.h"
#include "BenchPomiar.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "engine/WermatMgr_Przygotowanie.h"
#include "engine/WermatMgr_Zwalnianie.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// The copy as the manager takes it while the user edits: one item's quantity changed (in
// a different top-level group each time), the estimate recalculated, then the copy taken
// with the last one at hand. The counter "przeniesione" is the share of group parts taken
// over from the last copy.
void BM_DodajKopiePoZmianie(benchmark::State& state) {
    std::vector<TPozycja*> pozycje;
    auto k = lurax::bench::DuzyKosztorys(&pozycje);
    k->Przelicz();
    auto ostatnia = std::make_unique<TWermatKopia>(*k, "x");
    const std::int64_t rezerwa = ostatnia->Dane.Size();
    std::size_t n = 0;
    int przeniesione = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TPozycja& p = *pozycje[(n * 97) % pozycje.size()];
        p.UstawIlosc("020", true, 2 + static_cast<int>(n % 7));
        k->Przelicz();
        ++n;
        state.ResumeTiming();
        auto kopia = std::make_unique<TWermatKopia>(*k, "Modyfikacja ", rezerwa, ostatnia.get());
        benchmark::DoNotOptimize(kopia->Dane.Memory());
        przeniesione = kopia->CzesciPrzeniesione();
        state.PauseTiming();
        ostatnia = std::move(kopia);
        state.ResumeTiming();
    }
    state.counters["bajty"] = static_cast<double>(ostatnia->Dane.Size());
    state.counters["przeniesione"] = przeniesione;
}
BENCHMARK(BM_DodajKopiePoZmianie)->Unit(benchmark::kMillisecond);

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

// The restore as the manager does it, the user's wait: the copy read into a new estimate and
// an estimate of its size (the one it replaces) handed to the freeing thread. The last free
// is waited for, untimed, before the next restore. BM_PrzywrocKopie above is the whole.
void BM_PrzywrocKopieZwalniajacWTle(benchmark::State& state) {
    TWermatKopia kopia(Kosztorys(), "x");
    for (auto _ : state) {
        auto nowy = std::make_unique<TWermat2>("ABC12345");
        kopia.Dane.SetPosition(0);
        SerializacjaWermata().Wczytaj(*nowy, kopia.Dane);
        benchmark::DoNotOptimize(nowy->Grupy().GetCount());
        ZwolnijWTle(std::move(nowy));
        state.PauseTiming();
        CzekajNaZwolnienia();
        state.ResumeTiming();
    }
    state.counters["bajty"] = static_cast<double>(kopia.Dane.Size());
}
BENCHMARK(BM_PrzywrocKopieZwalniajacWTle)->Unit(benchmark::kMillisecond);

// The engine's part of an undo as the window waits for it, at the sizes of the scale
// benchmark: the copy read into a new estimate, the replaced one handed to the freeing thread,
// then the full recalculation the restored estimate needs before it can be drawn (a copy
// carries no calculated values). Beside it, in the same run, the anchor: the copy's bytes
// copied once (memcpy), and the goal for the whole undo in the window, 80 ms at 50 000 items.
// Counters: "odczyt_ms" and "przeliczenie_ms" (CPU, medians of the runs), "kotwica_ms",
// "do_kotwicy" (the whole over the anchor).
// One run at a load average of 30 (five repetitions, medians, CPU): 5 000 items read 10.1 ms
// and recalculation 14.9 ms against 0.30 ms; 50 000 items read 75.6 ms and recalculation
// 174.7 ms against 3.45 ms: 250 ms before the window draws anything, the recalculation
// seven tenths of it. Meeting 80 ms needs the calculated values carried with the copy (or
// only the groups the step changed recalculated) and the read itself faster.
//
// The first calculation after a read visited each use's resource and variants once more, only
// to learn their kind and their numbers in the run's tables (TPozSrodek::Odswiez): one to
// three scattered misses per use, 400 000 uses at 50 000 items. The read now numbers the
// resources and variants before the uses come and each use takes its numbers as it is read,
// while it is in the cache. Three interleaved runs of the same build with and without it
// (five repetitions each, medians, CPU, load average 13-47): the calculation after the read
// at 5 000 items 18.3 / 23.4 / 22.7 / 21.3 / 13.4 / 19.1 -> 18.2 / 18.4 / 11.4 / 18.0 / 11.9 /
// 13.1 ms; at 50 000 items 261 / 168 / 224 / 271 / 229 / 225 -> 138 / 176 / 118 / 172 / 139 /
// 116 ms (median 225 -> 139). The read itself within the noise (86-174 ms at 50 000 items on
// this load).
//
// Tried and left out: keeping what the calculation left in every item and use beside the copy
// (about 24 MB at 50 000 items) and putting it back after the read. Putting it back is a walk
// over every item and use (44-62 ms), after which the calculation still walks them for the
// group sums (27-50 ms) and the resource totals (65-155 ms, each use's numbers looked up
// there instead): no shorter than the calculation it replaces, and taking it with each copy
// cost 76-79 ms, paid with every step. An undo at 80 ms needs the items' state put back as the
// read builds them and the sums above the items (groups, resources, variants, the estimate)
// carried as well, so that nothing walks the uses after the read.
// Tried again once the read numbered the uses' resources and variants (which made the
// calculation after a read cheaper): each item priced by its resources and each use kept
// beside the copy (26 MB at 50 000 items), put back in object order after the read, the
// items marked calculated, the calculation left with the sums. One run at a load of 31, five
// repetitions, medians, CPU: read 111 / 109 ms, then a whole calculation 170 ms against
// putting back 18 ms and the calculation of the sums 150 ms; taking the values with each copy
// 62 ms. Still no shorter, and paid with every step: left out again.
// Also tried and left out: a whole calculation adding each item's contributions to the
// resource totals right after calculating the item (its uses still in the cache) instead of
// the walk over every use after the groups. Bit for bit the same totals, but three
// interleaved runs showed no gain beyond the noise (50 000 items 224 / 186 / 158 ms with it,
// 137 / 181 / 120 without): that walk is asked for ahead and is not where the time goes.
//
// An undo no longer waits for either when its restore was prepared in idle time: the newest
// copy is read and calculated on a thread of its own (WermatMgr_Przygotowanie.h), and the undo
// swaps that estimate in (BM_CofnieciePrzygotowane). Runs at a load average of 15-17 (five
// repetitions each, medians): at 50 000 items the read and calculation above 118.8 + 170.4,
// 119.3 + 167.5 ms (CPU) against anchors of 4.3 and 3.7 ms (ratio 67-77); the prepared undo's
// wait 0.08, 3.1 and 3.7 ms wall (0.02-0.04 ms CPU: the rest is another thread's time slice
// on the loaded machine) against anchors of 3.5-5.5 ms, ratio 0.02-1.1; the preparation 221-
// 1 240 ms of the preparing thread's wall time, asking for it 0.04-0.7 ms. At 5 000 items
// 9.9 + 12.5 ms against 0.04-3.7 ms. bench_undo_pierwsze has the first undo of a process
// prepared: 0.11 ms against 970 ms unprepared. The memory it takes is the replaced
// estimate's: the pool's runs a dropped preparation leaves serve the next one, and the
// preparing thread keeps a buffer of the copy's size. Without a preparation (an undo right
// after another copy was taken, or while the thread is still on a dropped copy) the undo reads
// and calculates as above; one that comes while its copy is being prepared waits for the rest.
//
// The first restore of a process is apart (bench_undo_pierwsze): the estimate in use holds
// the pool's runs, and the copy's read found nothing freed to build in. At 50 000 items its
// read took 1.5-1.9 s against 0.1 s for a later one, nearly all of it the system clearing
// fresh pages; an undo copy now has that memory made ready on the freeing thread (about
// 215 MB at 50 000 items, what the first restore takes and keeps anyway), and the first
// restore's read takes 0.11-0.19 s. The runs here are the later kind: the estimate they
// replace was freed before.
void BM_CofniecieZPrzeliczeniem(benchmark::State& state) {
    const int pozycji = static_cast<int>(state.range(0));
    auto k = lurax::bench::KosztorysPozycji(pozycji);
    k->Przelicz();
    TWermatKopia kopia(*k, "x");
    k.reset();
    std::vector<double> odczyt, przeliczenie, kotwica;
    std::vector<char> cel(static_cast<std::size_t>(kopia.Dane.Size()));
    for (auto _ : state) {
        kotwica.push_back(lurax::bench::Zmierz([&] {
            std::memcpy(cel.data(), kopia.Dane.Memory(), cel.size());
            benchmark::DoNotOptimize(cel.data());
        }));
        auto nowy = std::make_unique<TWermat2>("ABC12345");
        odczyt.push_back(lurax::bench::Zmierz([&] {
            kopia.Dane.SetPosition(0);
            SerializacjaWermata().Wczytaj(*nowy, kopia.Dane);
        }));
        przeliczenie.push_back(lurax::bench::Zmierz([&] { nowy->Przelicz(); }));
        ZwolnijWTle(std::move(nowy));
        state.PauseTiming();
        CzekajNaZwolnienia();
        state.ResumeTiming();
    }
    auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["odczyt_ms"] = mediana(odczyt);
    state.counters["przeliczenie_ms"] = mediana(przeliczenie);
    state.counters["kotwica_ms"] = mediana(kotwica);
    state.counters["do_kotwicy"] = (mediana(odczyt) + mediana(przeliczenie)) / mediana(kotwica);
}
BENCHMARK(BM_CofniecieZPrzeliczeniem)->Arg(5000)->Arg(50000)->Iterations(5)->Unit(benchmark::kMillisecond);

// The undo as the window waits for it once the restore was prepared in idle time
// (WermatMgr_Przygotowanie.h): the estimate read from the copy and calculated on the
// preparing thread is taken, its calculation asked for (nothing left to do) and the replaced
// estimate handed to the freeing thread. Beside it, in the same run: the anchor (the copy's
// bytes copied once, as above) and the goal, 80 ms for the whole undo in the window at 50 000
// items. Counters (medians): "czekanie_ms" the user's wait (wall time: a wait for the thread
// would not show as CPU; on a loaded machine it takes in another thread's time slice),
// "czekanie_cpu_ms" its CPU time, "do_kotwicy" the wall time over the anchor, "zacznij_ms" what asking for the
// preparation costs the main thread, "przygotowanie_ms" the preparing thread's read and
// calculation (wall, off the user's path).
void BM_CofnieciePrzygotowane(benchmark::State& state) {
    using Zegar = std::chrono::steady_clock;
    auto ms = [](Zegar::time_point a, Zegar::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    const int pozycji = static_cast<int>(state.range(0));
    auto kopia = [&] {
        auto k = lurax::bench::KosztorysPozycji(pozycji);
        k->Przelicz();
        return std::make_shared<TWermatKopia>(*k, "x");
    }();
    TPrzygotowanieCofniecia przygotowanie;
    std::vector<double> czekanie, czekanieCpu, zacznij, przygotowanie_ms, kotwica;
    std::vector<char> cel(static_cast<std::size_t>(kopia->Dane.Size()));
    for (auto _ : state) {
        state.PauseTiming();
        kotwica.push_back(lurax::bench::Zmierz([&] {
            std::memcpy(cel.data(), kopia->Dane.Memory(), cel.size());
            benchmark::DoNotOptimize(cel.data());
        }));
        // The estimate in use, which the undo replaces.
        auto stary = std::make_unique<TWermat2>("ABC12345");
        kopia->Dane.SetPosition(0);
        SerializacjaWermata().Wczytaj(*stary, kopia->Dane);
        CzekajNaZwolnienia();
        const auto t0 = Zegar::now();
        przygotowanie.Zacznij(kopia, std::make_unique<TWermat2>("ABC12345"));
        const auto t1 = Zegar::now();
        przygotowanie.Czekaj();
        const auto t2 = Zegar::now();
        zacznij.push_back(ms(t0, t1));
        przygotowanie_ms.push_back(ms(t1, t2));
        state.ResumeTiming();
        std::unique_ptr<TWermat2> nowy;
        const auto a = Zegar::now();
        czekanieCpu.push_back(lurax::bench::Zmierz([&] {
            nowy = przygotowanie.Wez(*kopia, "ABC12345");
            nowy->Przelicz();
            ZwolnijWTle(std::move(stary));
        }));
        const auto b = Zegar::now();
        czekanie.push_back(ms(a, b));
        state.PauseTiming();
        if (!nowy->fPoliczony) state.SkipWithError("the prepared estimate was not calculated");
        ZwolnijWTle(std::move(nowy));
        CzekajNaZwolnienia();
        state.ResumeTiming();
    }
    auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["czekanie_ms"] = mediana(czekanie);
    state.counters["czekanie_cpu_ms"] = mediana(czekanieCpu);
    state.counters["kotwica_ms"] = mediana(kotwica);
    state.counters["do_kotwicy"] = mediana(czekanie) / mediana(kotwica);
    state.counters["zacznij_ms"] = mediana(zacznij);
    state.counters["przygotowanie_ms"] = mediana(przygotowanie_ms);
    state.counters["cel_ms"] = 80;
}
BENCHMARK(BM_CofnieciePrzygotowane)->Arg(5000)->Arg(50000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
