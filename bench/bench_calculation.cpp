// Calculation of an estimate of 200 groups (40 top groups of 4 subgroups each), 5 000 items
// and 40 000 resource uses (labour, materials and equipment over a shared pool): the whole
// estimate calculated from scratch, and calculated again after one item's quantity changed.
//
// Where the time goes (perf and callgrind, whole calculation, 63 M instructions). Before:
// rounding a fifth, std::trunc on x87 switching the control word twice per call (a stall
// each time), several roundings per use; every use worked its variant's price out again
// (purchase costs, the levels' coefficient, three roundings) though 40 000 uses share 3 000
// variants; every use took the item's coefficient (a rounding) and compared the item's unit
// texts (a string copy) for a unit conversion the item settles once; the rest waiting for
// memory: use -> resource (its kind) -> variant (its price), objects scattered.
//
// Done: truncation by adding and taking away 2^63 (exactly std::trunc; a table test holds
// it to the library bit for bit); a variant's price is kept for one calculation run
// (TWermat2::PrzebiegCen); an item's coefficients, unit conversion and switches are taken
// once for its uses (TWspolneUzyc); the uses, resources and variants of the next items
// are asked for ahead in a pipeline (ZapowiedzKolejne). Every amount is as before to the
// last bit (CalculationBits, and a dump of this estimate compared with the old build).
//
// Now (Release, medians of three 2-second runs on the shared 8-core machine): 35.3 ms
// (0.88 us per use) before, 28.0 ms (0.70 us per use) after; one item's change 133 us
// before, 125 us after. Instructions are about the same as before (62 M); the cycles saved
// were stalls. What is left is still mostly waiting: the loads of a use's resource kind and
// of its variant's kept price stay at the top of the profile (a fifth) even with the
// prefetches (the machine is virtual and has no cache or TLB counters, so whether they are
// dropped on TLB misses could not be seen), then rounding (the division by the step, 15 %
// in ZaokraglijDo/ZaokraglijDoMiejsc), the item's final values and the overflow checks.
// 0.25 us per use needs the uses' numbers in one array walked in order (quantity, kind,
// variant index, contribution), kept up to date by the change protocol, instead of 40 000
// separate objects and their 4 500 resources and variants.
//
// Second round. Profile before (the same machine later, 19-24 ms depending on its load):
// a third of the time in LiczIlosc and LiczWartosci, and there almost all on two loads,
// the resource's kind (half of LiczIlosc) and the variant's kept price (three fifths of
// LiczWartosci), both waiting for lines of objects the walk meets in no order; then the
// rounding calls (the extended passed and returned through memory, 60 instructions a
// call, 22 % of all instructions), the pipeline's prefetches, and the item's own records
// (zeroed, rounded, range-checked, each a call of its own).
//
// Done: every variant has a number, given afresh at the start of the first run after any
// change of links or of a resource's kind or unit (TUzyciaRachunku); each use keeps its
// resource's kind, whether it is a one-off cost, and its variants' numbers, and a run
// keeps each variant's bounded unit price and purchase-cost mode in one table by number:
// a run visits each variant once instead of once per use, and the resources not at all.
// The rounding, the range check, the bound and a record's field by number are inline; a
// zero rounds without the division; the items' value records are asked for with the uses;
// the prefetches of resources and variants are left to the walks that still write them.
// The kept kinds and numbers go stale on the existing notices (ZmianaPowiazanSrodkow) and
// on setTyp, setSJM and Ustaw of a resource; a test changes links and kinds after a
// calculation and compares with the changed estimate calculated from scratch.
//
// Figures (Release; instructions by callgrind for one calculation after the first, which
// also builds what the runs keep; time as medians of three interleaved 1-second runs, on
// the shared machine at a load of 14-16 on 8 cores, so the times are high for both):
//                          before          after
//   instructions, steady   59.6 M          42.2 M
//   instructions, first    62.2 M          48.2 M
//   one item changed       342 k           317 k
//   whole estimate         27.6 ms         21.2 ms   (minimum 25.4 and 18.9 ms)
//   one item changed       142 us          143 us    (the same within the noise)
// Every amount is as before to the last bit (CalculationBits; LURAX_ZRZUT=file dumps
// every amount of this estimate, whole and after 200 changed items, compared with the
// build before: identical).
//
// What is left (0.53 us per use in the runs above, 0.25 is not reached): of the 42 M
// instructions a little under half is per use (LiczWartosci about 245 a use with its two
// rounding divisions on x87, the resource totals' update about 90, the prefetches about
// 100) and the rest per item (about 3 500 an item: two value records zeroed, rounded and
// range-checked field by field, the item's units compared as strings, the purchase-cost
// list cleared and rebuilt with an allocation, the signature string rebuilt). In time the
// top is still waiting: the use objects (208 bytes, four lines each) and the items (1 900
// bytes, some twenty lines touched) are met once per run and come from memory; then the
// table's first touch of each variant (3 000 a run; asking for the table's entries ahead
// did not move it). 0.25 us needs the per-use numbers and results out of the use objects
// into one array walked in order (the values the grid shows then read from there), the
// item-level records kept compact, and the per-item text work (units, signature) kept from
// run to run instead of redone.
//
// With the smaller items and uses (see bench_container) and mimalloc, on a quiet machine
// (load average 1-2), medians of three interleaved runs against the build before this
// round: whole estimate 18.6 -> 13.5 ms (0.46 -> 0.34 us per use), one item changed
// 79.9 -> 67.9 us.
//
// Sixth round. Profile before (callgrind, one steady calculation of this estimate): 54.0 M
// instructions, 1 350 a use. A fifth of them built tables on the stack: a value record's
// amount by number made an array of the seven fields' addresses in every call, and the
// digit check an array of the ten limits (the range checks alone were 14 %, 520
// instructions a record); then every item put the levels' four rates on their steps again.
// Done: the fields and the limits in constant tables; the levels' rates taken once a run
// (TUzyciaRachunku::Stawki). Every amount as before, to the last bit (the dump above,
// whole and after 200 changes, byte for byte the same). Figures (Release; callgrind; CPU
// time as medians of three interleaved half-second runs at a load of 12-13 on 8 cores):
//                          before          after
//   instructions, steady   54.0 M          44.1 M   (1 350 -> 1 100 a use)
//   instructions, first    59.7 M          49.8 M
//   whole estimate         18.1 ms         15.0 ms  (0.45 -> 0.38 us per use)
//   one item changed       19.2 us         15.2 us
// What is left: the per-use walk itself (LiczIlosc and LiczWartosci about 250 instructions
// with their two rounding divisions, the resource totals' update about 100, the
// prefetches about 80), the per-item records and signature, and above all the waiting for
// the scattered use, item, resource and variant objects. 0.25 us per use still needs the
// uses' numbers and results in one array walked in order, not begun in this round.
//
// Seventh round. Profile before at 50 000 items (perf, LURAX_PRZEBIEGI with LURAX_SKALA=10):
// the top was the run's table of variant prices (14 %: each variant's first use in a run
// went to the variant and its resource, scattered, and the table's 48-byte entries of both
// sides, 4.3 MB, missed on every use), then the prefetch pipeline (7 %), the uses' own
// quantities and values (12 %) and the variants' prices (4 %). The steady benchmark run
// replaces contributions item by item and asks ahead for every use's resource and variant,
// though none of them changes.
// Done: the table's entries take 16 bytes with each side's variants numbered together (the
// side a run reads is 0.7 MB at 50 000 items), its hit is inline, and a run that meets
// many variants takes all their prices in one walk over the resources in list order; the
// totals of a whole estimate (after a read, a change of settings) are summed in two arrays
// by resource and variant number and put in the objects in one walk, checked against the
// numbering (a resource or variant that came without a notice sends the sum back to the
// objects); the item-by-item replacement asks ahead only for the uses. Every amount as
// before, to the last bit (the dump above, whole and after 200 changes, byte for byte).
// Figures: the fastest of 40 runs of the whole estimate (LURAX_PRZEBIEGI=40), builds
// interleaved, load 18-25 on 8 cores; cold is the first run after the build (numbering,
// every use's numbers, the totals afresh):
//                                    before            after
//   50 000 items, warm               137-149 ms        115-125 ms  (0.34-0.37 -> 0.29-0.31 us per use)
//   50 000 items, cold               309-376 ms        312-467 ms  (the same within the noise)
//   5 000 items, warm                11.6-15.9 ms      10.4-14.3 ms
//   one item changed, 5 000 items    13.9-19.2 us      13.1-27.9 us (the same within the noise)
//   instructions, steady, 5 000      44.1 M            44.0 M
// What is left (0.25 us per use not reached): about 1 100 instructions a use, 7 last-level
// misses a use at 50 000 items in callgrind's model of an 8 MB cache (the same before and
// after: the ordered walks gain from the hardware's prefetch, which the model lacks). Per
// use: the use object's quantity and value (LiczIlosc, LiczWartosci, about 240 with two
// rounding divisions), the item's sums and purchase-cost line (DodajSrodek, DodajProcent,
// about 70), the contribution again with its rounding (about 115), the prefetches (about
// 90); per item about 3 500 (two value records zeroed, rounded and range-checked, the
// signature rebuilt as a string, the units compared as strings). In memory: the use objects
// (208 bytes, four lines each, the fields the walk reads spread over them) and the items
// (some twenty lines each) come from memory on every run at 50 000 items. 0.25 us needs
// those per-use fields and results in one array walked in order, with the grid reading the
// results from there; not begun in this round.
//
// Eighth round. Measured first at 50 000 items (LURAX_PRZEBIEGI=40 LURAX_SKALA=10, load
// 15-18 on 8 cores, other builds running): warm 116-155 ms (0.29-0.39 us per use), cold
// 363 ms. Profile (perf, 80 runs after the build of the estimate, whose page clearing and
// look-ups are about a tenth of the samples): the use's quantity and value (LiczWartosci
// 12 %, LiczIlosc 7.5 %), the prefetch pipeline (ZapowiedzKolejne 8.6 %, ZapowiedzSrodki
// 1.8 %), the run's walk over every variant for its price (WezCeny 7.4 %, with getCenaWsp,
// WezZWariantu and getCenaZKZ 12 % in all), the contributions replaced item by item
// (DodajWklad 4.7 %), the item's value records zeroed, rounded and range-checked (11 % over
// ZaokraglijWartosci, ZaokraglijDo, Zeruj, SprawdzWartosci, SprawdzZakres), the item's
// purchase-cost list cleared and rebuilt with an allocation (DodajProcent, Clear, Usun,
// Policz: 5.3 %), the investor materials' sum over the kept variants (1.9 %), the signature
// (0.8 %). No hardware counters on this machine (virtual): cycles and misses by perf's
// timer samples only.
// Done: the walk over every variant asks for the resources, their price lists, the lists'
// slots and the variants a few resources ahead (WezCeny with getCenaWsp and WezZWariantu:
// 7 800 -> 3 700 of perf's samples in 80 runs, about 12 ms a run less at 0.25 ms a sample);
// the items' pipeline (ZapowiedzKolejne) also asks, three items ahead, for what an item's
// calculation meets outside its own lines: the measurement lines it counts, its purchase-
// cost list and (two items ahead) its first line, which it frees and makes again, and the
// works price it sets from its values (in the samples TWermatLista::Clear and Usun 1 790
// -> 670, TSkladniki::Przelicz 850 -> 590, TPozCena::UstawCene 900 -> 560); the estimate's
// calculation split into named steps (TWermat2::WszystkieGrupyOdNowa, PrzeliczGrupy,
// LiczSumyKosztorysu). Steady instructions at 5 000 items 44.4 -> 45.3 M (callgrind).
// Tried and left out, each within the noise or worse, builds interleaved: no pipeline over
// the items (6-10 % slower), the pipeline two items deeper (the same), an item not asking
// for its own uses again (the same), the investor materials' sum asking ahead (the same),
// the item's coefficients asked for ahead (the same), large pages from the allocator (the
// same). Every amount as before, to the last bit (the dump above, whole and after 200
// changes, byte for byte the same as main's build); the test of kept numbers now also
// merges and deletes resources, deletes and moves items and reads the estimate anew over
// itself.
// Figures, main's build and this one interleaved, five rounds at a load of 8.5-9.6 (other
// builds running):
//                                      before                after
//   50 000 items, warm (fastest of 40) 128-158 ms, med. 151   133-140 ms, med. 138
//                                      (0.32-0.39 us a use)  (0.33-0.35 us a use)
//   50 000 items, cold (first run)     254-327 ms, med. 297   227-275 ms, med. 263
//   5 000 items, warm                  10.3-13.1 ms           9.8-13.3 ms
//   one item changed, 5 000 items      14.5-21.4 us           14.1-23.4 us (the same)
// Earlier the same day, at a load of 12-18, both builds' fastest runs were 114-122 ms: the
// machine's state moves the absolute figures more than this round did; in every round but
// one of the five the new build was the faster by 5-13 %.
// Not reached: 0.25 us per use. What is left is the memory the run moves, not the
// instructions: of every use all four lines are read and its value lines written
// (TPozSrodek::LiczWartosci zeroes and fills its TWartosciSrodek every run), and of every
// item some twenty lines, both scattered (the benchmark puts item i in group i mod the
// groups' count, so the walk by groups meets them far apart in memory). The per-use numbers
// that depend on links (kind, one-off flag, resource and variant numbers) are already kept
// in the use and are not what costs. The next step is the one named before: the results a
// run writes (the use's quantity with coefficient, price, value, flags and contribution)
// in one array by use, in walk order, with TPozSrodek::Wartosci and its readers (the grid,
// printouts, the checks) reading it there, so that a run writes 64 bytes a use in order
// instead of dirtying lines of a scattered object; that changes the use's own code and
// every reader of TWartosciSrodek, not begun here. Per item: the purchase-cost lines kept
// and reused instead of freed and allocated every run (TListaKz, 5 %); the signature and
// the unit comparisons are about 2 % together and not worth a field of the item.
//
// Ninth round. Profile before at 50 000 items (perf, 60 runs after the build of the
// estimate, main's build): the items' pipeline (ZapowiedzKolejne 10.5 %: a third of it
// the load of the use pointers of the item two ahead, a quarter prefetches waiting for the
// processor to take more), rounding (ZaokraglijDo 9.7 %), the use's value and quantity
// (LiczWartosci 9.3 %, LiczIlosc 4.4 %), the contributions (DodajWklad 5 %), the walk over
// every variant's price (WezCeny with what it calls, 7 %), the items' value records
// (zeroed, rounded, range-checked: about 12 %), the purchase-cost lines freed and built
// again (DodajProcent, Usun and the pool, 3-4 %) and the choice of the investor's materials
// (SumaMatInw 2 %), made afresh every run because freeing and adding those lines moved the
// estimate's structure count.
// Done: an item keeps its purchase-cost lines and a calculation refills them in place
// (TListaKz::Zacznij, Zakoncz, TOdbudowa): the lines a run adds take the kept ones in
// order, each made as a new line, and those left over are freed, so the lines, their order
// and their amounts are what a fresh list gives. A full run no longer moves the structure
// count, so the kept choice of the investor's materials now lasts from run to run; a run
// that changes an item's row layout moves the count (the grid keeps its rows while it
// stays). An item priced by its resources rounds only its overheads and total the second
// time: its other amounts were rounded already, and a rounded amount comes back from
// rounding to the last bit. The table test of changes after a calculation also compares
// every item's purchase-cost lines and layout with a fresh estimate's, with the levels'
// rate, a variant's mode and rate, every variant's mode, auxiliary materials and the
// estimate's kind changed, and an item moved to a group with rates of its own; another
// holds the structure count still over a recalculation and moved by a change of layout.
// Figures: main's engine and this one, both built without unity in the same folder,
// interleaved, at a load of 7-10 on 8 cores with other builds running (main's own build
// folder, a unity build, ran 106-111 ms in the same conditions):
//                                      before                   after
//   50 000 items, fastest of 40        102.6-133.7 ms, med. 108  97.2-110.9 ms, med. 102
//                                      (0.257-0.334 us a use)    (0.243-0.277 us a use)
//   instructions, steady, 5 000        45.1 M                   43.7 M
//   instructions, first, 5 000         52.6 M                   52.3 M
// Every amount as before, to the last bit (the dump above, whole and after 200 changes,
// byte for byte the same as main's build).
// What is left: 0.25 us per use is reached in some runs at 50 000 items, not in all at
// this load. Profile after (perf, the same runs): LiczWartosci 12 %, ZapowiedzKolejne 11 %,
// LiczIlosc 9 %, the items' value records 15 %, the variants' prices 7 %, DodajWklad 6 %,
// the first touch of each kept purchase-cost line 2.5 % (DodajProcent); most of it waits
// for the use and item objects. The per-use results in one array walked in order, the step
// named before, changes TPozSrodek's calculation and every reader of TWartosciSrodek (the
// grid, printouts, the checks): not begun in this round.
#include "BenchEstimate.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Wartosci.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lurax;

