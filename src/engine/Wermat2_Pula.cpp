#include "engine/Wermat2_Pula.h"
#include "engine/Wermat2_Pula_Odcinki.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>

#ifdef LURAX_MIMALLOC
#include <mimalloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LURAX_PULA_WYLACZONA 1
#endif

namespace lurax::pula {

#ifdef LURAX_MIMALLOC
namespace {
// A large estimate's memory beside the pool's (the lists' arrays, the texts, the read's
// buffers) is tens of megabytes taken afresh by every read, restore and undo copy, and the
// allocator hands freed memory back to the system between them. A first touch of a 4 KB
// page cost about 20 us, which made those operations grow four times faster than the
// estimate at 50 000 items. Asked for in 2 MB pages where the system offers them on
// request, the same memory faults in once per 2 MB. Set before the first estimate exists:
// the allocator reads the option whenever it asks the system for memory.
//
// Freed memory goes back to the system only after a second without use (the allocator's
// default is a few tens of milliseconds): a read, an undo restore or the closing of a large
// estimate frees tens of megabytes that the next one, usually within that second, takes
// again, and each of those pages was faulted in afresh (a few hundred faults of up to 60 us
// per read at 50 000 items).
constexpr long kOddajPoMs = 1000;
[[maybe_unused]] const bool kDuzeStrony = [] {
    mi_option_enable(mi_option_large_os_pages);
    mi_option_set(mi_option_decommit_delay, kOddajPoMs);
    mi_option_set(mi_option_segment_decommit_delay, kOddajPoMs);
    return true;
}();
}  // namespace
#endif

#ifndef LURAX_PULA_WYLACZONA
namespace {

using odcinki::kOdcinek;
using odcinki::NaglowekBloku;
using odcinki::OdfiltrujListe;
using odcinki::PoliczListe;
using odcinki::Sortuj;
using odcinki::TNaglowek;
using odcinki::TWolny;
using odcinki::Wybierz;

constexpr std::size_t kKrok = kKrokKlasy;     // keeps every block aligned for long double
constexpr std::size_t kKlas = kKlasRozmiaru;  // up to 4 KB (an item with its parts); larger objects are few
constexpr std::size_t kMaks = kKrok * kKlas;

constexpr std::size_t kKawal = 2 * 1024 * 1024;  // a huge page: what is asked of the system at once
constexpr std::ptrdiff_t kDaleko = 4096;      // a page: the next block is not on this one
constexpr std::uint32_t kMinWydanych = 1024;  // fewer blocks than this are not worth a sort
// Free blocks on the lists below this are not worth a sweep for wholly free slabs.
constexpr std::size_t kPrzegladOd = 4 * kOdcinek;

// Straight from the system: an aligned allocation of the general allocator would carry its
// own bookkeeping and might share the huge page with other memory, and the request for huge
// pages applies to a mapping. Twice the size is mapped and the ends beyond the aligned chunk
// are given back.
char* NowyKawal() {
    void* m = ::mmap(nullptr, 2 * kKawal, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    const auto od = reinterpret_cast<std::uintptr_t>(m);
    const std::uintptr_t poczatek = (od + kKawal - 1) & ~(std::uintptr_t{kKawal} - 1);
    const std::uintptr_t koniec = poczatek + kKawal;
    if (poczatek > od) ::munmap(m, poczatek - od);
    if (od + 2 * kKawal > koniec) ::munmap(reinterpret_cast<void*>(koniec), od + 2 * kKawal - koniec);
    // Only advice: where the system has no huge page free, the chunk is served in 4 KB pages.
    ::madvise(reinterpret_cast<void*>(poczatek), kKawal, MADV_HUGEPAGE);
    return reinterpret_cast<char*>(poczatek);
}

char* PoczatekBlokow(TNaglowek* n) { return reinterpret_cast<char*>(n) + sizeof(TNaglowek); }

using TListy = std::array<TWolny*, kKlas>;
// Blocks on each list: what a sweep could gain is judged from them without a walk.
using TIlosci = std::array<std::size_t, kKlas>;

std::size_t Bajty(const TIlosci& ile) {
    std::size_t b = 0;
    for (std::size_t k = 0; k < kKlas; ++k) b += ile[k] * (k + 1) * kKrok;
    return b;
}

// Blocks of ended threads and of threads that free what others build (`OddajWspolnym`),
// with each list's last block so that lists join without a walk. Never destroyed: threads
// may end after static destructors ran.
struct TWspolne {
    std::mutex m;
    TListy listy{};
    TListy ogony{};
    TIlosci ile{};
    std::uint64_t przeglady = 0;  // the number of the last sweep
    std::uint64_t oddanych = 0;   // bytes of blocks ever handed over here (see `Przejrzyj`)
    // Per class, read without the lock: a thread that runs short of a class the store has
    // none of cuts fresh memory without waiting on the lock at every block.
    std::array<std::atomic<bool>, kKlas> sa{};
    // Segments are cut from the chunk in hand, slabs and runs alike: the first estimates of a
    // process, and any small one, share one huge page instead of taking one each.
    //
    // Empty runs, the last one given back first (its pages were the latest in use). They are
    // kept for the life of the process, as the slabs are: the next read or restore of the
    // estimate takes them all again, and a run given back to the system would be zeroed and
    // faulted in afresh then.
    std::mutex mBiegow;
    char* kawal = nullptr;
    std::size_t zostaloWKawale = 0;
    TNaglowek* biegi = nullptr;
    std::atomic<std::size_t> biegowWZapasie{0};
    std::atomic<std::size_t> biegowWUzyciu{0};
    std::atomic<std::size_t> zSystemu{0};
};

TWspolne& Wspolne() {
    static TWspolne* w = new TWspolne;
    return *w;
}

TNaglowek* NowyOdcinek() {
    TWspolne& w = Wspolne();
    char* odcinek;
    {
        std::lock_guard lock(w.mBiegow);
        if (w.zostaloWKawale == 0) {
            w.kawal = NowyKawal();
            w.zostaloWKawale = kKawal;
        }
        odcinek = w.kawal;
        w.kawal += kOdcinek;
        w.zostaloWKawale -= kOdcinek;
    }
    w.zSystemu.fetch_add(1, std::memory_order_relaxed);
    return new (odcinek) TNaglowek;
}

// The last run given back (its pages were the latest in use), or none.
TNaglowek* ZZapasu() {
    TWspolne& w = Wspolne();
    std::lock_guard lock(w.mBiegow);
    TNaglowek* n = w.biegi;
    if (n) {
        w.biegi = n->nast;
        w.biegowWZapasie.fetch_sub(1, std::memory_order_relaxed);
    }
    return n;
}

// Trivially destructible, so frees that come after the thread's exit handlers (static
// destructors on the main thread) still have lists to go to.
struct TPulaWatku {
    TListy wolne{};
    TListy ogony{};  // each non-empty list's last block
    TIlosci ile{};
    // The slab being cut, where its next block starts, and what is left of it.
    TNaglowek* ciety = nullptr;
    char* plaster = nullptr;
    std::size_t zostalo = 0;
    // What the next sweep waits for (see `Przejrzyj`): bytes freed since the last one, and
    // where the counts of bytes freed on this thread and handed to the common store stood.
    std::size_t nowychDoPrzegladu = 0;
    std::uint64_t zwolnionychPrzyPrzegladzie = 0;
    std::uint64_t oddanychPrzyPrzegladzie = 0;
    // The open `TZakresBudowy` scopes; the run being filled, where its next block starts and
    // ends, and how many blocks it handed out.
    int glebokosc = 0;
    int tablice = 0;  // open `TTabliceWBiegach` scopes
    TNaglowek* bieg = nullptr;
    char* kursor = nullptr;
    char* koniecBiegu = nullptr;
    std::int64_t wBiegu = 0;
    // Blocks freed from one run one after another are taken off its count at once, when a
    // block of another run comes or the thread settles (`Uporzadkuj`, `OddajWspolnym`, a
    // scope, the thread's end): an estimate freed whole frees its runs' blocks in long
    // stretches, and an atomic step per block cost a quarter of the free. Two runs at once,
    // the one met last first: a read's objects and the lists' arrays its link grew lie in
    // runs of their own, and a resource's free gives back a block of each in turns.
    std::array<TNaglowek*, 2> zwalniany{};
    std::array<std::int64_t, 2> doOdliczenia{};
    bool pilnowana = false;  // the exit hand-over is registered
    // Per class since the last `Uporzadkuj`: blocks handed out from the free list, how many
    // of them lay far from the one before, that one, and how many rounds a class that was
    // scrambled again right after its sort still waits.
    std::array<std::uint32_t, kKlas> wydane{};
    std::array<std::uint32_t, kKlas> skoki{};
    std::array<char*, kKlas> ostatni{};
    std::array<std::uint8_t, kKlas> czekaj{};
    std::array<std::uint8_t, kKlas> kara{};
    // Per class since the last `OddajWspolnym`: blocks freed, how many of them lay far from
    // the one freed before, and that one. A free list hands its blocks out in the reverse
    // order of their frees, so this tells how scrambled it is without a walk over it.
    std::array<std::uint32_t, kKlas> zwolnione{};
    std::array<std::uint32_t, kKlas> skokiZwolnien{};
    std::array<char*, kKlas> ostatniZwolniony{};
    TLicznikiBlokow liczniki;
};

thread_local TPulaWatku tPula;

// Puts the thread's lists before the common store's; the thread's are left empty. Each join
// is one link.
void Publikuj(TPulaWatku& p) {
    TWspolne& w = Wspolne();
    std::lock_guard lock(w.m);
    for (std::size_t k = 0; k < kKlas; ++k) {
        if (!p.wolne[k]) continue;
        w.sa[k].store(true, std::memory_order_relaxed);
        if (w.listy[k]) p.ogony[k]->nast = w.listy[k];
        else w.ogony[k] = p.ogony[k];
        w.listy[k] = std::exchange(p.wolne[k], nullptr);
        w.oddanych += p.ile[k] * (k + 1) * kKrok;
        w.ile[k] += std::exchange(p.ile[k], 0);
    }
}

// What was cut from the slab is final: a sweep may take it once all of that is free.
void PuscPlaster(TPulaWatku& p) noexcept {
    TNaglowek* n = std::exchange(p.ciety, nullptr);
    if (!n) return;
    n->pociete.store(static_cast<std::uint32_t>(p.plaster - PoczatekBlokow(n)), std::memory_order_release);
    p.plaster = nullptr;
    p.zostalo = 0;
}

void OdliczZwolnione(TPulaWatku& p) noexcept;

struct TOddajPrzyWyjsciu {
    ~TOddajPrzyWyjsciu() {
        OdliczZwolnione(tPula);
        PuscPlaster(tPula);
        Publikuj(tPula);
    }
};

// A thread that only frees (blocks taken on another thread) has blocks to hand over too.
void PilnujWyjscia() {
    thread_local TOddajPrzyWyjsciu oddaj;
    tPula.pilnowana = true;
}

bool WezWspolne(std::size_t k) {
    TWspolne& w = Wspolne();
    if (!w.sa[k].load(std::memory_order_relaxed)) return false;
    std::lock_guard lock(w.m);
    w.sa[k].store(false, std::memory_order_relaxed);
    if (!w.listy[k]) return false;
    tPula.wolne[k] = std::exchange(w.listy[k], nullptr);
    tPula.ogony[k] = w.ogony[k];
    tPula.ile[k] = std::exchange(w.ile[k], 0);
    return true;
}

// An empty run serves as a slab before fresh memory is cut.
TNaglowek* NowyPlaster() {
    TNaglowek* n = ZZapasu();
    return n ? new (n) TNaglowek : NowyOdcinek();
}

void* Wytnij(std::size_t k) {
    const std::size_t n = (k + 1) * kKrok;
    TPulaWatku& p = tPula;
    if (p.zostalo < n) {
        if (!p.pilnowana) PilnujWyjscia();
        PuscPlaster(p);
        p.ciety = NowyPlaster();
        p.plaster = PoczatekBlokow(p.ciety);
        p.zostalo = kOdcinek - sizeof(TNaglowek);
    }
    void* blok = p.plaster;
    p.plaster += n;
    p.zostalo -= n;
    return blok;
}

void OddajBieg(TNaglowek* n) noexcept {
    TWspolne& w = Wspolne();
    std::lock_guard lock(w.mBiegow);
    n->nast = w.biegi;
    w.biegi = n;
    w.biegowWZapasie.fetch_add(1, std::memory_order_relaxed);
    w.biegowWUzyciu.fetch_sub(1, std::memory_order_relaxed);
}

void OddajZabrane(TNaglowek* spotkane) {
    TWspolne& w = Wspolne();
    std::lock_guard lock(w.mBiegow);
    while (spotkane) {
        TNaglowek* n = std::exchange(spotkane, spotkane->nastWPrzegladzie);
        if (!n->zabrany) continue;
        auto* bieg = new (n) TNaglowek;
        bieg->bieg = true;
        bieg->nast = std::exchange(w.biegi, bieg);
        w.biegowWZapasie.fetch_add(1, std::memory_order_relaxed);
    }
}

// Bytes of every block the thread ever freed, of runs and slabs alike.
std::uint64_t ZwolnioneBajty(const TPulaWatku& p) {
    std::uint64_t b = 0;
    for (std::size_t k = 0; k < kKlas; ++k) b += p.liczniki.Zwolnione[k] * (k + 1) * kKrok;
    return b;
}

// Turns the wholly free slabs into empty runs. Only lists that no other thread touches
// meanwhile are counted: this thread's own and the common store's, whose lock is held over
// both passes (so a sweep on another thread waits, and each header has one writer). A block
// free on another thread's list is simply not counted, and keeps its slab.
bool Przejrzyj(TPulaWatku& p) {
    TWspolne& w = Wspolne();
    std::lock_guard lock(w.m);
    if (Bajty(p.ile) + Bajty(w.ile) < kPrzegladOd) return false;
    // Frees since the last sweep, not what lies on the lists now: edits take the blocks a
    // sweep left back off the lists, and a closed estimate's free slabs must not wait for
    // the lists to grow past their old level. Blocks freed here and then handed over count
    // twice, which only brings a sweep sooner.
    const std::uint64_t zwolnione = ZwolnioneBajty(p);
    if (zwolnione - p.zwolnionychPrzyPrzegladzie + (w.oddanych - p.oddanychPrzyPrzegladzie) < p.nowychDoPrzegladu)
        return false;
    const std::uint64_t nr = ++w.przeglady;
    TNaglowek* spotkane = nullptr;
    for (std::size_t k = 0; k < kKlas; ++k) {
        const auto rozmiar = static_cast<std::uint32_t>((k + 1) * kKrok);
        PoliczListe(p.wolne[k], rozmiar, nr, spotkane);
        PoliczListe(w.listy[k], rozmiar, nr, spotkane);
    }
    const std::size_t zabrane = Wybierz(spotkane);
    if (zabrane) {
        for (std::size_t k = 0; k < kKlas; ++k) {
            p.ile[k] = OdfiltrujListe(p.wolne[k], p.ogony[k]);
            w.ile[k] = OdfiltrujListe(w.listy[k], w.ogony[k]);
        }
        OddajZabrane(spotkane);
    }
    // The next sweep waits until half as many bytes as this one left on the lists (and a
    // few segments' worth at least) are freed anew: one that gained little (a process that
    // only grows keeps its blocks) is not repeated at every run.
    p.nowychDoPrzegladu = std::max(kPrzegladOd, (Bajty(p.ile) + Bajty(w.ile)) / 2);
    p.zwolnionychPrzyPrzegladzie = zwolnione;
    p.oddanychPrzyPrzegladzie = w.oddanych;
    return zabrane > 0;
}

TNaglowek* WezBieg(TPulaWatku& p) {
    TNaglowek* n = ZZapasu();
    if (!n && Przejrzyj(p)) n = ZZapasu();
    if (!n) {
        n = NowyOdcinek();
        n->bieg = true;
    }
    Wspolne().biegowWUzyciu.fetch_add(1, std::memory_order_relaxed);
    return n;
}

// The run's own blocks join its count; if every one of them was freed already, it goes back.
void ZamknijBieg(TPulaWatku& p) noexcept {
    TNaglowek* n = std::exchange(p.bieg, nullptr);
    if (!n) return;
    const std::int64_t wydane = std::exchange(p.wBiegu, 0);
    p.kursor = p.koniecBiegu = nullptr;
    if (n->zywe.fetch_add(wydane, std::memory_order_acq_rel) + wydane == 0) OddajBieg(n);
}

void* ZBiegu(TPulaWatku& p, std::size_t n) {
    if (static_cast<std::size_t>(p.koniecBiegu - p.kursor) < n) {
        TNaglowek* nowy = WezBieg(p);
        ZamknijBieg(p);
        nowy->zywe.store(0, std::memory_order_relaxed);
        p.bieg = nowy;
        p.kursor = PoczatekBlokow(nowy);
        p.koniecBiegu = reinterpret_cast<char*>(nowy) + kOdcinek;
    }
    void* blok = p.kursor;
    p.kursor += n;
    ++p.wBiegu;
    return blok;
}

// Whoever takes a run's count to zero gives the run back.
void OdliczBieg(TPulaWatku& p, std::size_t i) noexcept {
    TNaglowek* n = std::exchange(p.zwalniany[i], nullptr);
    const std::int64_t ile = std::exchange(p.doOdliczenia[i], 0);
    if (n && n->zywe.fetch_sub(ile, std::memory_order_acq_rel) == ile) OddajBieg(n);
}

void OdliczZwolnione(TPulaWatku& p) noexcept {
    OdliczBieg(p, 0);
    OdliczBieg(p, 1);
}

void ZwolnijZBiegu(TPulaWatku& p, TNaglowek* bieg, char* blok, std::size_t n) noexcept {
    // The last block of the run being filled (a temporary of the build): its room is simply
    // handed out again.
    if (bieg == p.bieg && blok + n == p.kursor) {
        p.kursor = blok;
        --p.wBiegu;
        return;
    }
    p.liczniki.MartweWBiegach += n;
    if (bieg != p.zwalniany[0]) {
        if (bieg != p.zwalniany[1]) {
            if (!p.pilnowana) [[unlikely]]
                PilnujWyjscia();
            OdliczBieg(p, 1);
            p.zwalniany[1] = bieg;
        }
        std::swap(p.zwalniany[0], p.zwalniany[1]);
        std::swap(p.doOdliczenia[0], p.doOdliczenia[1]);
    }
    ++p.doOdliczenia[0];
}

void Licz(std::size_t k, char* blok) {
    TPulaWatku& p = tPula;
    const std::ptrdiff_t d = blok - p.ostatni[k];
    p.skoki[k] += d > kDaleko || d < -kDaleko;
    ++p.wydane[k];
    p.ostatni[k] = blok;
}

void UporzadkujKlasy(TPulaWatku& p) {
    std::vector<TWolny*> bloki;
    for (std::size_t k = 0; k < kKlas; ++k) {
        const std::uint32_t wydane = p.wydane[k];
        if (wydane < kMinWydanych) continue;
        const bool rozrzucona = p.skoki[k] > wydane / 4;
        p.wydane[k] = p.skoki[k] = 0;
        if (!rozrzucona) {
            p.kara[k] = 0;
            continue;
        }
        if (p.czekaj[k]) {
            --p.czekaj[k];
            continue;
        }
        Sortuj(p.wolne[k], p.ogony[k], bloki);
        // Scrambled again straight after a sort: the frees come in an order of their own and
        // sorting every time would cost more than it saves.
        p.czekaj[k] = p.kara[k] = static_cast<std::uint8_t>(std::min(64, 2 * p.kara[k] + 1));
    }
}

}  // namespace
#endif

void Uporzadkuj() noexcept {
#ifndef LURAX_PULA_WYLACZONA
    OdliczZwolnione(tPula);
    // Called from destructors, where nothing may leave.
    try {
        UporzadkujKlasy(tPula);
    } catch (const std::bad_alloc&) {
        // No room to sort: the lists serve as they lie (the blocks are collected before any
        // link changes).
    }
#endif
}

void OddajWspolnym() noexcept {
#ifndef LURAX_PULA_WYLACZONA
    TPulaWatku& p = tPula;
    OdliczZwolnione(p);
    // The blocks lie in the order they were freed, which the next estimate built from them
    // takes as its own: a scrambled class is put into address order here, off the path of
    // the thread that will build from it.
    try {
        std::vector<TWolny*> bloki;
        for (std::size_t k = 0; k < kKlas; ++k)
            if (p.zwolnione[k] >= kMinWydanych && p.skokiZwolnien[k] > p.zwolnione[k] / 4)
                Sortuj(p.wolne[k], p.ogony[k], bloki);
    } catch (const std::bad_alloc&) {
        // No room to sort: the blocks serve as they lie.
    }
    p.zwolnione = {};
    p.skokiZwolnien = {};
    Publikuj(p);
#endif
}

#ifndef LURAX_PULA_WYLACZONA
namespace {
void* ZListy(TPulaWatku& p, std::size_t k) {
    TWolny*& glowa = p.wolne[k];
    if (!glowa && !WezWspolne(k)) return Wytnij(k);
    TWolny* blok = glowa;
    glowa = blok->nast;
    --p.ile[k];
    // The next block of this class is usually wanted soon: its line is fetched meanwhile.
    __builtin_prefetch(glowa, 1);
    Licz(k, reinterpret_cast<char*>(blok));
    return blok;
}
}  // namespace
#endif

namespace {
// Objects lie in the thread's run whenever a build scope is open; lists' arrays only where a
// `TTabliceWBiegach` is open as well.
template <bool Tablica>
void* PrzydzielBlok(std::size_t rozmiar) {
#ifdef LURAX_PULA_WYLACZONA
    return ::operator new(rozmiar);
#else
    if (rozmiar == 0 || rozmiar > kMaks) return ::operator new(rozmiar);
    const std::size_t k = (rozmiar - 1) / kKrok;
    TPulaWatku& p = tPula;
    ++p.liczniki.Wziete[k];
    if (p.glebokosc && (!Tablica || p.tablice)) return ZBiegu(p, (k + 1) * kKrok);
    return ZListy(p, k);
#endif
}
}  // namespace

void* Przydziel(std::size_t rozmiar) { return PrzydzielBlok<false>(rozmiar); }

void* PrzydzielTablice(std::size_t rozmiar) { return PrzydzielBlok<true>(rozmiar); }

void Zwolnij(void* blok, std::size_t rozmiar) noexcept {
    if (!blok) return;
#ifdef LURAX_PULA_WYLACZONA
    ::operator delete(blok, rozmiar);
#else
    if (rozmiar == 0 || rozmiar > kMaks) {
        ::operator delete(blok, rozmiar);
        return;
    }
    const std::size_t k = (rozmiar - 1) / kKrok;
    TPulaWatku& p = tPula;
    if (TNaglowek* kawal = NaglowekBloku(blok); kawal->bieg) {
        ++p.liczniki.Zwolnione[k];
        ZwolnijZBiegu(p, kawal, static_cast<char*>(blok), (k + 1) * kKrok);
        return;
    }
    if (!p.pilnowana) [[unlikely]]
        PilnujWyjscia();
    const std::ptrdiff_t d = static_cast<char*>(blok) - p.ostatniZwolniony[k];
    p.skokiZwolnien[k] += d > kDaleko || d < -kDaleko;
    ++p.zwolnione[k];
    ++p.liczniki.Zwolnione[k];
    p.ostatniZwolniony[k] = static_cast<char*>(blok);
    ++p.ile[k];
    TWolny* w = static_cast<TWolny*>(blok);
    if (!p.wolne[k]) p.ogony[k] = w;
    w->nast = p.wolne[k];
    p.wolne[k] = w;
#endif
}

const TLicznikiBlokow& LicznikiWatku() {
#ifdef LURAX_PULA_WYLACZONA
    static const TLicznikiBlokow zadne;
    return zadne;
#else
    return tPula.liczniki;
#endif
}

bool Czynna() {
#ifdef LURAX_PULA_WYLACZONA
    return false;
#else
    return true;
#endif
}

TZakresBudowy::TZakresBudowy() noexcept {
#ifndef LURAX_PULA_WYLACZONA
    ++tPula.glebokosc;
#endif
}

TZakresBudowy::~TZakresBudowy() {
#ifndef LURAX_PULA_WYLACZONA
    TPulaWatku& p = tPula;
    if (--p.glebokosc == 0) {
        OdliczZwolnione(p);
        ZamknijBieg(p);
    }
#endif
}

TTabliceWBiegach::TTabliceWBiegach() noexcept {
#ifndef LURAX_PULA_WYLACZONA
    ++tPula.tablice;
#endif
}

TTabliceWBiegach::~TTabliceWBiegach() {
#ifndef LURAX_PULA_WYLACZONA
    --tPula.tablice;
#endif
}

std::size_t PrzygotujBiegi(std::size_t biegow) noexcept {
    std::size_t zrobione = 0;
#ifndef LURAX_PULA_WYLACZONA
    TWspolne& w = Wspolne();
    try {
        while (w.biegowWZapasie.load(std::memory_order_relaxed) < biegow && zrobione < biegow) {
            TNaglowek* n = NowyOdcinek();
            n->bieg = true;
            // A write per page: the system clears it now, on this thread (the header's page
            // was written by its constructor).
            volatile char* bajty = reinterpret_cast<char*>(n);
            for (std::size_t i = 4096; i < kOdcinek; i += 4096) bajty[i] = 0;
            std::lock_guard lock(w.mBiegow);
            n->nast = w.biegi;
            w.biegi = n;
            w.biegowWZapasie.fetch_add(1, std::memory_order_relaxed);
            ++zrobione;
        }
    } catch (const std::exception&) {
        // The system had no more to give: the build asks again when it needs it.
    }
#else
    (void)biegow;
#endif
    return zrobione;
}

TStanBiegow StanBiegow() {
    TStanBiegow s;
#ifndef LURAX_PULA_WYLACZONA
    TWspolne& w = Wspolne();
    s.WUzyciu = w.biegowWUzyciu.load(std::memory_order_relaxed);
    s.WZapasie = w.biegowWZapasie.load(std::memory_order_relaxed);
    s.ZSystemu = w.zSystemu.load(std::memory_order_relaxed);
#endif
    return s;
}

}  // namespace lurax::pula

// Only this file asks; a unity batch must not carry it into the next unit.
#undef LURAX_PULA_WYLACZONA
