// The ATH exchange file with the engine's bench estimate at 5 000 items (40 000 inputs) and
// at ten times that: filling the records from the estimate and writing the text, and reading
// that text back and importing it into a new estimate. Each is timed cold and warm in one
// run (BenchPomiar.h); the table at the end gives the 50 000-item time over the 5 000-item
// time, which should stay within twelve (ten is linear).
//
// Figures and profiles are in the notes at the end of this file.
#include "BenchEstimate.h"
#include "BenchPomiar.h"

#include "exchange/ath/uKosztorysATH.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace lurax;
using lurax::bench::TPomiar;
using lurax::bench::Wyniki;
using lurax::bench::Zapamietaj;
using lurax::bench::ZimnyICieply;

void BM_AthEksportIZapis(benchmark::State& state) {
    const int skala = static_cast<int>(state.range(0));
    auto k = bench::DuzyKosztorys(nullptr, skala);
    for (auto _ : state)
        Zapamietaj(state, "export", skala,
                   ZimnyICieply(
                       [&] {
                           TPlikATH f;
                           f.ZKosztorysu(*k);
                           benchmark::DoNotOptimize(f.Tekst());
                       },
                       skala > 1 ? 3 : 7));
}
BENCHMARK(BM_AthEksportIZapis)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AthOdczytIImport(benchmark::State& state) {
    const int skala = static_cast<int>(state.range(0));
    std::string tekst;
    {
        auto k = bench::DuzyKosztorys(nullptr, skala);
        TPlikATH zrodlo;
        zrodlo.ZKosztorysu(*k);
        tekst = zrodlo.Tekst();
    }
    state.counters["bajty"] = static_cast<double>(tekst.size());
    std::unique_ptr<TWermat2> cel;
    const auto importuj = [&] {
        TPlikATH f;
        f.WczytajTekst("bench", tekst);
        cel = std::make_unique<TWermat2>();
        f.DoKosztorysu(*cel);
        benchmark::DoNotOptimize(cel->Grupy().GetCount());
    };
    // Freeing the last estimate is the model's business, not the import's. The calculation
    // the import ends with is split over the kept threads for a large estimate, which the
    // thread's own clock leaves out: the wall clock's row is what the user waits for.
    for (auto _ : state) {
        Zapamietaj(state, "import", skala, ZimnyICieply(importuj, skala > 1 ? 3 : 7, [&] { cel.reset(); }));
        Zapamietaj(state, "import (sciana)", skala,
                   ZimnyICieply(
                       importuj, skala > 1 ? 3 : 7, [&] { cel.reset(); }, bench::TZegar::Sciana));
    }
}
BENCHMARK(BM_AthOdczytIImport)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

void Tabela() {
    // Beside the times, the page faults of a warm run per item: a first touch of memory that
    // the small estimate finds already mapped shows here and not in its time.
    std::printf("\n%-8s %12s %12s %12s %12s %10s %10s %14s\n", "ATH", "5000 cold", "5000 warm", "50000 cold",
                "50000 warm", "x cold", "x warm", "faults/item");
    for (const auto& [nazwa, w] : Wyniki()) {
        if (!w.count(1) || !w.count(10)) continue;
        const TPomiar &a = w.at(1), &b = w.at(10);
        std::printf("%-8s %12.1f %12.1f %12.1f %12.1f %10.2f %10.2f %6.2f %6.2f\n", nazwa.c_str(), a.Zimny, a.Cieply,
                    b.Zimny, b.Cieply, b.Zimny / a.Zimny, b.Cieply / a.Cieply, a.Bledy / bench::kPozycji,
                    b.Bledy / (10.0 * bench::kPozycji));
    }
}

}  // namespace

int main(int argc, char** argv) { return lurax::bench::UruchomZTabela(argc, argv, Tabela); }

