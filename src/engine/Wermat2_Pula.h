// The memory of the estimate's objects. Reading, restoring an undo copy and closing an
// estimate make and free every object of it (tens of thousands of items, uses and price
// variants, each a separate object), and the general allocator spent a third of those
// operations sorting and merging its small blocks. Objects of the model take their memory
// from free lists per size class instead: a freed block waits for the next object of its
// size, and fresh blocks are cut from large slabs, so the objects of one kind lie together.
// All of the pool's memory lies in chunks of 2 MB asked for in huge pages, cut into segments
// of 256 KB aligned to their size, each opened by a header that tells what the segment is (a
// slab or a run, below): a freed block finds it by its address. Segments are kept for the
// life of the process (a page given back to the system is zeroed and faulted in afresh when
// asked for again, which cost up to 2 ms per MB), and serve as slabs or runs by turns.
//
// Free blocks are handed out last freed first. After a day of edits and undo steps that order
// is a scramble of addresses, and an estimate read then gets each next item, use and value
// record on a page of its own: the same restore ran half as long again on an aged pool as on
// a fresh one. The pool therefore counts, per size class, how often the next block handed
// out lies more than a page from the one before, and `Uporzadkuj` (called once a whole
// estimate has been freed) puts a scrambled class's free blocks back into address order. An
// estimate built from ordered blocks and freed in the order it was built leaves them ordered
// (reversed), so the sort is paid once, not on every read; a class that is scrambled again
// right after a sort waits longer before the next one.
//
// An operation that builds a whole estimate at once (a read, an undo restore) opens a
// `TZakresBudowy`: while one is open on a thread, its blocks of every class are laid one
// after another, in the order they are asked for, in runs of 256 KB that the estimate then
// owns. A read writes them as one stream instead of one scattered line after another, and
// the items share pages. A run goes back whole, to a store of empty runs the next build
// takes first, when its last block is freed (on whatever thread); a block freed before that
// is not reused (edits free items and uses one by one: their bytes wait for the run).
//
// The segments are one reservoir: a thread that needs a new slab takes an empty run from the
// store before it asks the system, and a build that finds the store empty first sweeps the
// free lists for slabs whose every block is free, which become empty runs. So an estimate
// built by edits and closed serves the next read or import, and one read and closed serves
// the next edits. The sweep walks the free blocks of the building thread and of the common
// store (below), never another thread's, and takes a slab only when the blocks found make up
// every byte ever cut from it and no thread cuts from it any more; taking or freeing a block
// only counts it on its thread's list. It runs only when the lists hold a few
// segments' worth of free blocks, and after a sweep the next waits until half as many bytes
// as it left on the lists are freed anew, so a process that only grows does not walk its
// lists at every run.
//
// Any thread may call: each thread keeps its own free lists; a block may be freed on another
// thread than the one that took it. A thread that ends hands its free blocks to a common
// store that the next thread to run short takes them from, and so does a thread that frees
// what another builds (the estimates an undo restore replaces are freed off the user's path)
// after each estimate, with `OddajWspolnym`. Under the address and thread sanitizers every
// block comes from the general allocator, so they see each object.
#pragma once

#include "engine/Wermat2_Pula_Odcinki.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