using lurax::bench::kPozycji;

std::unique_ptr<TWermat2> Zbuduj(std::vector<TPozycja*>& pozycje) { return lurax::bench::DuzyKosztorys(&pozycje); }

// The whole estimate calculated from scratch.
void Przelicz(TWermat2& k) {
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) k.Grupy().Grupa(i)->KasujPoliczone(false);
    k.fPoliczony = false;
    k.Przelicz();
}

void BM_PrzeliczWszystko(benchmark::State& state) {
    std::vector<TPozycja*> pozycje;
    auto k = Zbuduj(pozycje);
    for (auto _ : state) {
        Przelicz(*k);
        benchmark::DoNotOptimize(k->Wartosci().WartoscKosztBrutto);
    }
}
BENCHMARK(BM_PrzeliczWszystko)->Unit(benchmark::kMillisecond);

// The n-th item of a sequence that visits them all gets a new quantity; then the estimate
// is calculated.
void ZmienPozycje(TWermat2& k, const std::vector<TPozycja*>& pozycje, int n) {
    pozycje[static_cast<size_t>((n * 977) % kPozycji)]->UstawIlosc("020", true, 1 + (n + 1) % 13);
    k.Przelicz();
}

void BM_PrzeliczPoZmianiePozycji(benchmark::State& state) {
    std::vector<TPozycja*> pozycje;
    auto k = Zbuduj(pozycje);
    k->Przelicz();
    int n = 0;
    for (auto _ : state) {
        ZmienPozycje(*k, pozycje, n++);
        benchmark::DoNotOptimize(k->Wartosci().WartoscKosztBrutto);
    }
}
BENCHMARK(BM_PrzeliczPoZmianiePozycji)->Unit(benchmark::kMicrosecond);