// Notes
// -----
// Shared machine (load 16-22 on 8 cores): thread CPU times, one run each, so a fifth either
// way is noise. Before: the 50 000-item figure was one cold iteration beside a warm 5 000.
//
//                     5 000 cold  5 000 warm  50 000 cold  50 000 warm   x cold  x warm
//   export, before       373.2       166.1       3776.8       2831.0      10.1    17.1
//   export, after        224.1        98.7       2298.5       1386.7      10.3    14.1
//   import, before       671.4       706.6       7284.3       6547.7      10.9     9.3
//   import, after        783.6       603.0       6024.6       6344.8       7.7    10.5
//
// Export: the text grew by doubling into fresh memory (memmove and memset a seventh of the
// time, page faults a tenth); it is now reserved once. The look-up of a resource by kind,
// symbol and name no longer walks one key (the resource index, see TSrodki). What is left at
// 50 000 items is the records' own allocations (one object per item and per input, each on
// fresh memory the first time) and number formatting; the warm ratio stays above twelve
// because at 5 000 items everything the export touches stays in the caches.
//
// Fifth round, with 2 MB pages asked of the allocator (same machine, load 20-26):
//
//                     5 000 cold  5 000 warm  50 000 cold  50 000 warm   x cold  x warm
//   export, before       280.7       115.9       2731.9       1560.7       9.7    13.5
//   export, after        186.9        95.5       1027.2        537.8       5.5     5.6
//   import, before       472.5       520.6       5005.1       6172.9      10.6    11.9
//   import, after         68.5        63.0       2557.3       1834.1      37.3    29.1
//
// (A second run after: export 10.9x warm, 641 ms at 50 000; import 34.8x, 2 432 ms.) Both
// are faster at both sizes; the import's ratio grew because its 5 000-item time fell
// eightfold (its memory is no longer faulted in 4 KB at a time) while at 50 000 a quarter of
// its samples are the kernel clearing the fresh 2 MB pages of memory freed between runs.
//
// Sixth round, the import (load 14-15 on 8 cores; before and after alternating, two runs
// each, the same build but for the ATH library):
//
//                     5 000 cold  5 000 warm  50 000 cold  50 000 warm   x cold  x warm
//   import, before       109.5       110.4       2394.3       2516.5      21.9    22.8
//                        121.2       115.5       2759.8       2640.8      22.8    22.9
//   import, after         91.4        92.2       1293.5       1128.0      14.2    12.2
//                        111.2        99.5       1042.1       1113.9       9.4    11.2
//
// (An earlier pair at load 14: before 229.8/65.9 -> 1859.1/1999.4, 8.1x/30.3x; after
// 99.2/60.0 -> 690.1/662.1, 7.0x/11.0x.) The export, unchanged, gave 10.3-18.0x warm in the
// same runs: at this load both ratios move by a third from run to run.
//
// What grew faster than the items (perf, 50 000 items): the reader copied every line of the
// text into a string of its own in one vector (28 % of the samples, most of them the kernel
// clearing fresh pages for the copies and for the vector's regrowth); numbering the groups
// asked the model for a new symbol per group, which walks all the group's siblings (9 %,
// quadratic in the top-level groups); and each input looked up its resource's price variants
// and grew the three lists of the items using the resource, its price and its investor
// price one entry at a time. Now the lines are views into the text, siblings are numbered in
// one pass, a file resource's variants are found once and the three lists get room for all
// its uses at once. The imported estimate is the same byte for byte (the saved container
// but for its time stamp, and the messages and the re-exported text).
//
// What is left at 50 000 items is memory the import touches for the first time: about a
// third of the samples are the kernel clearing fresh pages and the allocator threading the
// free list through fresh spans (the engine's objects, the reader's records), which the
// 5 000-item run mostly finds already mapped; the rest (parsing numbers, the model's items
// and uses) grows with the items.
//
// Seventh round, after the streams and the allocator changed (mapped stream buffers kept for
// reuse, freed memory kept a second); three runs, load 11-21 on 8 cores, nothing in the
// exchange code changed:
//
//                     5 000 cold  5 000 warm  50 000 cold  50 000 warm   x cold  x warm
//   export               222.5        61.0       1325.3        696.8       6.0    11.4
//                        133.4        45.9       1445.2        607.2      10.8    13.2
//                        108.5        44.6       1489.7        519.4      13.7    11.6
//   import                82.4        79.7       1237.8       1047.4      15.0    13.1
//                         70.6        61.6        770.9        844.8      10.9    13.7
//                         64.3        56.3        680.8        692.1      10.6    12.3
//
// Both sizes got faster (import warm 5 000: 92-100 -> 56-80 ms; 50 000: 1 110-1 130 -> 690-1 050
// ms), the small one more, so the warm ratios sit at 11-14x, about the target of twelve. A
// profile of the import at 50 000 items (perf) shows no walk that grows with the estimate: the
// kernel clearing fresh pages 17 %, freeing the previous estimate 5 %, the importer's inputs
// 5 %, list appends 4 %, the resource index's look-ups 3 %.
//
// Eighth round, the import (load 1-3 on 8 cores; the ATH library before and after in one
// build folder, alternating, three runs each):
//
//                     5 000 cold  5 000 warm  50 000 cold  50 000 warm   x cold  x warm
//   import, before        80.4        72.8        914.6       1050.7      11.4    14.4
//                         90.0        79.0       1004.3       1062.6      11.2    13.5
//                         89.6        83.0       1029.0       1150.0      11.5    13.9
//   import, after         81.4        74.5        913.2        966.6      11.2    13.0
//                         77.7        69.5        634.3        776.5       8.2    11.2
//                         81.2        73.8        865.7        895.1      10.7    12.1
//
// A profile at 50 000 items put most of the importer's own time on one load: the kind of the
// input's resource, read from the resource's record for every input (twice: once finding the
// norm units, once adding the use), each record far from the last. The kind is now read
// once per record into the list the uses already index. The reader found each section
// line's "=" once per key asked (part of memchr's 3 % of the samples, the rest splitting the
// lines); it now keeps each line's key length. The imported estimate is the same byte for
// byte but for its time stamps, with the same messages. What is left is as before: the
// kernel clearing fresh pages (22 % of the whole run, the source estimate's building
// included), freeing the previous estimate, and the model's lists (appends 4 %).
//
// Ninth round (load 2-4 on 8 cores; main's source and this branch built in one folder at
// the same configuration, alternating, five runs each):
//
//                     5 000 cold  5 000 warm  50 000 cold  50 000 warm   x cold  x warm
//   export, before        94.4        41.7        877.7        439.0       9.3    10.5
//                         93.4        56.7        838.9        658.2       9.0    11.6
//                         69.2        40.6        707.4        433.2      10.2    10.7
//                         97.3        60.7       1123.6        702.9      11.5    11.6
//                        158.0        68.4       1228.3        758.6       7.8    11.1
//   export, after         64.4        39.3        588.8        464.7       9.1    11.8
//                         69.2        40.1        636.1        452.0       9.2    11.3
//                         75.1        40.5        591.6        432.6       7.9    10.7
//                        120.8        63.3       1591.2        691.5      13.2    10.9
//                        115.3        65.4        646.1        473.3       5.6     7.2
//   import, before        47.4        44.8        569.0        603.8      12.0    13.5
//                         64.2        65.1        811.4        849.0      12.7    13.0
//                         44.7        43.9        578.3        597.0      12.9    13.6
//                        101.1        82.2       1017.5       1139.3      10.1    13.9
//                         77.6        76.1        871.5        925.5      11.2    12.2
//   import, after         61.5        62.1        787.8        777.2      12.8    12.5
//                         46.4        44.6        584.0        594.8      12.6    13.3
//                         44.6        42.9        563.0        575.8      12.6    13.4
//                         67.0        67.8        957.6       1039.9      14.3    15.3
//                         45.7        44.4        608.3        608.9      13.3    13.7
//
// Nothing in the exchange code walks more per item at 50 000 items than at 5 000: under
// callgrind (the timed runs only) the export runs 71 300 instructions per item and run at
// 5 000 and 72 600 at 50 000 (the difference is the cold run's recalculation, one run in
// eight against one in four), the import 77 200 and 77 000. What grows is memory: with a
// 32 MB last level simulated, misses per item go from 13 to 149 (export) and from 50 to 221
// (import). The warm runs fault no page at either size (the new column): the kernel
// clearing fresh pages that earlier profiles of the whole run showed belongs to the untimed
// setup (the 128 MB that flushes the caches, the source estimate) and to the cold runs.
//
// Timed phase by phase (warm, ns per item, 5 000 -> 50 000): the export fills its records in
// 2 150 -> 2 800, writes the text in 6 250 -> 6 150 and frees them in 140 -> 150; the import
// reads in about 4 100 -> 4 400, adds the items in 830 -> 950, the inputs in 3 000 -> 5 100 and
// merges and sorts in 1 000 -> 1 650 (the resources' sort 125 -> 320, the variants' 220 ->
// 360, each item's uses 650 -> 970). The import's growth is the model's: a use added
// (TPozSrodki::Dodaj, about 600 -> 1 000 cycles: the use taken from the pool and the item
// appended to the lists of its resource and of both its price variants, three objects far
// apart), the first use of each file resource (its resource and variants made, about 1 800
// -> 2 700 cycles), and the sorts, whose compares read resources far apart (the resources'
// sort, n log n through a std::function, is the one step that grows in work as well).
//
// Changed here: the export finds a variant's record number, and whether its resource is a
// one-off cost, in one open-addressing table (a node map cost three fetches per input and
// the resource a fourth; first-level read misses of the inputs' step at 50 000 items fell
// from 9.8 to 7.6 million in four runs); the reader finds an input's resource by number in
// an array; the import counts the resources' uses in a walk it already made; an input's
// record is 48 bytes rather than 64. Asking for the three lists a few inputs ahead (4 to 16)
// changed nothing measurable in the inputs' step and was dropped. The files written are the
// same byte for byte and the imported estimates the same but for their time stamps. At this
// spread (a third between runs of one build) the ratios did not move: export 10.5-11.8x
// warm before and 10.7-11.8x after (one run 7.2x), import 12.2-13.9x before and 12.5-15.3x
// after. What would bring the import under twelve is in the model: the pool giving a
// whole-estimate build its own run of memory, and the three list appends of each use.
//
// Tenth round, the import in runs: the import now builds its estimate inside the pool's build
// scope, as a read does (its objects laid one after another in runs the estimate owns). Three
// alternating runs of the build before and after, quiet machine (load 1-4 on 8 cores), ms:
//
//                     5 000 cold  5 000 warm  50 000 cold  50 000 warm   x cold  x warm
//   import, before        47.5        49.8        645.4        634.9      13.6    12.8
//                         45.2        44.5        577.6        567.6      12.8    12.8
//                         66.1        56.2        897.6        914.8      13.6    16.3
//   import, after         44.1        43.3        825.9        494.5      18.7    11.4
//                         42.3        42.7        830.5        502.1      19.6    11.8
//                         42.7        41.5        838.2        491.6      19.6    11.9
//
// Warm, the import of 50 000 items is a fifth faster and within twelve times the small one.
// Cold it is slower: this benchmark builds its source estimate item by item, outside any
// scope, and frees it just before the cold import, whose objects before took those freed
// blocks (already in memory) and now take runs, which the first build of a process gets
// fresh from the system: some 330 ms at 50 000 items on this machine (about 3 ms per 2 MB).
// The warm imports take the runs the previous import gave back. Runs are not made of the
// free lists' memory (a slab whose every block is free is not known as such), so a process
// that built a large estimate by edits and then imports one keeps both.
//
// Eleventh round, one reservoir: the pool's segments now pass between slabs and runs. A slab
// is cut from an empty run of the store before fresh memory, and a build that finds the
// store empty first sweeps the free lists (its thread's and the common store's) for slabs
// whose every block is free, which become empty runs. The benchmark's source estimate, built
// item by item and freed just before the cold import, so serves that import. The same build
// folder, main's binaries and this branch's alternating, three runs each, load 4-5 on 8
// cores, ms:
//
//                     5 000 cold  5 000 warm  50 000 cold  50 000 warm   x cold  x warm
//   export, before       150.0        60.5        911.3        671.7       6.1    11.1
//                        135.7        64.8        915.6        662.0       6.7    10.2
//                        131.1        60.6        884.5        719.3       6.7    11.9
//   export, after        149.2        67.5        965.6        686.7       6.5    10.2
//                        130.9        61.4        904.3        638.5       6.9    10.4
//                         99.6        40.9        616.6        434.0       6.2    10.6
//   import, before        73.6        62.4       1197.2        725.0      16.3    11.6
//                         68.7        63.2       1306.9        770.8      19.0    12.2
//                         60.5        63.9       1201.2        709.9      19.9    11.1
//   import, after        122.6        59.9        948.1        710.9       7.7    11.9
//                        127.6        56.7        869.1        692.6       6.8    12.2
//                        122.2        38.0        689.4        488.8       5.6    12.9
//
// Peak RSS of the whole run 768 MB before, 553 MB after: the imports no longer take runs
// fresh beside the free blocks of the estimates freed before them. The cold import of
// 50 000 items is 300-500 ms faster; its ratio is under twelve, but partly because the cold
// 5 000-item import is slower by 50-65 ms: it comes just after the 50 000-item export's
// estimate was freed, and its first run sweeps all 231 MB of those free blocks (883 slabs
// taken, 75 ms timed inside the sweep) though it needs a tenth of them; the runs it makes
// serve every later build. The sweep before the 50 000-item cold import took 172 ms for the
// same 231 MB (its lists less in address order), against 300-500 ms of fresh memory. The
// warm rows and the export did not move beyond the noise; nor did bench_skala's read,
// restore and free rows (two alternating runs each: the free of 50 000 items 23.2/23.2 and
// 22.8/21.4 ms cold/warm before, 22.0/21.9 and 22.4/21.7 after; the warm read 61.6 and 60.7
// before, 62.4 and 59.5 after; the full restore 85.6 and 82.1 warm before, 83.7 and 83.8
// after). What is left: the sweep walks every free block twice (counting, then filtering the
// lists), at 0.3-0.75 ms per MB of free blocks, a cache miss per block when the lists are
// scrambled; a sweep that stopped once it had found what the build needs would need the
// lists in address order to decide a slab from part of them.
//
// After the merge (main with the pool's one reservoir, four runs at a load of 2.8-3.7, ms):
//                     5 000 cold  5 000 warm  50 000 cold  50 000 warm   x cold  x warm
//   export                96.6        41.0        617.3        434.0       6.4    10.6
//                         92.7        40.5        832.5        424.5       9.0    10.5
//                         91.3        39.9        591.7        435.0       6.5    10.9
//                        136.4        66.6       1108.5        704.2       8.1    10.6
//   import               125.1        41.3        694.2        512.0       5.5    12.4
//                        114.2        39.6        659.0        793.0       5.8    20.0
//                        115.4        40.2        695.9        499.2       6.0    12.4
//                        142.4        66.5        962.8        776.2       6.8    11.7
// The warm import of 50 000 items stays at 12 times the small one, 1.17-1.24 of linear (one
// run's 793 ms is the machine: its other rows are ordinary): the import's work per item does
// not grow (the ninth round's phases), what grows is the wait on the resources' and variants'
// records and their lists, which at 5 000 items sit largely in the caches and at 50 000 do
// not. bench_skala's floors, which only touch memory, grow per item from 1 000 to 50 000
// items by 1.1-2.5 (its twelfth round). Perf over the import of 50 000 items: the kernel
// clearing fresh pages 20 % (the source estimate's build and the cold import), the resources'
// hash by kind and symbol 4 % and its name compares 3 %, list appends 4 %, the free of the
// previous estimate 2.5 %, the price look-up 2.5 %, the sweep 4 % (once, cold).
//
// Profile of the import, 50 000 items against 5 000 (perf with call stacks, the cold and
// warm runs together, load 24 on 8 cores; samples under the read and the import per item,
// 50 000 over 5 000): the whole 1.48, the reader of the text 1.16, the import's own steps
// 1.6-1.7 (the inputs, the merge), the calculation that compares the figures with the file
// 1.76 (a use's values 2.7, an item's price from its resources 2.2), adding a use 2.2 (its
// three list appends 2.9), the pool's runs 3.6 (the sweep and fresh pages of the cold run).
// No step walks more per item at 50 000 items: what grows is the wait on the resources,
// variants and their item lists, which at 5 000 items stay in the caches. Nothing changed here.
//
// Twelfth round, the import (main's binary and this branch's alternating, five runs each,
// load 7.4-10.5 on 8 cores, ms):
//
//                     5 000 cold  5 000 warm  50 000 cold  50 000 warm   x cold  x warm
//   export, before       281.8       123.2       1508.0       1225.0       5.4     9.9
//                        144.3       115.8       1623.3       1184.1      11.3    10.2
//                        243.1       116.6       2373.6       1527.5       9.8    13.1
//                        136.1       108.2       1495.6       1137.5      11.0    10.5
//                        217.9       178.3       1528.0       1098.8       7.0     6.2
//   export, after        230.9       158.1       1375.0       1191.1       6.0     7.5
//                        141.4       116.3       2422.0       1201.8      17.1    10.3
//                        258.4       202.0       1548.7       1169.7       6.0     5.8
//                        130.9       108.9       1509.8       1115.5      11.5    10.2
//                        155.6       125.6       1415.7       1143.0       9.1     9.1
//   import, before       215.1        90.5       1090.0       1105.5       5.1    12.2
//                        207.8        83.6       1617.4       1284.0       7.8    15.4
//                        201.4        83.7       1096.9       1002.6       5.4    12.0
//                        193.6        84.1       1109.4        938.3       5.7    11.2
//                        186.1        81.8       1111.7       1013.3       6.0    12.4
//   import, after        186.4        80.5       1038.4        907.6       5.6    11.3
//                        192.2        81.0       1043.0        955.9       5.4    11.8
//                        191.9        80.2       1048.8        920.6       5.5    11.5
//                        198.4        79.5       1040.9        921.1       5.3    11.6
//                        201.8        78.0       1005.1        897.0       5.0    11.5
//
// The warm import is faster at both sizes (5 000: 82-90 -> 78-81 ms; 50 000: 940-1 280 ->
// 900-960 ms) and its ratio steadier (11.2-15.4 before, 11.3-11.8 after), but it stays above
// the ten of linear: the target of twelve is met in these runs, not with room to spare.
//
// Where the warm import's time goes (thread CPU per phase, 5 000 -> 50 000 items, main, load
// about 11): reading the text 40 -> 420 ms (10.5x), the items 4.4 -> 47 (10.5x), the inputs
// 15.7 -> 228 (14.5x), merging and sorting the uses 4.8 -> 55 (11.5x), the calculation that
// compares the figures with the file's 18.3 -> 222 (12x). Perf over the same count of items
// at both sizes (forty imports of 5 000 against four of 50 000) puts no function's samples
// more than 1.75 times apart: a list append (1.75), the import's map of resources by kind,
// unit and name (1.7, 24 ms per import at 50 000 items), a use's values in the calculation
// (1.6), the resources' compare in the sorts (1.6), a use's refresh (1.3). Nothing walks more
// per item; what grows is the wait on the resources, their variants and their item lists,
// which at 5 000 items stay in the caches (75 000 file resources at 50 000 items).
//
// Changed: the inputs are kept by value, in blocks (400 000 records of 48 bytes at 50 000
// items, each an allocation of its own before: one when read, a free when cleared, a miss at
// each walk over them once they outgrew the caches; one array grown by doubling was mapped
// afresh and its pages cleared at every read, 0.09 faults per item); the resources shared by
// kind, unit and name are told apart in the walk over the file's resources the import
// already makes, the key built only where one of the three changes from the record before
// (a file lists a resource's variants one after another), where before a key was built and
// looked up at each file resource's first use. Per phase at 50 000 items (the first change
// alone, alternating, load 11): the items 46-50 -> 41-42 ms, the read 376-444 -> 374-406.
// The imported estimates are the same (est-dump of every file under tests/ and of both
// generated files, and the messages).
//
// Tried and dropped: entering a use's item in the item lists of its resource and variants
// after all the inputs, resource by resource (a counting sort of the uses; the engine
// adding a use without its lists): cachegrind's last-level misses of one import of 50 000
// items did not move (reads 11.56 -> 11.67 million, writes 8.31 -> 8.48) and the times
// stayed within the noise. What would take the import under ten is the wait on the
// resources: the calculation after the import looking up each use's resource and variants
// (the read of a whole estimate hands the uses their numbers instead), and the sorts'
// compares of scattered resources.