namespace lurax::pula {

// Blocks are handed out in size classes of `kKrokKlasy` bytes; class k holds blocks of
// (k + 1) * kKrokKlasy bytes. Larger requests go to the general allocator.
inline constexpr std::size_t kKrokKlasy = 16;
inline constexpr std::size_t kKlasRozmiaru = 256;

// Blocks taken and freed by the calling thread since it started, per size class: what an
// operation built is the difference over it (the benchmarks replay that many blocks to
// price the building of the objects alone). Zero in the sanitizer builds.
struct TLicznikiBlokow {
    std::array<std::uint64_t, kKlasRozmiaru> Wziete{};
    std::array<std::uint64_t, kKlasRozmiaru> Zwolnione{};
    // Bytes of blocks from runs that the thread freed one by one: they lie dead until the
    // whole run is empty.
    std::uint64_t MartweWBiegach = 0;
};
const TLicznikiBlokow& LicznikiWatku();

void* Przydziel(std::size_t rozmiar);
// `rozmiar` must be the size given to `Przydziel`.
void Zwolnij(void* blok, std::size_t rozmiar) noexcept;
// Puts the calling thread's scrambled free lists back into address order (see above), and
// gives back the runs whose last blocks the thread freed (it counts its frees of a run
// together, and settles them here, in `OddajWspolnym`, at a scope's end and at its own end).
void Uporzadkuj() noexcept;
// Hands the calling thread's free blocks to the common store, where a thread that runs
// short takes them before it cuts fresh memory; a scrambled class is put into address order
// first (see above). For a thread that frees what another thread builds.
void OddajWspolnym() noexcept;
// False in the sanitizer builds, where every block comes from the general allocator.
bool Czynna();

// The arrays of the model's lists (`TAlokatorTablic`). They come from the free lists even
// inside a build scope, unless a `TTabliceWBiegach` is open on the thread as well: the
// arrays an item's free reads (its uses') lie packed with the other items' arrays, not each
// in its item's run, where every one was a miss of its own. The read's link opens one for
// the item lists of the resources and price variants, which it grows once each and which
// the free of the whole estimate never reads: in a run, such an array goes back without a
// line of it touched (a block of the free lists is written as it goes back).
void* PrzydzielTablice(std::size_t rozmiar);
// Whether a block of `rozmiar` bytes taken from the pool lies in a run: freeing it reads
// and writes nothing of it. Always false in the sanitizer builds. Inline: the free of a
// whole estimate asks it of every list of every resource and price variant, and the call's
// cost then depended on which unit the unity build put the caller in.
inline bool WBiegu(const void* blok, std::size_t rozmiar) noexcept {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    (void)blok;
    (void)rozmiar;
    return false;
#else
    return blok && rozmiar != 0 && rozmiar <= kKrokKlasy * kKlasRozmiaru &&
           odcinki::NaglowekBloku(const_cast<void*>(blok))->bieg;
#endif
}

// Open on a thread (scopes nest), blocks are laid in runs (see above). For operations that
// build a whole estimate in one call: whatever the scope makes must belong to that estimate,
// since one block that outlives it keeps its run for the life of the process.
class TZakresBudowy {
public:
    TZakresBudowy() noexcept;
    ~TZakresBudowy();
    TZakresBudowy(const TZakresBudowy&) = delete;
    TZakresBudowy& operator=(const TZakresBudowy&) = delete;
};

// Open on a thread (they nest) inside a build scope: the arrays taken lie in its runs.
class TTabliceWBiegach {
public:
    TTabliceWBiegach() noexcept;
    ~TTabliceWBiegach();
    TTabliceWBiegach(const TTabliceWBiegach&) = delete;
    TTabliceWBiegach& operator=(const TTabliceWBiegach&) = delete;
};

// The lists' arrays from the pool (see `PrzydzielTablice`); larger than the pool's classes,
// from the general allocator, by the same size on both ends.
template <typename T>
struct TAlokatorTablic {
    using value_type = T;
    TAlokatorTablic() = default;
    template <typename U>
    TAlokatorTablic(const TAlokatorTablic<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(PrzydzielTablice(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { Zwolnij(p, n * sizeof(T)); }
    friend bool operator==(const TAlokatorTablic&, const TAlokatorTablic&) { return true; }
};

// Puts empty runs into the store, their pages faulted in, until it holds `biegow` of them
// (at most that many new ones): a restore that builds a whole estimate beside the one it
// replaces then takes memory that is ready instead of asking the system for a page at a time
// (the first undo of a large estimate waited most of its time on that). Any thread; what
// the store cannot get from the system is left out. Returns the runs made.
std::size_t PrzygotujBiegi(std::size_t biegow) noexcept;

// The runs of the whole process: holding live blocks (or being filled), and empty in the
// store; and the segments ever asked of the system, slabs and runs together. For tests and
// benchmarks.
struct TStanBiegow {
    std::size_t WUzyciu = 0;
    std::size_t WZapasie = 0;
    std::size_t ZSystemu = 0;
};
TStanBiegow StanBiegow();

}  // namespace lurax::pula
