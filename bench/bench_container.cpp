// Writing and reading the container of a 5 000-item estimate (100 groups, three resource
// uses and a measurement line per item) in memory and through a file, with a plain read of
// the same file for comparison. Bytes per second are the container's size over the time.
//
// Where the time goes (perf, 5 000 items): a read also frees the estimate it replaces, and
// that freeing was a third of it: every resource use took itself out of its resource's and
// its price variant's item lists one by one, and each emptied resource was looked up from the
// front of the list; a whole clear now drops those lists unread. Reading the overhead sets
// no longer copies the inherited rates into each item first, and writing takes a group's
// rates once instead of walking the group chain item by item. What remains is spread thin:
// about fifteen heap objects per item (each owned part of an item, of a use, a list),
// freed and allocated again (malloc consolidation shows as the largest single cost), one
// virtual stream call and one small memcpy per stored value, and pointer chasing through
// parts that live apart from their item. Reaching 3x a plain read needs items whose parts
// live in place and a reader that decodes a block's bytes from one span.
//
// Later profile (perf, CPU time, machine loaded by other builds): the virtual stream call
// per value and the memory stream's per-write resize (with its zero fill) were a quarter of
// a write and a tenth of a read; memory streams now take values straight from and to their
// memory and keep a geometric reserve (write 33 -> 18-19 ms, read 33 -> 24-27 ms). Freeing
// items stalls on the first touch of each object (its vtable), so the list's destructor
// frees in one pass and fetches the next object ahead. A write now spends its time on cache
// misses while walking items, uses and their resources (each a separate heap object): the
// position of a use's resource and price variant is remembered in the object and checked,
// instead of a hash lookup and a list search. The read's remaining cost is allocation
// (malloc consolidation of the freed estimate's small blocks, about a tenth) and the
// construction of about fifteen heap objects per item.
//
// Then (perf, CPU time, loaded machine): model objects come from per-size free lists (the
// allocator had been a third of a read with the old estimate freed), an item keeps its
// lists and overhead sets in place, object tags are the class's literal (no string per
// object), tags are compared where they are read, and the flat per-item blocks (overhead
// sets, second symbols, numbers, unit names) are decoded from one copy of their bytes
// instead of value by value through the block's window (read 20-24 -> 10.5-13 ms, plain
// read 1.6-2 ms: 6-7x). What is left: freeing the replaced estimate (about a third, the
// first touch of every object), linking each use into its resource's and variants' item
// lists, and constructing the items (about 1.9 KB each, touched whole). The other blocks
// still read through the window, two virtual calls per value: decoding every block from a
// span needs the stream's direct path bounded by the block's end (core's TStream).
//
// Then: a window onto a block of a memory stream reads straight from that memory, bounded by
// the block's end (no virtual call per value), and the uses are linked to their resources in
// one pass after the groups. The read moved little (10.5 -> 9.1 ms against a plain read of
// 1.6 ms, 6.4x -> 5.8x; medians of three interleaved runs, loaded machine): the values read
// through windows were a small part by then.
// What remains is the object model's: constructing the items (about a tenth, 1.9 KB each,
// touched whole), freeing the replaced estimate (a quarter: item, list and use destructors,
// each the first touch of an object), the allocator (a tenth: item names and list storage
// freed and taken again) and object headers (tag compare, a few per cent). 3x a plain read
// leaves about 5 ms for 5 000 items, 15 000 uses and their lists: it needs items a fraction
// of their size with their parts in place, and an estimate whose objects are freed whole.
//
// Then (callgrind, instructions per read of this 5 000-item estimate; wall times on this
// machine under a load average of 30-45 from other builds are not comparable from run to
// run): object headers were a sixth of a read (a call per byte run, a string compare and a
// virtual call each, 60 000 of them); they are now checked where they lie in the memory. The
// fixed runs of an item's records (27 coefficients, a use's positions and quantity, a
// price, a line's dimensions) are read in one transfer each and decoded from their bytes,
// and texts are copied once from memory instead of zero-filled first. A read went from 43.6
// to 33.4 M instructions (-23%); freeing the estimate stayed at 8.8 M. Wall (CPU) time,
// medians of three interleaved runs of the old and new build, twice, under a load average of
// 20-30: read 10.6 -> 10.3 ms and 9.7 -> 9.9 ms against a plain read of 1.7 ms, so the ratio
// stays at 5.5-6x: the instructions saved were not where the read waits.
// What is left (perf): constructing the items (1.9 KB each, about 30 cache lines touched
// whole), the first touch of every object as the replaced estimate is freed, the item lists
// of resources and variants freed and taken again through the general allocator, and the
// pool's first touch of each recycled block. Tried and dropped: the lists' storage from the
// pool (fewer instructions, but restores ran slower: the recycled blocks of every size class
// came back scattered and cold). 3x needs an item a fraction of its size (the six overhead
// sets each carry a callback object; the two value records are 176 bytes each and rewritten
// by every calculation anyway) and an estimate freed without visiting each object.
//
// Then the program's memory outside the pool (item names, the resources' and variants' item
// lists and their storage) comes from mimalloc; the general allocator's merging and
// splitting of small blocks (malloc_consolidate, _int_malloc, unlink_chunk) had been about
// a tenth of a read. Medians of four to five interleaved runs under a load average of 7-10:
// 8.0-8.9 -> 7.5 ms against a plain read of 1.5 ms. The pool also takes the next free block's
// line ahead and keeps its free lists in address order (see bench_undo).
//
// Then the item's size (sizeof, and callgrind with a simulated 1 MB last-level cache for the
// misses, per read of this estimate with the replaced one freed). An item was 1 904 bytes:
// nine strings (288), six overhead sets of 80 bytes (each with a callback object of 32),
// two value records of 176, two works prices of 64, the auxiliary materials (96), three
// lists held in place (72, 80, 64), the keys of a composite's element (136), quantities
// and calculated state; a use was 208 bytes with its 96-byte values. Now an overhead set
// holds one pointer to the item or group that owns it (48 bytes, and freeing a set reads
// nothing of it); the second symbol, the NumSpec number, the description and the own unit
// name live apart, made with the first one set (most items have none); the flags of sets, value records,
// prices, auxiliary materials and uses lie in the bytes their object header leaves free;
// and what an item's destructor never reads (sets, auxiliary materials, quantities, value
// records) lies together at its end. The sets were destroyed with a virtual call each; the
// class is final now, and they cost nothing. Item 1 904 -> 1 568 bytes, use 208 -> 176,
// value record 176 -> 160, set 80 -> 48. A read with the free: 41.9 -> 40.3 M
// instructions, last-level misses 664 k -> 580 k (-13%): an item's construction writes
// 30.5 lines instead of 35.8, an item freed with its uses reads 25 instead of 35. Wall
// (CPU) time, medians of three interleaved runs of three repetitions, load average 11:
// read 7.66 -> 7.49 ms against a plain read of 1.55 ms; again at 12-14: 8.67 -> 7.61 ms
// against 1.62 and 1.65 ms (5.4x -> 4.6x). Single runs spread by a fifth on this machine,
// so the instruction and miss counts above are the measure. (These runs were without
// mimalloc.) What is left of the item: the value records (320 bytes, five lines, zeroed at
// construction and rewritten by every calculation), the element keys (136, set only on
// sub-items loaded from a composite norm, but a public field), the two lists most items
// leave empty (sub-items, purchase costs: 144) and the coefficients and measurement lines
// as separate objects (176 and 208 bytes, a pointer chase and a first touch each). 3x
// needs what the earlier notes say: an estimate freed without visiting each object.
//
// All of the above together, on a quiet machine (load average 1-2), medians of three
// interleaved runs against the build before this round: a read 6.5 -> 5.6 ms in the whole
// program's run (after the writes; 3.7x the plain read of 1.5 ms) and 4.5 ms when only the
// read and the plain read run (3.0-3.2x); a write into memory 10.9 -> 6.3 ms.
//
// The plain read above goes through the buffered stream in 4 KB pieces; the anchor the
// reads are held to is one read() of the file plus one memcpy (BM_JedenReadIMemcpy), which
// the page cache serves at memory speed. One run on the shared machine (load about 20 on 8
// cores), CPU ms: one read() + memcpy 0.213, buffered plain read 7.32, read from memory 5.36
// (25x the anchor), from a file 7.96 (37x), write into memory 7.16.
//
// Then the write: a use names its resource and variants by positions it now keeps from its
// last read or write (valid while their lists did not change), instead of visiting them;
// its header and record go out in one transfer (see bench_skala, eighth round). The read
// (the anchor's ratio) is unchanged by this: at 50 000 items it is 25-35x one read() +
// memcpy, its time in building, linking and freeing about 450 000 objects.
//
// The read from memory against the anchor, this round (bench_skala, 50 000 items, load 10-11
// on 8 cores): 140-163 ms warm against one read() + memcpy of 5.3-6.0 ms, 23-29x (main's
// build 145-211 ms, 25-34x); at this benchmark's 5 000 items 5.3-8.8 ms in both builds (runs
// of one build spread by half), with the anchor at 0.2 ms. The read here still frees the
// estimate it replaces on its own thread (a quarter of it at 50 000 items); only the
// manager's undo restore hands that to the freeing thread. Profile of what is left (perf,
// the restore's read alone, 5 000 items): constructing items and uses (12 % of samples), the
// stored uses, variants and object headers (10 %), linking the uses into the item lists of
// their resources and variants (12 %), the pool and the allocator (4 %), the rest spread
// thin over the smaller objects' reads. None of it is a walk that grows faster than the
// estimate; it is the building of about nine objects per item, 40 MB at 50 000 items, each
// line written once while the anchor streams 33 MB through the prefetcher. 3x needs the
// model's objects in a few large records (items, uses and their values as arrays), not
// reached by trimming this read.
//
// Then the amounts (perf, samples of the read from memory at 5 000 items, old and new build
// one after the other, load 10-15): the item's constructor was 10-15 % of a read and the
// use's 5 %, most of it on a chain of long double zeros, each loaded back from the field
// written before it (an 80-bit store is not forwarded to a load, so each waited for the
// last to reach the cache; in memory not yet cached, for the line). The amounts are now
// cleared as bytes (ZerujBajty): the two constructors 20 % -> 5.5 % of the samples, and the
// price variants' reads lost their chains as well. Wall times on the loaded machine, one run
// of bench_skala each: 50 000 items warm, read from memory 87.8 -> 81.4 ms (14.3x -> 11.8x
// one read() + memcpy), from a file 123.8 -> 83.1 ms (20.1x -> 12.1x); at 5 000 items
// 7.3 / 9.7 ms, within the spread of single runs here. The goal (3x and 4x) stays far: the
// rest is the building of about nine objects per item, as the notes above say.
#include "core/BufStream.h"
#include "core/Classes.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Srodki.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace lurax;