// Every amount of the calculated estimate as its ten bytes in hex (items, uses, resources,
// variants, totals), so the amounts of two builds can be compared to the last bit.
void Zrzut(const char* plik) {
    std::vector<TPozycja*> pozycje;
    auto k = Zbuduj(pozycje);
    std::FILE* f = std::fopen(plik, "w");
    if (!f) return;
    auto x = [f](Extended v) {
        unsigned char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        for (int i = 9; i >= 0; --i) std::fprintf(f, "%02x", b[i]);
        std::fputc(' ', f);
    };
    auto w = [&](const TWartosci& r) {
        for (int i = 0; i < TWartosci::kPola; ++i) x(r.Kwota(i));
    };
    auto zrzut = [&] {
        for (const TPozycja* p : pozycje) {
            x(p->IloscJedn);
            w(p->WartosciJedn());
            w(p->WartosciPoz());
            std::fprintf(f, "%s\n", p->KolejnoscWierszy().c_str());
            for (int i = 1; i <= p->Srodki().GetCount(); ++i) {
                const TPozSrodek& u = *p->Srodki().GetItem(i);
                x(u.Wartosci().IloscWsp);
                x(u.Wartosci().Cena);
                x(u.Wartosci().Wartosc);
                x(u.WkladIlosci);
                std::fputc('\n', f);
            }
        }
        for (int i = 1; i <= k->Srodki().GetCount(); ++i) {
            const TSrodek& s = *k->Srodki().Srodek(i);
            x(s.IloscRazem);
            for (int j = 1; j <= s.CenyT().GetCount(); ++j) x(s.CenyT().GetItem(j)->Ilosc);
            std::fputc('\n', f);
        }
        for (const std::string& l : OpisWartosciKosztorysu(*k)) std::fprintf(f, "%s\n", l.c_str());
    };
    // Calculated whole, then after items changed one by one as the second benchmark does.
    k->Przelicz();
    zrzut();
    for (int n = 1; n <= 200; ++n) {
        pozycje[static_cast<size_t>((n * 977) % kPozycji)]->UstawIlosc("020", true, 1 + n % 13);
        k->Przelicz();
    }
    zrzut();
    std::fclose(f);
}