constexpr int kPozycji = 5000;
constexpr int kGrup = 100;

void Zbuduj(TWermat2& k) {
    TWermatUpdate update(k);
    std::vector<TGrupa*> grupy;
    for (int g = 0; g < kGrup; ++g) {
        TGrupa* n = k.Grupy().DodajNowa();
        n->setSymbol(std::to_string(g + 1));
        n->setNazwa("Grupa robot " + std::to_string(g + 1));
        if (g % 10 != 0) n->setNadrzedna(grupy[static_cast<size_t>(g - g % 10)]);
        grupy.push_back(n);
    }
    for (int i = 0; i < kPozycji; ++i) {
        TPozycja* p = grupy[static_cast<size_t>(i % kGrup)]->Pozycje().DodajNowa();
        p->setSymbol("KNR 2-02 0" + std::to_string(100 + i % 900) + "-01");
        p->setNazwa("Pozycja kosztorysowa numer " + std::to_string(i));
        p->setSJMnor("050");
        p->setSJM("050");
        p->UstawIlosc("050", true, 1 + i % 7);
        for (std::uint8_t typ : {kTypRobocizna, kTypMaterial, kTypSprzet}) {
            const int nr = i % 400;
            TSrodek* s = k.Srodki().ZnajdzLubDodaj(typ, typ == kTypRobocizna ? "" : std::to_string(1000000 + nr), "020",
                                                   "Srodek " + std::to_string(nr));
            TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, 0, 0, 10 + nr);
            TSrCenaI* c = s->CenyI().ZnajdzLubDodaj(false, false, 0, 10 + nr);
            p->Srodki().Dodaj(*s, *t, *c, 0.5L + typ);
        }
        TSkladnik* l = p->Skladniki().DodajNowy();
        l->setTyp(TSkladnik::kWymiary);
        l->setDlugosc(2 + i % 5);
    }
}

TWermat2& Kosztorys() {
    static const std::unique_ptr<TWermat2> k = [] {
        auto n = std::make_unique<TWermat2>();
        Zbuduj(*n);
        return n;
    }();
    return *k;
}

const std::string& Plik() {
    static const std::string plik = [] {
        const std::string p = "/tmp/bench_container_" + std::to_string(::getpid()) + ".lur";
        Kosztorys().ZapiszDoPliku(p);
        std::atexit([] { std::remove(("/tmp/bench_container_" + std::to_string(::getpid()) + ".lur").c_str()); });
        return p;
    }();
    return plik;
}

void BM_ZapisDoPamieci(benchmark::State& state) {
    TWermat2& k = Kosztorys();
    std::int64_t bajty = 0;
    for (auto _ : state) {
        TPamiecKontenera m;
        k.ZapiszStrumien(m);
        bajty = m.Size();
    }
    state.SetBytesProcessed(state.iterations() * bajty);
}
BENCHMARK(BM_ZapisDoPamieci)->Unit(benchmark::kMillisecond);

void BM_OdczytZPamieci(benchmark::State& state) {
    TPamiecKontenera m;
    Kosztorys().ZapiszStrumien(m);
    for (auto _ : state) {
        TWermat2 k;
        m.SetPosition(0);
        k.WczytajStrumien(m);
        benchmark::DoNotOptimize(k.Grupy().GetCount());
    }
    state.SetBytesProcessed(state.iterations() * m.Size());
}
BENCHMARK(BM_OdczytZPamieci)->Unit(benchmark::kMillisecond);