double CzasWatku() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

// LURAX_ZRZUT=file writes the amounts instead of measuring; LURAX_PRZEBIEGI=n calculates
// the whole estimate n times and nothing else (a fixed count for callgrind, which counts
// runs n and 1 to take the steady run's instructions apart from the first one's) and
// prints the fastest run.
int main(int argc, char** argv) {
    if (const char* plik = std::getenv("LURAX_ZRZUT")) {
        Zrzut(plik);
        return 0;
    }
    if (const char* n = std::getenv("LURAX_PRZEBIEGI")) {
        // LURAX_SKALA=s builds s times the estimate (10: 50 000 items).
        const char* skala = std::getenv("LURAX_SKALA");
        std::vector<TPozycja*> pozycje;
        auto k = lurax::bench::DuzyKosztorys(&pozycje, skala ? std::max(1, std::atoi(skala)) : 1);
        // The fastest run's CPU time goes to the standard output: on a shared machine the
        // minimum of many runs is the steadiest figure.
        double najkrotszy = 1e30;
        for (int i = std::atoi(n); i > 0; --i) {
            const double t0 = CzasWatku();
            Przelicz(*k);
            najkrotszy = std::min(najkrotszy, CzasWatku() - t0);
        }
        std::printf("whole estimate, %zu items: fastest run %.3f ms, %.3f us per use\n", pozycje.size(),
                    najkrotszy * 1e3, najkrotszy * 1e6 / (static_cast<double>(pozycje.size()) * lurax::bench::kUzyc));
        // LURAX_ZMIANY=m then changes m items one by one as the second benchmark does.
        const char* m = std::getenv("LURAX_ZMIANY");
        for (int i = 1, ile = m ? std::atoi(m) : 0; i <= ile; ++i) ZmienPozycje(*k, pozycje, i);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Ninth round, the recalculation of the built estimate: this benchmark's estimate (item i in
// group i mod the groups) is also bench_skala's "(zbud.)" one, the case of an estimate edited
// at random for long: a group's items lie 2 000 items (about 7 MB) apart, so an item shares no
// line, page or hardware stream with the one walked before it. The items' pipeline asks for 7
// of the some twenty lines of an item the calculation reads (the flags' line, the use list,
// the value records, the purchase-cost list, the works price); the rest (the row layout and
// the calculated quantities, the group, kind and unit codes, the pointers to the coefficients
// and the measurement lines, the sub-item list, the auxiliary materials, the quantities) come
// on demand. Profile (perf, 40 runs at 50 000 items after the build): the pipeline
// (ZapowiedzKolejne) 10 %, most of it the loads of the use list's slots and asks waiting for
// room; rounding 9 %; the use's value and quantity 7 and 4.5 %; the contributions 5 %; the
// walk over the variants' prices 3.4 %; the items' value records about 8 %.
// Tried, each measured against the same source built in the same folder with the same
// options, fastest of 40 runs at 50 000 items, interleaved, six rounds each, and left out:
// - the pipeline one stage deeper and aimed at every line the calculation reads (five items
//   ahead the item's lines from its flags to its purchase-cost list, four ahead the use
//   list's slots, the lines from the auxiliary materials to the value records, the
//   measurement lines' list, the coefficients and the first purchase-cost slot, three ahead
//   the uses): 96.4-111.3 ms before, 94.7-113.4 after (load 3-8, the faster in three rounds of
//   six); on top of the smaller items of the read's ninth round 90.3-102.8 before, 89.3-124.0
//   after (twelve rounds at a load of 4-8: medians 94.8 and 95.3 ms);
// - with it, the run's price table entries asked for two items ahead by the numbers the uses
//   keep (as in the second round, no gain);
// - with it, each line of an item's uses asked for once instead of once per use (no gain).
// Against main's own build folder (a unity build of the source before the read's ninth round)
// the first of them seemed to gain 3-16 % in eight rounds at a load of 3-5; against the same
// source built beside it, it did not: on this shared machine only builds of one folder,
// interleaved, tell a change from the machine's state. bench_skala (50 000 items alone) showed
// the same: with and without the deeper pipeline, ten rounds each at a load of 2-5, built
// estimate warm 0.215-0.316 and 0.219-0.360 us per use (medians 0.227 and 0.229), cold
// 0.214-0.354 and 0.219-0.658 (medians 0.222 and 0.248: a cold figure is a single run, and
// the rounds spread by a third; not enough to keep the change on).
// Where it stands (the source after the read's ninth round, which made the items smaller,
// built without unity, bench_skala at 50 000 items, ten rounds at a load of 2-5, us per use):
//   built "(zbud.)"  warm 0.219-0.360, med. 0.229   cold 0.219-0.658, med. 0.248
//   opened           warm 0.179-0.299, med. 0.184   cold 0.315-0.480, med. 0.351
// so the built estimate is at 0.25 us per use warm in seven rounds of ten as it is, and no
// change of this round is kept. What is left: the built estimate still runs 0.04 us per use
// behind the opened one, waiting on lines the walk meets once a run (the machine is virtual
// and has no cache or TLB counters to tell lines from page walks). The per-use numbers and
// results in one array walked in order was not begun: it changes the use's calculation and
// every reader of TWartosciSrodek, more than this round could finish and prove.