void BM_ZapisDoPliku(benchmark::State& state) {
    TWermat2& k = Kosztorys();
    const std::string& plik = Plik();
    for (auto _ : state) k.ZapiszDoPliku(plik);
    TFileStream f(plik, fmOpenRead);
    state.SetBytesProcessed(state.iterations() * f.Size());
}
BENCHMARK(BM_ZapisDoPliku)->Unit(benchmark::kMillisecond);

void BM_OdczytZPliku(benchmark::State& state) {
    const std::string& plik = Plik();
    for (auto _ : state) {
        TWermat2 k;
        k.WczytajZPliku(plik, true);
        benchmark::DoNotOptimize(k.Grupy().GetCount());
    }
    TFileStream f(plik, fmOpenRead);
    state.SetBytesProcessed(state.iterations() * f.Size());
}
BENCHMARK(BM_OdczytZPliku)->Unit(benchmark::kMillisecond);

// The same file read through the same buffered stream in 4 KB pieces, nothing decoded.
void BM_ZwyklyOdczytPliku(benchmark::State& state) {
    const std::string& plik = Plik();
    std::vector<char> bufor(4096);
    std::int64_t bajty = 0;
    for (auto _ : state) {
        TBufFileStream s(plik);
        bajty = 0;
        for (std::int64_t n; (n = s.Read(bufor.data(), 4096)) > 0;) bajty += n;
        benchmark::DoNotOptimize(bajty);
    }
    state.SetBytesProcessed(state.iterations() * bajty);
}
BENCHMARK(BM_ZwyklyOdczytPliku)->Unit(benchmark::kMillisecond);

// The anchor the reads are held to: the file's bytes with one read() into memory, then
// copied once (the least a read of the container into memory can cost).
void BM_JedenReadIMemcpy(benchmark::State& state) {
    const std::string& plik = Plik();
    const auto rozmiar = static_cast<std::size_t>(TFileStream(plik, fmOpenRead).Size());
    std::vector<char> a(rozmiar), b(rozmiar);
    for (auto _ : state) {
        const int fd = ::open(plik.c_str(), O_RDONLY);
        const ssize_t n = ::read(fd, a.data(), a.size());
        ::close(fd);
        std::memcpy(b.data(), a.data(), static_cast<std::size_t>(n > 0 ? n : 0));
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(rozmiar));
}
BENCHMARK(BM_JedenReadIMemcpy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
