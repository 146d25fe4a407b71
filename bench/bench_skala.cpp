// How the whole-estimate operations grow with the estimate: 1 000, 5 000, 20 000 and
// 50 000 items of eight resource uses each (the shared benchmark estimate scaled, with the
// per-item texts a real estimate carries: a technical-conditions number and some own unit
// names), each
// operation timed cold and warm in one run (the engine's reads, writes, undo copies and
// calculation, the window's tree of rows and the summary table), with one read() plus a memcpy of the same
// container bytes as the anchor. The table printed at the end gives, per size, the time per
// item, the ratio of the reads to the anchor, and the time per item at each size over the
// time per item at 1 000 (1.0 is linear).
//
// Times are the thread's CPU time (page faults included); the rows "(sciana)" time the reads
// and the anchor by the wall clock, since a large read hands part of its work to other
// threads, whose time the thread's clock leaves out. Cold: the first run of an
// operation at that size, after the caches were flushed by writing 128 MB elsewhere (the
// memory it reads was last touched before that). Warm: the median of the next runs (7, or
// 3 from 20 000 items; the reads and the anchor by the wall clock 15 at every size). The anchor's file is in the page
// cache in both: a cold read from the disk measures the disk. The column "faults" is the
// page faults of a warm run (a first touch of memory, 20-60 us a page on these machines).
//
// "przywrocenie" (an undo restore) is the user's wait as the manager now has it: the copy
// read into a new estimate, the estimate it replaces handed to the freeing thread
// (WermatMgr_Zwalnianie.h). Before the ninth round it was the whole, with the replaced
// estimate freed on this thread; "przywrocenie (calosc)" measures that whole as before, and
// "zwolnienie" the free alone.
//
// "obiekty (podloga)" is the floor under the reads: the same number and sizes of objects as a
// read from memory builds (counted over one read at that size: the pool's blocks per size
// class, the general allocator's blocks that outlive the read), taken from the same
// allocators and each written whole once, as a constructor writes it, interleaved item by
// item as the read builds them, with nothing parsed and nothing linked; they are freed before
// the next run, untimed, as the reads' estimates are. "obiekty w bloku (podloga)" writes the
// same objects in the same order one after another into one block, without the allocators;
// "bajty (podloga)" writes their total of bytes at once (a memset): the price of the bytes
// alone. "pamiec swieza (podloga)" touches as many bytes of memory fresh from the system:
// what a first read of that size pays beyond its work (its cold run comes after a pause).
// "drzewo (podloga)" reads of every item the lines the window's tree reads and writes its
// row, without the tree's logic. The column "faults c" is the page faults of the cold run.
//
// "przeliczenie i sprawdzenie kopii (sciana)" is what the preparation of an undo restore does
// after its read: the whole calculation and the error check of the copy just read, by the wall
// clock (split over the kept threads); "(sciana, jeden watek)" the same in the same run with
// the threads held by the benchmark, so that it runs on one thread as before the split. At
// 50 000 items, three runs at a load of 7.8-9.0 (anchor read+memcpy (sciana) 9.6-10.1 ms):
// 116-170 ms split against 335-368 ms on one thread; with the run's prices taken in parts
// too, two runs at a load of 16 (anchor 9-16 ms): 161-200 against 290-388 ms.
//
// "poczatki grup" is the pass that finds where each group's record starts in the groups'
// list (stepping over the items by their counts and lengths, building nothing): what a read
// of the groups in parts pays before the parts can start. "poczatki za srodkami" is the same
// pass from the resources' list on (stepping over the resources and their price variants
// first): what a kept thread does while the calling thread reads the resources.
//
// "cwiartka (sciana)" reads a quarter of the estimate (the same estimate at a quarter of the
// items) on this thread alone; "cwiartki naraz (sciana)" reads it on every part of the kept
// threads at once, each part into an estimate of its own, and "cwiartki naraz, czesc" is the
// slowest part's own thread time: whether work split over the kept threads costs each of
// them what it costs one thread (from 5 000 items; the summary line gives both ratios).
// "cwiartki naraz, czekanie" is how long the slowest part (by the wall clock) stood ready
// to run without a processor: the share of the wall time that the machine's other work, not
// the read, took.
//
// Profiles and figures are in the notes at the end of this file.
#include "core/BufStream.h"
#include "core/Classes.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Grupy_Poczatki.h"
#include "engine/Wermat2_Kontener.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pula.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Tabela.h"
#include "engine/Wermat2_Watki.h"
#include "engine/WermatMgr.h"
#include "engine/WermatMgr_Zwalnianie.h"
#include "estimate/KosztWymiary.h"
#include "estimate/KosztorysMapa.h"
#include "estimate/KosztorysOknoProste.h"

#include "BenchEstimate.h"
#include "BenchPomiar.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <unistd.h>
#include <sys/mman.h>
#include <vector>

namespace {

// While set, the general allocator's live blocks by address and size, of every thread (a
// large read grows its lists on several): the floor counts what a read leaves behind. Off,
// the operators below cost one test each (the process's malloc is the estimate's allocator
// either way).
std::atomic<std::unordered_map<void*, std::size_t>*> gZyweBloki{nullptr};
std::mutex gZyweBlokiM;
thread_local bool tWMapie = false;  // the map's own nodes are not the read's

void* Przydziel(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    if (gZyweBloki.load(std::memory_order_relaxed) && !tWMapie) {
        std::lock_guard lock(gZyweBlokiM);
        // Looked at again under the lock: counting may have ended meanwhile.
        if (auto* zywe = gZyweBloki.load()) {
            tWMapie = true;
            (*zywe)[p] = n;
            tWMapie = false;
        }
    }
    return p;
}

void Zwolnij(void* p) noexcept {
    if (gZyweBloki.load(std::memory_order_relaxed) && !tWMapie) {
        std::lock_guard lock(gZyweBlokiM);
        if (auto* zywe = gZyweBloki.load()) {
            tWMapie = true;
            zywe->erase(p);
            tWMapie = false;
        }
    }
    std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return Przydziel(n); }
void* operator new[](std::size_t n) { return Przydziel(n); }
void operator delete(void* p) noexcept { Zwolnij(p); }
void operator delete(void* p, std::size_t) noexcept { Zwolnij(p); }
void operator delete[](void* p) noexcept { Zwolnij(p); }
void operator delete[](void* p, std::size_t) noexcept { Zwolnij(p); }

namespace {

using namespace lurax;

using lurax::bench::TPomiar;
using lurax::bench::ZimnyICieply;

// The counters of each operation carry its name.
void ZapamietajOperacje(benchmark::State& state, const std::string& nazwa, int pozycji, const TPomiar& p) {
    lurax::bench::Zapamietaj(state, nazwa, pozycji, p, nazwa + "_");
}

// The objects one run of `f` leaves built, in the order the floor makes them: for each of
// `pozycji` rounds, that round's share of every size (the pool's classes, then the general
// allocator's sizes), so the kinds interleave item by item as a read builds them.
struct TObiekty {
    struct TObiekt {
        std::uint32_t Rozmiar;
        bool ZPuli;
    };
    std::vector<TObiekt> Kolejnosc;
    std::size_t Bajtow = 0, ZPuli = 0;
    // Bytes of the pool's runs that `f` freed itself: dead in the runs until they go back.
    std::uint64_t MartweWBiegach = 0;

    // `f` returns what it built, freed only once its blocks are counted.
    template <typename F>
    static TObiekty Policz(F f, int pozycji) {
        std::unordered_map<void*, std::size_t> zywe;
        const pula::TLicznikiBlokow przed = pula::LicznikiWatku();
        // Counting stops also when `f` throws: the map is gone then.
        struct TLiczenie {
            explicit TLiczenie(std::unordered_map<void*, std::size_t>& z) {
                std::lock_guard lock(gZyweBlokiM);
                gZyweBloki.store(&z);
            }
            ~TLiczenie() {
                std::lock_guard lock(gZyweBlokiM);
                gZyweBloki.store(nullptr);
            }
            TLiczenie(const TLiczenie&) = delete;
            TLiczenie& operator=(const TLiczenie&) = delete;
        };
        auto zbudowane = [&] {
            TLiczenie liczenie(zywe);
            return f();
        }();
        const pula::TLicznikiBlokow& po = pula::LicznikiWatku();
        std::vector<std::pair<TObiekt, std::uint64_t>> ile;
        for (std::size_t k = 0; k < pula::kKlasRozmiaru; ++k) {
            const auto wziete = po.Wziete[k] - przed.Wziete[k], zwolnione = po.Zwolnione[k] - przed.Zwolnione[k];
            if (wziete > zwolnione)
                ile.push_back({{static_cast<std::uint32_t>((k + 1) * pula::kKrokKlasy), true}, wziete - zwolnione});
        }
        std::map<std::size_t, std::uint64_t> sterta;
        for (const auto& [blok, rozmiar] : zywe) ++sterta[rozmiar];
        for (const auto& [rozmiar, n] : sterta) ile.push_back({{static_cast<std::uint32_t>(rozmiar), false}, n});
        TObiekty o;
        o.MartweWBiegach = po.MartweWBiegach - przed.MartweWBiegach;
        for (std::uint64_t r = 0; r < static_cast<std::uint64_t>(pozycji); ++r)
            for (const auto& [obiekt, n] : ile)
                for (auto i = n * r / pozycji; i < n * (r + 1) / pozycji; ++i) o.Kolejnosc.push_back(obiekt);
        for (const auto& [obiekt, n] : ile) {
            o.Bajtow += obiekt.Rozmiar * n;
            if (obiekt.ZPuli) o.ZPuli += n;
        }
        zbudowane.reset();
        return o;
    }

    // Makes every object and writes it whole; `bloki` is reserved beforehand. In a build
    // scope, as the read makes them.
    void Zbuduj(std::vector<void*>& bloki) const {
        pula::TZakresBudowy budowa;
        for (const TObiekt& o : Kolejnosc) {
            void* p = o.ZPuli ? pula::Przydziel(o.Rozmiar) : ::operator new(o.Rozmiar);
            std::memset(p, 0, o.Rozmiar);
            bloki.push_back(p);
        }
        benchmark::ClobberMemory();
    }

    // The same objects written one after another into `blok` (of `Bajtow`): the floor
    // without the allocators.
    void Zapisz(char* blok) const {
        for (const TObiekt& o : Kolejnosc) {
            std::memset(blok, 0, o.Rozmiar);
            blok += o.Rozmiar;
        }
        benchmark::ClobberMemory();
    }

    void Zwolnij(std::vector<void*>& bloki) const {
        for (std::size_t i = 0; i < bloki.size(); ++i) {
            if (Kolejnosc[i].ZPuli) pula::Zwolnij(bloki[i], Kolejnosc[i].Rozmiar);
            else ::operator delete(bloki[i], Kolejnosc[i].Rozmiar);
        }
        bloki.clear();
    }
};

// The objects a read builds at each size, for the lines after the table.
std::map<int, TObiekty>& ObiektyOdczytu() {
    static std::map<int, TObiekty> o;
    return o;
}

std::string PlikTymczasowy(int pozycji) {
    return "/tmp/bench_skala_" + std::to_string(::getpid()) + "_" + std::to_string(pozycji) + ".lur";
}

// Items restored before the frees of "zwolnienie" at every size: 50 estimates of 1 000 items,
// one of 50 000.
constexpr int kPozycjiZwalnianych = 50000;

// "zwolnienie": the free of a restored estimate alone. Warm is the median of frees timed one by
// one, of estimates restored one after another until they make up `kPozycjiZwalnianych` items
// and freed from the last restored (the 50 000-item free meets its items from the last made
// too), so that an estimate of any size is freed with the memory in the state the free of
// the largest finds it: its lines out of the caches but for the last restored. One 1 000-item
// estimate freed right after its restore was freed from the caches (about 4 MB), and its
// median moved by half from run to run with what else the machine cached; the ratio per item
// against 50 000 followed it more than the free. Rounds of that many estimates until at
// least `zwolnien` are timed (three rounds at least). Cold: one estimate restored, the caches
// flushed, then freed.
TPomiar ZmierzZwolnienia(int pozycji, const std::function<std::unique_ptr<TWermat2>()>& przywroc, int zwolnien) {
    std::unique_ptr<TWermat2> jeden;
    TPomiar p = ZimnyICieply([&] { jeden.reset(); }, 0, [&] { jeden = przywroc(); });
    const int naRaz = std::max(1, kPozycjiZwalnianych / pozycji);
    const int rund = std::max(3, (zwolnien + naRaz - 1) / naRaz);
    std::vector<double> czasy;
    long bledy = 0;
    std::vector<std::unique_ptr<TWermat2>> kosztorysy;
    for (int r = 0; r < rund; ++r) {
        CzekajNaZwolnienia();
        for (int i = 0; i < naRaz; ++i) kosztorysy.push_back(przywroc());
        while (!kosztorysy.empty()) {
            const long b0 = lurax::bench::BledyStron();
            czasy.push_back(lurax::bench::Zmierz([&] { kosztorysy.pop_back(); }));
            bledy += lurax::bench::BledyStron() - b0;
        }
    }
    std::sort(czasy.begin(), czasy.end());
    p.Cieply = czasy[czasy.size() / 2];
    p.Bledy = static_cast<double>(bledy) / static_cast<double>(czasy.size());
    return p;
}

// The restore as the manager does it: the copy read into a new estimate, and an estimate of
// the same size (the one it replaces) handed to the freeing thread; the user waits for this.
// The free of the last run is waited for, untimed, before the next (an undo follows the last
// one seconds later, not at once). "przywrocenie (calosc)" is the whole as it was measured
// before: read, then free on this thread; "zwolnienie" the free alone (above);
// "zwolnienie (jedno)" the free right after the estimate's own restore, as "zwolnienie"
// measured it before: the median of 51 frees up to 5 000 items, of 11 above.
void ZmierzPrzywrocenie(benchmark::State& state, int pozycji, TWermat2& k, int cieplych) {
    TWermatKopia kopia(k, "x");
    auto przywroc = [&] {
        auto nowy = std::make_unique<TWermat2>("ABC12345");
        kopia.Dane.SetPosition(0);
        SerializacjaWermata().Wczytaj(*nowy, kopia.Dane);
        benchmark::DoNotOptimize(nowy->Grupy().GetCount());
        return nowy;
    };
    ZapamietajOperacje(state, "przywrocenie", pozycji,
                       ZimnyICieply([&] { ZwolnijWTle(przywroc()); }, cieplych, [] { CzekajNaZwolnienia(); }));
    ZapamietajOperacje(state, "przywrocenie (calosc)", pozycji,
                       ZimnyICieply([&] { przywroc().reset(); }, cieplych, [] { CzekajNaZwolnienia(); }));
    const int cieplychZwolnienia = pozycji <= 5000 ? 51 : 11;
    ZapamietajOperacje(state, "zwolnienie", pozycji, ZmierzZwolnienia(pozycji, przywroc, cieplychZwolnienia));
    std::unique_ptr<TWermat2> doZwolnienia;
    ZapamietajOperacje(
        state, "zwolnienie (jedno)", pozycji,
        ZimnyICieply([&] { doZwolnienia.reset(); }, cieplychZwolnienia, [&] { doZwolnienia = przywroc(); }));
}

// The floors under the reads: the objects a read from memory builds (counted over one read)
// made and written whole, the same written one after another into one block, and their bytes
// as one block.
void ZmierzPodlogi(benchmark::State& state, int pozycji, TPamiecKontenera& tresc, int cieplych) {
    const TObiekty& obiekty = ObiektyOdczytu()[pozycji] = TObiekty::Policz(
        [&] {
            auto przeczytany = std::make_unique<TWermat2>();
            tresc.SetPosition(0);
            przeczytany->WczytajStrumien(tresc);
            return przeczytany;
        },
        pozycji);
    std::vector<void*> bloki;
    bloki.reserve(obiekty.Kolejnosc.size());
    ZapamietajOperacje(state, "obiekty (podloga)", pozycji,
                       ZimnyICieply([&] { obiekty.Zbuduj(bloki); }, cieplych, [&] { obiekty.Zwolnij(bloki); }));
    obiekty.Zwolnij(bloki);
    std::vector<char> blok(obiekty.Bajtow, 1);
    ZapamietajOperacje(state, "obiekty w bloku (podloga)", pozycji,
                       ZimnyICieply([&] { obiekty.Zapisz(blok.data()); }, cieplych));
    ZapamietajOperacje(state, "bajty (podloga)", pozycji,
                       ZimnyICieply(
                           [&] {
                               std::memset(blok.data(), 0, blok.size());
                               benchmark::DoNotOptimize(blok.data());
                           },
                           cieplych));
}

// The items in the order the window's tree walks them (groups, their items, sub-items after
// their item, subgroups after the group's items).
void ZbierzPozycje(TPozycje& pozycje, std::vector<TPozycja*>& wynik) {
    for (int i = 1; i <= pozycje.GetCount(); ++i) {
        TPozycja* p = pozycje.GetItem(i);
        wynik.push_back(p);
        ZbierzPozycje(p->PozycjeScal(), wynik);
    }
}

void ZbierzPozycje(TGrupyRO& grupy, std::vector<TPozycja*>& wynik) {
    for (int i = 1; i <= grupy.GetCount(); ++i) {
        TGrupa& g = *grupy.Grupa(i);
        ZbierzPozycje(g.Pozycje(), wynik);
        ZbierzPozycje(g.getPodGrupy(0), wynik);
    }
}

// The tree's floor: of every item, the two lines the tree reads (the flags that close the
// object's header, the sub-item list), asked for as many items ahead as the tree asks, and a
// row with its height written per item, without the tree's logic: what the memory alone
// costs at each size.
struct TPodlogaDrzewa {
    static constexpr std::size_t kNaprzod = 16;
    std::vector<TPozycja*> Pozycje;
    std::vector<TWierszMapy> Wiersze;
    std::vector<int> Wysokosci;

    static void Zapowiedz(const TPozycja* p) {
        __builtin_prefetch(reinterpret_cast<const char*>(p) + sizeof(TWermatObj) - 1);
        p->PozycjeScal().ZapowiedzSiebie();
    }

    void Buduj() {
        Wiersze.clear();
        Wysokosci.clear();
        const std::size_t n = Pozycje.size();
        for (std::size_t i = 0; i < std::min(kNaprzod, n); ++i) Zapowiedz(Pozycje[i]);
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kNaprzod < n) Zapowiedz(Pozycje[i + kNaprzod]);
            TPozycja* p = Pozycje[i];
            const auto tag = static_cast<std::uint16_t>(p->getFlaga(0) + 2 * p->PozycjeScal().GetCount());
            Wiersze.push_back({p, tag, rwPozycja});
            Wysokosci.push_back(tag + 20);
        }
        benchmark::DoNotOptimize(Wiersze.data());
        benchmark::DoNotOptimize(Wysokosci.data());
    }
};

// Memory fresh from the system, as the pool takes it (2 MB chunks asked for in huge pages),
// as many bytes as the read builds, each page touched once and the whole given back after
// the run: what a first build of that size pays beyond its work. The warm runs take pages
// the run before gave back; the cold one comes after a pause of a few seconds, as a first
// read comes long after whatever the system's free pages last held. (On a virtual machine
// whose host takes back the pages its guest leaves free, that is a fault on the host too.)
void ZmierzSwiezaPamiec(benchmark::State& state, int pozycji, std::size_t bajtow, int cieplych) {
    constexpr std::size_t kKawal = 2u << 20;
    const std::size_t dlugosc = (bajtow + kKawal - 1) / kKawal * kKawal;
    bool pierwszy = true;
    auto pauza = [&] {
        if (std::exchange(pierwszy, false)) ::sleep(3);
    };
    ZapamietajOperacje(state, "pamiec swieza (podloga)", pozycji,
                       ZimnyICieply(
                           [&] {
                               void* m =
                                   ::mmap(nullptr, dlugosc, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                               if (m == MAP_FAILED) throw std::bad_alloc();
                               ::madvise(m, dlugosc, MADV_HUGEPAGE);
                               for (std::size_t i = 0; i < dlugosc; i += 4096) static_cast<char*>(m)[i] = 1;
                               benchmark::ClobberMemory();
                               ::munmap(m, dlugosc);
                           },
                           cieplych, pauza));
}

// The window's tree: the map of the grid's rows over the opened estimate, every group and
// item with its resource rows, as a rebuild after a change builds it; and its floor.
void ZmierzDrzewo(benchmark::State& state, int pozycji, TWermat2& otwarty, int cieplych) {
    TKosztorysOknoProste okno(&otwarty);
    TKosztWymiary wymiary(okno);
    wymiary.Zmierz();
    wymiary.UstawUklad(true);
    TMapaWierszy mapa(okno, wymiary);
    ZapamietajOperacje(state, "drzewo", pozycji,
                       ZimnyICieply(
                           [&] {
                               mapa.Buduj(nullptr, rwNull);
                               benchmark::DoNotOptimize(mapa.Ilosc());
                           },
                           cieplych));
    state.counters["wiersze"] = mapa.Ilosc();
    TPodlogaDrzewa podloga;
    ZbierzPozycje(otwarty.getGrupyGlowne(), podloga.Pozycje);
    podloga.Wiersze.reserve(podloga.Pozycje.size());
    podloga.Wysokosci.reserve(podloga.Pozycje.size());
    ZapamietajOperacje(state, "drzewo (podloga)", pozycji, ZimnyICieply([&] { podloga.Buduj(); }, cieplych));
}

// The calculation and the check of a copy just read, as the preparation of an undo restore
// does them, by the wall clock: split over the kept threads, and with the threads held by
// this benchmark, so that the estimate's work runs on one thread as it did before it was
// split (the comparison in the same run). The read before each run is not timed.
// Whether reading on the kept threads costs each of them what it costs one thread alone: a
// quarter of the estimate (the same estimate at a quarter of the items) read by this thread
// alone, then read on every part of `watki::Rozloz` at once, each part into an estimate of
// its own (its own pool runs, lists and counters: nothing written in common). By the wall
// clock, and each part's own thread time (the slowest part's, median over the runs): wall
// time over thread time is the time the parts waited for a processor; the parts' thread time
// over the one-thread read is what they cost each other (memory, caches, the allocators).
void ZmierzCwiartki(benchmark::State& state, int pozycji, int cieplych) {
    if (pozycji < 4000) return;
    TPamiecKontenera cwiartka;
    lurax::bench::KosztorysPozycji(pozycji / 4)->ZapiszStrumien(cwiartka);
    const int czesci = std::min(4, watki::Rownolegle());
    std::vector<std::unique_ptr<TWermat2>> kopie(static_cast<std::size_t>(czesci));
    const auto czytaj = [&cwiartka](std::unique_ptr<TWermat2>& k) {
        TPamiecKontenera tresc;
        tresc.WriteBuffer(cwiartka.Memory(), cwiartka.Size());
        tresc.SetPosition(0);
        k = std::make_unique<TWermat2>();
        k->WczytajStrumien(tresc);
    };
    const auto zwolnij = [&] {
        for (auto& k : kopie) k.reset();
    };
    // With the kept threads held, as each part below reads: a quarter of a large estimate
    // would otherwise be read in parts itself.
    ZapamietajOperacje(state, "cwiartka (sciana)", pozycji,
                       ZimnyICieply([&] { watki::Rozloz(1, [&](int) { czytaj(kopie[0]); }); }, cieplych, zwolnij,
                                    lurax::bench::TZegar::Sciana));
    std::vector<double> czasyCzesci, czekania;
    const auto naraz = [&] {
        std::vector<double> czas(static_cast<std::size_t>(czesci)), sciana(czas.size()), czekanie(czas.size());
        const auto czesc = [&](int i) {
            const auto n = static_cast<std::size_t>(i);
            const double t0 = lurax::bench::CzasWatku(), s0 = lurax::bench::CzasSciany();
            const double k0 = lurax::bench::CzekanieNaProcesor();
            czytaj(kopie[n]);
            czas[n] = lurax::bench::CzasWatku() - t0;
            sciana[n] = lurax::bench::CzasSciany() - s0;
            czekanie[n] = lurax::bench::CzekanieNaProcesor() - k0;
        };
        // Threads taken elsewhere: the parts one after another (the figures then say so).
        if (!watki::Rozloz(czesci, czesc))
            for (int i = 0; i < czesci; ++i) czesc(i);
        czasyCzesci.push_back(*std::max_element(czas.begin(), czas.end()));
        czekania.push_back(
            czekanie[static_cast<std::size_t>(std::max_element(sciana.begin(), sciana.end()) - sciana.begin())]);
    };
    TPomiar sciana = ZimnyICieply(naraz, cieplych, zwolnij, lurax::bench::TZegar::Sciana);
    ZapamietajOperacje(state, "cwiartki naraz (sciana)", pozycji, sciana);
    TPomiar watek = sciana;
    watek.Zimny = czasyCzesci.front();
    std::sort(czasyCzesci.begin() + 1, czasyCzesci.end());
    watek.Cieply = czasyCzesci.size() > 1 ? czasyCzesci[1 + (czasyCzesci.size() - 1) / 2] : watek.Zimny;
    ZapamietajOperacje(state, "cwiartki naraz, czesc", pozycji, watek);
    TPomiar kolejka = sciana;
    kolejka.Zimny = czekania.front();
    std::sort(czekania.begin() + 1, czekania.end());
    kolejka.Cieply = czekania.size() > 1 ? czekania[1 + (czekania.size() - 1) / 2] : kolejka.Zimny;
    ZapamietajOperacje(state, "cwiartki naraz, czekanie", pozycji, kolejka);
    zwolnij();
}

// The pass that finds where each group's record starts, over the groups' list as a read
// from memory meets it.
void ZmierzPoczatkiGrup(benchmark::State& state, int pozycji, const TWermat2& k, int cieplych) {
    TPamiecKontenera lista;
    k.Grupy().Zapisz(lista);
    const std::size_t pierwsza =
        1 + static_cast<std::uint8_t>(lista.Memory()[0]) + (StrumienZFlagami(lista) ? 1 : 0) + 4;
    const std::span<const char> rekordy(lista.Memory() + pierwsza, static_cast<std::size_t>(lista.Size()) - pierwsza);
    const int grup = k.Grupy().GetCount();
    ZapamietajOperacje(state, "poczatki grup", pozycji,
                       ZimnyICieply(
                           [&] {
                               const auto p = PoczatkiGrup(rekordy, grup, kWersjaKontenera, StrumienZFlagami(lista));
                               if (!p) state.SkipWithError("poczatki grup");
                               benchmark::DoNotOptimize(p);
                           },
                           cieplych));
}

// The same from the resources' list on: what a kept thread does beside the resources' read.
void ZmierzPoczatkiZaSrodkami(benchmark::State& state, int pozycji, const TWermat2& k, int cieplych) {
    TPamiecKontenera listy;
    k.Srodki().Zapisz(listy);
    k.Grupy().Zapisz(listy);
    const std::span<const char> bajty(listy.Memory(), static_cast<std::size_t>(listy.Size()));
    ZapamietajOperacje(state, "poczatki za srodkami", pozycji,
                       ZimnyICieply(
                           [&] {
                               const auto p = PoczatkiGrupZaSrodkami(bajty, kWersjaKontenera, StrumienZFlagami(listy));
                               if (!p) state.SkipWithError("poczatki za srodkami");
                               benchmark::DoNotOptimize(p);
                           },
                           cieplych));
}

// The per-item texts a real estimate carries beside its records: a technical-conditions
// number on every item (block 307) and an own unit name on every fourth (309), which a read
// sets item by item after the groups.
void DodajTeksty(const std::vector<TPozycja*>& pozycje) {
    char numer[32];
    for (std::size_t i = 0; i < pozycje.size(); ++i) {
        std::snprintf(numer, sizeof numer, "ST-%02zu.%02zu.%02zu", i % 7, i / 7 % 13, i % 31);
        pozycje[i]->setNumSpec(numer);
        if (i % 4 == 0) pozycje[i]->setNazwaJM("m2 powierzchni");
    }
}

void ZmierzPrzeliczenieKopii(benchmark::State& state, int pozycji, TPamiecKontenera& tresc, int cieplych) {
    std::unique_ptr<TWermat2> kopia;
    const auto wczytaj = [&] {
        kopia.reset();
        kopia = std::make_unique<TWermat2>();
        tresc.SetPosition(0);
        kopia->WczytajStrumien(tresc);
    };
    const auto policz = [&] {
        kopia->Przelicz();
        benchmark::DoNotOptimize(kopia->getPoziomBledow());
    };
    ZapamietajOperacje(state, "przeliczenie i sprawdzenie kopii (sciana)", pozycji,
                       ZimnyICieply(policz, cieplych, wczytaj, lurax::bench::TZegar::Sciana));
    ZapamietajOperacje(state, "przeliczenie i sprawdzenie kopii (sciana, jeden watek)", pozycji,
                       ZimnyICieply([&] { watki::Rozloz(1, [&](int) { policz(); }); }, cieplych, wczytaj,
                                    lurax::bench::TZegar::Sciana));
    kopia.reset();
}

// Warm runs of the reads and their anchor by the wall clock, at every size.
constexpr int kCieplychSciany = 15;

void BM_Skala(benchmark::State& state) {
    const int pozycji = static_cast<int>(state.range(0));
    const int cieplych = pozycji >= 20000 ? 3 : 7;
    std::vector<TPozycja*> lista;
    auto k = lurax::bench::KosztorysPozycji(pozycji, &lista);
    DodajTeksty(lista);
    k->Przelicz();
    TPamiecKontenera tresc;
    k->ZapiszStrumien(tresc);
    // The estimate as the program holds it after opening it (or restoring an undo copy): its
    // objects in reading order. The one built above has every group's items interleaved
    // with all the others' (item i in group i mod groups), as no file leaves them.
    TWermat2 otwarty("ABC12345");
    tresc.SetPosition(0);
    otwarty.WczytajStrumien(tresc);
    const std::string plik = PlikTymczasowy(pozycji);
    k->ZapiszDoPliku(plik);
    const auto rozmiar = static_cast<std::size_t>(tresc.Size());

    for (auto _ : state) {
        // The anchor: the file's bytes with one read(), then copied once.
        std::vector<char> a(rozmiar), b(rozmiar);
        const auto kotwica = [&] {
            const int fd = ::open(plik.c_str(), O_RDONLY);
            const ssize_t n = ::read(fd, a.data(), a.size());
            ::close(fd);
            std::memcpy(b.data(), a.data(), static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
            benchmark::DoNotOptimize(b.data());
        };
        ZapamietajOperacje(state, "read+memcpy", pozycji, ZimnyICieply(kotwica, cieplych));

        // The reads alone: the estimate read is freed before the next run, untimed (its free
        // is "zwolnienie" below). A large read links its uses on several threads: the rows
        // "(sciana)" time the same reads and the anchor by the wall clock.
        std::unique_ptr<TWermat2> przeczytany;
        auto zwolnij = [&] { przeczytany.reset(); };
        const auto zPamieci = [&] {
            przeczytany = std::make_unique<TWermat2>();
            tresc.SetPosition(0);
            przeczytany->WczytajStrumien(tresc);
            benchmark::DoNotOptimize(przeczytany->Grupy().GetCount());
        };
        const auto zPliku = [&] {
            przeczytany = std::make_unique<TWermat2>();
            przeczytany->WczytajZPliku(plik, true);
            benchmark::DoNotOptimize(przeczytany->Grupy().GetCount());
        };
        ZapamietajOperacje(state, "odczyt z pamieci", pozycji, ZimnyICieply(zPamieci, cieplych, zwolnij));
        ZapamietajOperacje(state, "odczyt z pliku", pozycji, ZimnyICieply(zPliku, cieplych, zwolnij));
        // By the wall clock a read swings with the machine's other work by 1.5-2x from run to
        // run: the median of more runs than the other rows take.
        ZapamietajOperacje(state, "read+memcpy (sciana)", pozycji,
                           ZimnyICieply(
                               kotwica, kCieplychSciany, [] {}, lurax::bench::TZegar::Sciana));
        ZapamietajOperacje(state, "odczyt z pamieci (sciana)", pozycji,
                           ZimnyICieply(zPamieci, kCieplychSciany, zwolnij, lurax::bench::TZegar::Sciana));
        ZapamietajOperacje(state, "odczyt z pliku (sciana)", pozycji,
                           ZimnyICieply(zPliku, kCieplychSciany, zwolnij, lurax::bench::TZegar::Sciana));
        zwolnij();
        ZmierzCwiartki(state, pozycji, cieplych);
        ZmierzPoczatkiGrup(state, pozycji, otwarty, cieplych);
        ZmierzPoczatkiZaSrodkami(state, pozycji, otwarty, cieplych);

        ZmierzPodlogi(state, pozycji, tresc, cieplych);
        ZmierzSwiezaPamiec(state, pozycji, ObiektyOdczytu()[pozycji].Bajtow, cieplych);

        // Writes and undo copies of both estimates: the opened one, and the built one whose
        // objects lie in an order unlike the writing order (the case of an estimate edited
        // at random for long, before its first undo restore).
        for (auto [kosztorys, przyrostek] : {std::pair{&otwarty, ""}, std::pair{k.get(), " (zbud.)"}}) {
            ZapamietajOperacje(state, std::string("zapis do pamieci") + przyrostek, pozycji,
                               ZimnyICieply(
                                   [&] {
                                       TPamiecKontenera m;
                                       kosztorys->ZapiszStrumien(m);
                                       benchmark::DoNotOptimize(m.Memory());
                                   },
                                   cieplych));

            // An undo copy as the manager takes it: the last copy's size reserved.
            const std::int64_t rezerwa = TWermatKopia(*kosztorys, "x").Dane.Size();
            ZapamietajOperacje(state, std::string("kopia cofania") + przyrostek, pozycji,
                               ZimnyICieply(
                                   [&] {
                                       TWermatKopia kopia(*kosztorys, "Modyfikacja ", rezerwa);
                                       benchmark::DoNotOptimize(kopia.Dane.Memory());
                                   },
                                   cieplych));
        }

        ZmierzPrzywrocenie(state, pozycji, *k, cieplych);

        // The full recalculation of both estimates: the opened one walks its objects in
        // about the order they lie in memory, the built one meets each group's items 2 000
        // apart.
        for (auto [kosztorys, przyrostek] : {std::pair{&otwarty, ""}, std::pair{k.get(), " (zbud.)"}})
            ZapamietajOperacje(state, std::string("przeliczenie") + przyrostek, pozycji,
                               ZimnyICieply([&] { kosztorys->Przelicz(); }, cieplych,
                                            [&] {
                                                for (int i = 1; i <= kosztorys->Grupy().GetCount(); ++i)
                                                    kosztorys->Grupy().Grupa(i)->KasujPoliczone(false);
                                                kosztorys->fPoliczony = false;
                                            }));

        ZmierzPrzeliczenieKopii(state, pozycji, tresc, cieplych);
        ZmierzDrzewo(state, pozycji, otwarty, cieplych);

        TWermatTabela tabela;
        ZapamietajOperacje(state, "tabela", pozycji,
                           ZimnyICieply(
                               [&] {
                                   tabela.Buduj(*k);
                                   benchmark::DoNotOptimize(tabela.GetCountDrzewa());
                               },
                               cieplych));

        int n = 0;
        ZapamietajOperacje(state, "zmiana pozycji", pozycji,
                           ZimnyICieply([&] { k->Przelicz(); }, 25,
                                        [&] {
                                            ++n;
                                            lista[static_cast<std::size_t>((n * 977) % pozycji)]->UstawIlosc(
                                                "020", true, 1 + (n + 1) % 13);
                                        }));
    }
    state.counters["bajty"] = static_cast<double>(rozmiar);
    std::remove(plik.c_str());
}
BENCHMARK(BM_Skala)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Per item against the smallest size; "-" where that size measured nothing (a row of waits,
// which a quiet run may not have had).
std::string Liniowo(double naPozycje, double pierwszyNaPozycje) {
    if (!(pierwszyNaPozycje > 0)) return "-";
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", naPozycje / pierwszyNaPozycje);
    return b;
}

void Tabela() {
    auto& wyniki = lurax::bench::Wyniki();
    const auto& kotwica = wyniki["read+memcpy"];
    std::printf("\n%-24s %7s %10s %10s %10s %10s %9s %9s %9s %9s %9s %9s\n", "operation", "items", "cold ms", "warm ms",
                "cold us/it", "warm us/it", "xanchor c", "xanchor w", "lin cold", "lin warm", "faults c", "faults w");
    for (const auto& [nazwa, wiersze] : wyniki) {
        const auto pierwszy = wiersze.begin();
        for (const auto& [n, p] : wiersze) {
            const TPomiar& a = kotwica.at(n);
            const double zimnyNa = p.Zimny / n * 1000, cieplyNa = p.Cieply / n * 1000;
            const std::string lz = Liniowo(zimnyNa, pierwszy->second.Zimny / pierwszy->first * 1000);
            const std::string lc = Liniowo(cieplyNa, pierwszy->second.Cieply / pierwszy->first * 1000);
            std::printf("%-24s %7d %10.3f %10.3f %10.4f %10.4f %9.2f %9.2f %9s %9s %9.0f %9.0f\n", nazwa.c_str(), n,
                        p.Zimny, p.Cieply, zimnyNa, cieplyNa, p.Zimny / a.Zimny, p.Cieply / a.Cieply, lz.c_str(),
                        lc.c_str(), p.BledyZimne, p.Bledy);
        }
    }
    // What the floor makes, and its share of the read. Cold, against the read from a file:
    // the floor and that read reuse memory the reads before them had, while the cold read
    // from memory is the first at its size and pays the system's zeroing of fresh pages.
    const auto& pamiec = wyniki["odczyt z pamieci"];
    const auto& plik = wyniki["odczyt z pliku"];
    const auto& podloga = wyniki["obiekty (podloga)"];
    for (const auto& [n, o] : ObiektyOdczytu())
        if (pamiec.count(n) && plik.count(n) && podloga.count(n))
            std::printf(
                "read of %d items: %zu objects (%zu from the pool), %.1f MB, %.2f MB of it freed during the "
                "read; the floor is %.0f %% of the read from memory warm, %.0f %% of the read from a file cold\n",
                n, o.Kolejnosc.size(), o.ZPuli, static_cast<double>(o.Bajtow) / (1 << 20),
                static_cast<double>(o.MartweWBiegach) / (1 << 20), 100 * podloga.at(n).Cieply / pamiec.at(n).Cieply,
                100 * podloga.at(n).Zimny / plik.at(n).Zimny);
    // The reads by the wall clock against the anchor by the same clock.
    if (auto k = wyniki.find("read+memcpy (sciana)"); k != wyniki.end())
        for (const char* nazwa : {"odczyt z pamieci (sciana)", "odczyt z pliku (sciana)"})
            if (auto it = wyniki.find(nazwa); it != wyniki.end())
                for (const auto& [n, p] : it->second)
                    if (k->second.count(n))
                        std::printf("%s, %d items: %.3f ms warm = %.2fx the anchor's %.3f ms, cold %.2fx\n", nazwa, n,
                                    p.Cieply, p.Cieply / k->second.at(n).Cieply, k->second.at(n).Cieply,
                                    p.Zimny / k->second.at(n).Zimny);
    // The quarters read on the kept threads at once against one quarter read alone.
    if (auto jedna = wyniki.find("cwiartka (sciana)"); jedna != wyniki.end())
        for (const auto& [n, p] : wyniki["cwiartki naraz (sciana)"])
            if (jedna->second.count(n) && wyniki["cwiartki naraz, czesc"].count(n)) {
                const double sama = jedna->second.at(n).Cieply, czesc = wyniki["cwiartki naraz, czesc"].at(n).Cieply;
                const auto& kolejka = wyniki["cwiartki naraz, czekanie"];
                std::printf(
                    "quarters of %d items on %d threads at once: %.3f ms wall = %.2fx one quarter alone (%.3f "
                    "ms); the slowest part's thread time %.3f ms = %.2fx; waited for a processor %.3f ms\n",
                    n, std::min(4, watki::Rownolegle()), p.Cieply, p.Cieply / sama, sama, czesc, czesc / sama,
                    kolejka.count(n) ? kolejka.at(n).Cieply : 0.0);
            }
    // Per use: eight uses per item; the opened estimate, then the built one.
    for (auto [nazwa, opis] : {std::pair{"przeliczenie", ""}, std::pair{"przeliczenie (zbud.)", " (built)"}})
        if (auto it = wyniki.find(nazwa); it != wyniki.end())
            for (const auto& [n, p] : it->second)
                std::printf("full recalculation%s, %d items: %.3f us per use warm, %.3f cold\n", opis, n,
                            p.Cieply * 1000 / (n * lurax::bench::kUzyc), p.Zimny * 1000 / (n * lurax::bench::kUzyc));
}

}  // namespace

int main(int argc, char** argv) { return lurax::bench::UruchomZTabela(argc, argv, Tabela); }

// Notes
// -----
// Measured on a machine shared with six other builds (load average 27-38 on 8 cores), so
// the CPU times below spread by up to half from run to run even for unchanged code (the full
// recalculation, untouched here, moved 0.28 -> 0.47 us per use between two runs); the
// instruction counts (callgrind, 1 000 items) are the reliable measure.
//
// Reading a file: the estimate is now read with one read() into memory and parsed there
// (before, a 1 KB buffered stream; the manager's own file read used an unbuffered stream,
// a system call per value). Instructions of a whole file read 112.9 M -> 68.3 M (the
// buffered stream's Read was a fifth of them). CPU time, warm, before -> after:
// 1 000 items 13.5 -> 1.9 ms, 5 000 items 73 -> 13 ms, 20 000 items 438 -> 93 ms; at 50 000
// 1 223 -> 1 640 ms in one run and 1 478 -> 1 382 ms cold, inside the noise. A file read now
// costs what a read from memory costs.
//
// Undo copies: the reserve is no longer zero-filled (SetSize on fresh pages, twice); the
// memory stream grows by half again without clearing what is about to be written.
// Instructions of a copy 113.7 M -> 100.2 M (memset was 13% and is gone).
//
// What is left, and why the figures stay far from the targets (perf, 50 000 items):
// - The anchor is 6-8 ms warm for 33 MB; the container read from memory is 600-950 ms
//   (80-160x). Its time is the object model's: about fifteen heap objects per item built,
//   linked and later freed one by one, each the first touch of fresh memory (page faults
//   are a tenth of the samples: a fresh page costs about 20 us here) and a cache miss.
//   Time per item grows 4-10x from 1 000 to 50 000 items because the working set leaves
//   the caches; instructions per item stay flat. Reaching 3x needs the estimate to own its
//   objects in blocks that it frees whole, which was not begun here.
// - A write into memory without a reserve still pays its growth: each doubling is a fresh
//   mapping whose pages are faulted in by the copy. The manager's paths reserve the last
//   size (undo copies, saves and autosaves through one kept buffer, file and store saves
//   from the size last read or written).
// - Recalculation: 0.4-0.7 us per use at every size (target 0.25); change-one-item grows
//   from 0.02 ms to 0.1-0.13 ms at 50 000 items: every calculation walks all resources
//   (LiczMatInw) and clears every variant (SumujSrodki), unchanged here.
// - Building this benchmark's estimate spends most of its time in TSrodki::Szukaj: every
//   labour resource has an empty symbol, so all of them share one key of the resource
//   index and each look-up compares names along it (the same fault as the exchange files'
//   look-up by kind and symbol).
//
// Later round (same shared machine, load 16-22; one run each, before on the tree before the
// per-estimate counters, after with them; the engine's per-item work is unchanged, so the
// differences are the machine's): at 50 000 items, warm ms before -> after: undo copy 841
// -> 643, restore 1 084 -> 839, read from memory 1 205 -> 666, write to memory 1 609 ->
// 1 034, full recalculation 0.71 -> 0.48 us per use; one item changed 0.045 -> 0.039 ms.
// Per item, warm, 50 000 over 1 000 stays 10-18 for the reads, writes and undo copies:
// the 1 000-item estimate (0.8 MB) lives in the caches, the 50 000-item one (40 MB of
// objects) does not; instructions per item stay flat. Not begun here: the estimate owning
// its objects in blocks, and the per-use numbers in one array for the recalculation.
//
// Fifth round (load 20-26 on 8 cores; runs of unchanged code spread up to twice, the full
// recalculation, untouched, read 0.36-0.72 us per use at 50 000 items in three runs, so
// ranges are given). Profile at 50 000 items before (perf, page-fault samples): a warm read
// faulted in about 12 000 fresh pages (48 MB) every time: the item lists' arrays of the
// resources and variants, the read's buffer of waiting uses, the texts, all from the
// general allocator, which returns freed memory to the system between reads; a fresh 4 KB
// page costs about 20 us here, a third of the read. The undo copy and the write spent half
// their time in first touches of the buffer (and the write without a reserve in copying it
// at each growth, memcpy a third). What grows beyond that is cache misses: the objects of
// 50 000 items do not fit the caches, those of 1 000 do.
// Changes: the allocator is asked for 2 MB pages (one fault per 2 MB, and fewer TLB
// misses); a memory stream's buffer that grows past 4 MB is mapped and grows by remapping
// instead of copying. Warm ms at 50 000 items, before -> after (ranges over runs):
// undo copy 681 -> 152-295, restore 629 -> 120-240, read from memory 684 -> 122-270,
// read from a file 1 126 -> 132-315, write to memory 1 266 -> 348-380 (553 with large
// pages alone). Per item, warm, 50 000 over 1 000: 10.9-27 before, 2.0-6.5 after (the
// 1 000-item figures themselves moved by half between runs). Cold at 50 000: undo copy 777
// -> 187-357, restore 794 -> 131-561, write 1 140 -> 429-616.
// Not reached: undo copy and restore at 50 000 within 60/80 ms and 1.3x of linear (both are
// 3-5 us per item against 1.2-1.7 at 1 000: the walk over scattered objects, now mostly
// cache misses), and 0.25 us per use for the recalculation (unchanged, 0.33-0.72). Both need
// the estimate to own its objects in blocks laid out in reading order, and the per-use
// numbers in one array; not begun here.
//
// Sixth round. Profile first, 1 000 against 5 000 and 20 000 items (the processor's own
// counters are not open on these machines, so callgrind): instructions per item and run,
// 5 000 over 1 000 items, are flat for every operation (write 0.94, read 1.00, undo copy
// 0.98, file read 1.00, freeing the estimate 1.00): no walk grows faster than the estimate.
// Last-level misses per item and run (callgrind's cache simulation, 8 MB, built estimate),
// 1 000 -> 20 000 items: write 11.5 -> 172, undo copy 5.2 -> 90, read 2.3 -> 46, freeing the
// estimate 1.9 -> 47. So the growth is memory: the 1 000-item estimate lives in the caches.
// Page faults (the column "faults": per warm run) were the other half. A first touch costs
// 20-60 us per 4 KB page here (40 MB touched: 255-715 ms in 4 KB pages, 8 ms in 2 MB pages);
// the write without a reserve faulted 3 525 pages at 50 000 items (its buffer was mapped on
// 4 KB bounds, so the system could not back it by large pages), every undo copy faulted its
// 40 MB reserve in afresh (the allocator gives freed memory of that size back at once), and
// a read faulted up to 450 pages of the allocator's decommitted memory.
// Changes: a large stream's mapping is placed and grown on 2 MB bounds (moved by remapping
// into an aligned range), a freed mapping is kept for the next large stream (two at most),
// a reserve of 4 MB or more is mapped too, and the allocator gives freed memory back after a
// second instead of tens of milliseconds. Faults per warm run at 50 000 items are now 0-8 for
// every operation (write 3 525 -> 0, undo copy 20 large pages -> 0, reads up to 450 -> 7).
// The writes and undo copies are timed on the estimate as opened as well as on the built
// one: this benchmark builds item i into group i mod groups, so a group's items lie 2 000
// items apart and the write, which follows the groups, misses on every item; an opened (or
// once restored) estimate has its objects in reading order, as the pool hands them out.
// Warm ms at 50 000 items, before -> after (two runs after, load 15-19 on 8 cores):
// undo copy 253 -> 110-112 (opened), 190 (built); restore 191 -> 140-163; read from memory
// 232 -> 137-207; from a file 211 -> 153-219; write to memory 504 -> 103-117 (opened),
// 170 (built). Per item, 50 000 over 1 000, warm: undo copy 1.0-2.3 (opened), restore
// 1.2-1.8, reads 1.4-1.9, write 1.0-1.9; against 5 000 items (already past the second-level
// cache) 0.8-1.2. The 1 000-item warm figures alone moved 0.9-2.2 ms between runs, which is
// most of the spread of those ratios.
// Not reached: undo copy and restore at 50 000 within 60/80 ms, and 1.3x of linear against
// 1 000 items in every run. What is left is the misses counted above, mostly compulsory:
// 50 000 items are about 40 MB of objects, each line of which a write, a read or a free must
// bring in once, while the 1 000 items' 0.8 MB never leave the caches. An arena per
// estimate would not change that layout for an opened estimate (the pool already lays each
// kind's objects out in reading order); for the built one the order is that of the items,
// which no allocation order fixes short of moving the objects (a restore does).
//
// Sixth round, the recalculation only (see bench_calculation: the value records' fields
// and digit limits in constant tables, 18 % fewer instructions, every amount the same to
// the bit). Full recalculation, us per use warm / cold, two runs of each build at a load
// of 10-13 on 8 cores (runs of one build still spread by half):
//                 before                     after
//   1 000 items   0.36-0.55 / 0.44-0.64      0.22-0.37 / 0.34-0.45
//   5 000 items   0.42-0.62 / 0.42-0.63      0.48-0.54 / 0.54-0.58
//   20 000 items  0.43-0.69 / 0.44-0.84      0.36-0.39 / 0.39-0.48
//   50 000 items  0.58-0.86 / 0.74-0.86      0.42-0.58 / 0.42-0.71
// One item changed at 50 000 items: before 0.036-0.038 ms warm, 0.11-0.12 cold; after
// 0.028-0.033 warm, 0.07-0.08 cold. The 0.25 us target is not reached (see
// bench_calculation for what is left).
//
// Seventh round: the window's tree of rows (the grid's row map over the opened estimate:
// groups and items, about 1 040 rows per 1 000 items) and the summary table (the built
// estimate, one group per 25 items) timed beside the rest. One run, load 20-22 on 8 cores,
// warm us per item at 1 000 / 5 000 / 20 000 / 50 000 items: tree 0.020 / 0.071 / 0.101 /
// 0.076, table 0.016 / 0.027 / 0.048 / 0.041; 50 000 over 1 000: tree 3.7 warm, 4.0 cold,
// table 2.6 warm, 3.4 cold. Both are flat from 5 000 items on (a walk that grows with the
// estimate would show 10x between 5 000 and 50 000); the step is between 1 000 items, whose
// rows and groups (tens of KB) stay in the first-level caches across the warm runs, and
// 5 000. Both take 2-4 ms at 50 000 items, under a frame.
// Instructions (callgrind, the tree's and the table's builds alone, eight runs each): tree 289
// per item and run at 1 000 items, 289 at 5 000; table 154 per group at 1 000 items, 138 at
// 5 000. The work is linear; what grows past 1 000 items is the wait for memory.
//
// Eighth round, the undo copy and the write. Profile at 50 000 items (perf, the opened
// estimate's copy with the reserve; callgrind at 5 000 items for instructions): of a copy's
// time, the writer's look-ahead (TPozSrodki::Zapowiedz) was a fifth, finding each use's
// resource and variants in their lists (IndeksSrodka, getListIndex) a sixth, and object
// headers and the small value writes most of the rest: a use's record names its resource
// and two variants by their positions, so every one of the 400 000 uses visited a resource
// and two variants scattered over about 15 MB (15 000 resources of 352 bytes, their variants
// of 208 and the variants' lists) only to learn where they stand. Bytes per item: 812 in the
// stream (of which 8 uses of 30 bytes), about 3.4 KB in the model's objects (the item
// 1 568, eight uses of 192, a share of the resources and variants, the texts); a process
// holding two such estimates of 50 000 items and two 40 MB copies peaks at 667 MB.
// Changes: a use keeps the positions it was last read or written with, valid while the
// estimate's count of places (moved by every entry, exit or move in the resource list and
// the variant lists) stays where it was, and forgotten when the use is linked elsewhere; the
// read sets them from the positions it reads. A write then takes them from the use itself
// and its look-ahead skips the resources and variants; a use's header and record go out in
// one transfer. Instructions of a copy at 5 000 items 47.9 M -> 33.5 M (-30%); the bytes
// written are the same (the bench estimates at 1 000 and 20 000 items written built,
// opened, copied and restored, by the old and the new build side by side: only the date
// stamps and the session's seconds of the change history differ).
// CPU ms at 50 000 items, the old and new build's copy interleaved (six runs each, load
// 20-27 on 8 cores): opened estimate 105-209 -> 49-73 (median 55); the built estimate, whose
// items lie 2 000 apart in memory, 114-145 -> 103-133 (its misses are on the items and uses
// themselves). In this benchmark's table (two runs, load 17-24, against the run before the
// change at load 8): undo copy at 50 000 warm 103 -> 73-74 ms (cold 90 -> 65-69), 1.46-1.49
// us per item against 0.75-1.02 at 1 000; write to memory 124 -> 76-96 ms.
// Not reached: 60 ms for every copy (the built estimate's copy waits on its items), the
// restore's 80 ms (unchanged here, 120-200 ms under this load: constructing and linking
// 450 000 objects and freeing the replaced ones, each a first touch of memory), and 1.3x of
// linear (what grows is the misses of an estimate of 170 MB of objects against 3.4 MB at
// 1 000 items, which live in the caches).
// Eighth round, the recalculation only (see bench_calculation: the variants' price table in
// 16-byte entries taken in one walk, the totals of a whole estimate summed by number; every
// amount the same to the bit). Fastest of 40 runs at 50 000 items, builds interleaved, load
// 18-25 on 8 cores: warm 137-149 -> 115-125 ms (0.34-0.37 -> 0.29-0.31 us per use), cold
// (first run) 309-376 -> 312-467 ms, within the noise. The 0.25 us target is not reached.
//
// Ninth round: the undo restore. Split first, at 50 000 items (this benchmark's new lines;
// three interleaved runs of main's build and this one, load 13-14 on 8 cores with a build of
// this tree running beside): the whole restore 163-185 ms warm, of which freeing the restored
// estimate alone (the line "zwolnienie") 42-48 ms, a quarter. A profile of the restore alone
// (perf, bench_undo, 5 000 items) puts the rest into constructing items (6 % of samples) and
// uses (6 %), reading the uses, variants and headers (10 %), linking the uses into the item
// lists of their resources and variants (TOdroczoneUzycia: 12 %) and the pool and allocator
// (4 %); the free was the list and item destructors, each the first touch of an object.
// Changes: the manager hands the estimate a restore replaces to a freeing thread
// (WermatMgr_Zwalnianie.h), so the user waits for the read alone. The estimate's destructor
// no longer clears (a clear sets up a session with the user's name and the clock, and the
// program's default printout texts: none of that may be read off the program's thread, and
// none of it was needed). The freeing thread hands its free blocks to the pool's common store
// after each estimate, one link per size class, so the next restore builds from them; a class
// freed scrambled is sorted there first, off the user's path.
// "przywrocenie" is now the user's wait; "przywrocenie (calosc)" the whole as before. Three
// interleaved runs of each build, load 9.7-11.3 on 8 cores (a sanitizer build of this tree
// at -j3 running beside), CPU ms at 50 000 items:
//                            main (whole)       this build
//   restore, warm            126 / 208 / 223    102 / 116 / 98   (the whole: 203 / 186 / 136)
//   restore, cold            228 / 341 / 261    218 / 222 / 221
//   free alone, warm         -                  59 / 38 / 35
// Per item, 50 000 over 1 000: the user's wait 0.86-0.95 warm and 0.28-0.70 cold (main's
// whole 0.91-2.49 warm); the undo copy of the opened estimate 51-75 ms in both builds.
// Not reached: 80 ms for the restore (98-116 ms here). What is left is the read itself: about
// 450 000 objects constructed and linked, 40 MB that do not fit the caches, each line written
// once as it is built (the items' construction and the uses' linking lead the profile above);
// it needs the estimate's objects in fewer, larger records, not a faster walk. Tried and
// dropped: the pool fetching every line of the next free block of a class ahead (a
// constructor writes its object whole): the user's wait at 50 000 items 92-128 ms without,
// 102-132 ms with, in four interleaved runs each at a load of about 10; a tenth less at 5 000
// items, inside the noise there too.
//
// Tenth round, the recalculation only (see bench_calculation: the walk that takes every
// variant's price and the items' pipeline ask for more of what they meet ahead; every
// amount the same to the bit). Fastest of 40 runs at 50 000 items, main's build and this one
// interleaved, five rounds at a load of 8.5-9.6 on 8 cores: warm 128-158 -> 133-140 ms
// (medians 151 -> 138; 0.32-0.39 -> 0.33-0.35 us per use), cold 254-327 -> 227-275 ms
// (medians 297 -> 263). The 0.25 us target is not reached: a run still reads four
// scattered lines of every use and writes its values there, and some twenty lines of every
// item; bench_calculation names the next step (the results in one array by use).
//
// Eleventh round, the recalculation only (see bench_calculation: the purchase-cost lines
// kept and refilled, an item's second rounding cut to what changed after the first; every
// amount the same to the bit). "przeliczenie" now times the opened estimate and
// "przeliczenie (zbud.)" the built one (before this round "przeliczenie" was the built
// one); the lines at the end give both per use. Three interleaved runs of main's engine
// and this one (both built without unity), load 7.0-7.4 on 8 cores, us per use at 50 000
// items, warm (the median of three runs) / cold:
//                 before                    after
//   opened        0.26-0.42 / 0.47-0.65     0.25-0.35 / 0.50-0.60
//   built         0.36-0.53 / 0.37-0.67     0.33-0.49 / 0.36-0.52
// Three more interleaved runs of the 50 000 items alone, load 8-11: opened 0.22-0.38 /
// 0.47-0.85 before, 0.21-0.38 / 0.39-0.84 after; built 0.30-0.45 / 0.29-0.43 before,
// 0.26-0.30 / 0.27-0.36 after; one item changed 0.023-0.028 ms warm (0.055-0.099 cold)
// before, 0.022-0.028 (0.052-0.139) after, the same within the noise.
// At 5 000 items both builds spread 0.19-0.43 warm over six interleaved runs, more than
// they differ. Callgrind over this benchmark's calculations at 5 000 items (every run of
// both estimates, with its cache model): instructions 785.7 -> 764.7 M, first-level data
// misses 4.69 -> 4.49 M, instruction misses 1.80 -> 0.61 M. The 0.25 us target holds in
// some runs for the opened estimate, not for the built one at this load; bench_calculation
// says what is left.
//
// Eleventh round: the read and the undo restore. Profile first (perf, the restore's read
// alone at 50 000 items, the copy of the built estimate): the linking of the uses into the
// item lists of their resources and variants was a third of the thread's samples, most of
// it TOdroczoneUzycia::Dodaj (two dependent misses per use, on the resource's record and on
// the slots' table, whose lines the objects being built push out of the caches), then the
// buffer sorted by list and its copy into every list. Changes: a use's record looks into
// one table (the resource's slot carries its variant counts and every slot its count of
// waiting uses); an item's uses ask for their slots ahead, from the records as they lie in
// the stream; each list grows once to its count and the uses are written straight into
// their places in reading order, each place asked for some uses ahead (no buffer sorted by
// list and no copy); the buffer of waiting uses is kept by the thread from one read to the
// next (it was mapped afresh and zeroed page by page at every read: the page faults of a
// warm restore at 50 000 items 7-8 -> 1, of a read from memory 7 -> 0); a read without
// accounting periods no longer walks every item twice for nothing; object tags are compared
// without a library call.
// Every list keeps its order; the bench estimates at 1 000 and 20 000 items, built, read,
// copied and restored and written by main's build and this one, differ only in the date
// stamps and session seconds of the change history.
// Five interleaved runs of main's build and this one, load 6-9 on 8 cores (other builds),
// CPU ms at 50 000 items:
//                            main                    this build
//   restore, warm            81-140 (median 118)     66-118 (median 86)
//   restore, cold            139-194                 73-122
//   read from memory, warm   111-175                 87-162   (the anchor 4.1-6.0 ms)
//   read from a file, warm   113-132 (3 runs)        95-157 (3 runs)
// The restore alone (a scratch driver, the median of ten restores per round, rounds of the
// two builds interleaved): 85-149 ms main (eight rounds), 67-101 ms here (twelve). Per
// item, 50 000 over 1 000, warm: the restore 0.68-1.24 (main 0.40-1.16), the read from
// memory 1.42-1.82 (main 0.87-2.57); both builds' 1 000-item figures moved by half between
// runs, which is most of that spread.
// Not reached in every run: 80 ms for the restore (under 80 in two of five runs here, none
// of main's), 1.3x of linear for the reads, and 3x the anchor (21-29x). What is left (perf,
// share of the restore's thread): constructing the items (11 %) and uses (8 %), each line
// written for the first time since the freeing thread last touched it; reading the uses
// (7 %); the linking now 21 %, mostly the one miss per use on its slot and the writes into
// 105 000 lists; price variants (6 %); headers (5 %); the pool and allocator (8 %). A read
// from memory also frees the estimate it read on its own thread (27-59 ms of it). The rest
// of the way needs the estimate's objects in a few large records, as the earlier rounds say.
//
// Eleventh round: the write and the undo copy at 50 000 items. Profile first (perf, and a
// timer per part of the write, fastest of fifteen copies): of the built estimate's copy,
// about 90 ms, the resources section took 20 ms (no look-ahead there at all: each resource,
// its two price lists, their entries and each variant a wait in turn), the group records
// 60, and the per-item blocks after them (104, 106, 304, 307/308, 309 and the items' own
// blocks) 13-20, each walking every item again for a flag or two (the overhead sets, the
// texts kept apart from the record) on a line the look-ahead never asked for. The opened
// estimate: 6, 27-47 and 9 ms. A write without a reserve also faulted about 1 000 pages
// every time: the stream's first mapping (at 4 MB) was filled with its heap bytes before it
// was marked for large pages.
// Changes: (1) the mapping is marked before the copy: faults per warm write at 50 000 items
// 1 025 -> 3-5. (2) The resource list is written through a look-ahead of four steps (the
// resource; its price lists and long texts; their entries; the variants). The steps are
// inlined on purpose: GCC takes a function that only asks ahead for one without effects
// and drops the call whole (the first version asked for nothing). (3) The record's
// look-ahead asks for the item's lines up to its quantities (it asked for the first line,
// while the record reads most of the item's first 1.2 KB) and for its long texts and the
// texts kept apart. (4) The record pass marks what each item has of its own (second
// symbol, number and its prefix, own unit name, blocks, own overhead sets: TCechaPozycji in
// Wermat2_ZapisKopii.h), and the per-item blocks after the records visit only the marked
// items; a group whose record an undo copy took over from the last copy has no marks, and
// its items are asked as before. Built estimate: resources 20 -> 8-10 ms, records 60 ->
// 39-50, the per-item blocks 13-20 -> 2.5. The bench estimates at 1 000 and 20 000 items,
// built and opened, written and copied by main's build and this one, differ only where two
// runs of main's build differ (the change history's stamps).
// This benchmark, four interleaved runs of main's build and this one, load 4.2-6.8 on 8
// cores, CPU ms at 50 000 items:
//                              main warm      this warm    main cold      this cold
//   undo copy (opened)         58.8-61.7      32.1-44.8    60.0-67.1      32.9-51.6
//   undo copy (built)          104.9-115.9    54.8-68.4    106.4-111.5    56.8-73.1
//   write to memory (opened)   69.7-71.1      32.6-46.9    69.2-72.7      36.8-47.7
//   write to memory (built)    123.6-129.6    57.5-73.4    131.8-135.7    69.8-80.2
// Per item, 50 000 over 1 000, warm / cold:
//   undo copy (opened)         main 1.16-1.47 / 0.57-0.93    this 1.14-1.18 / 0.52-0.87
//   undo copy (built)          main 1.83-2.56 / 0.39-1.29    this 1.65-1.90 / 0.88-1.27
//   write (opened)             main 1.18-1.53 / 0.08-0.18    this 0.94-1.11 / 0.06-0.10
//   write (built)              main 1.78-2.74 / 0.94-1.35    this 1.65-1.90 / 0.97-1.30
// bench_undo (5 000 items, medians of three, two interleaved runs, load 4-6), CPU ms: a copy
// without a reserve 9.3 / 13.7 -> 5.7 / 5.2, with the reserve 6.8 / 12.3 -> 5.5 / 6.0, after
// one change 1.5 / 4.2 -> 1.2 / 1.6; the restore, untouched, 8.5-15.8 in both builds.
// Reached: 60 ms for the opened estimate's copy in every run, for the built one's in two of
// four; 1.3x of linear for the opened estimate's write and copy, cold and warm. Not reached:
// the built estimate's copy and write, 1.65-1.90 warm. What is left (perf, the built copy):
// the uses' look-ahead waiting on the uses' list entries and on the uses (a fifth of the
// samples; its asks stall on full fill buffers: eight uses of 176 bytes per item, the items
// 2 000 apart), the uses' records (a tenth), the small value writes through the stream
// (memmove, a tenth), the resources section (6 %) and the copy's map (5 %). The built
// estimate waits on the lines themselves, which no order of asking removes while the write
// follows the groups. Tried and dropped: asking for each use list's last entry as well (the
// entries may straddle two lines): 55-70 ms without, 65-71 with, in three interleaved runs.
//
// Then the reads ("odczyt z pamieci", "odczyt z pliku") time the read alone: until now each
// run also freed the estimate it had read (a quarter to a third of the figure at 50 000
// items: see "zwolnienie"), which a read does not do; the estimate is now freed before the
// next run, untimed. One run at a load of 6 (a sanitizer build beside): the read from memory
// 108 ms warm against the anchor's 6.3 ms (17x; 21-24x with the free in earlier runs).
//
// Ninth round, the read: the read from memory at 50 000 items, warm and cold, and the free.
// Profile first (perf with call stacks, a scratch driver that reads the estimate fifteen
// times, warm, each read freed untimed; the same driver for the free), main's build. Of the
// read: the resources and their variants 14.5 % of the samples; the groups 62.5 %, of which
// constructing the items 12.6 % and their records 45.8 % (the uses 31.3 %, constructing them
// 10.2 %); linking the uses 15 % (its set-up 4 %, the pass 11 %); the blocks after the
// records 7 %, nearly all of it the overhead sets of every item (104, 106: a miss per item
// on an item built 40 MB earlier). The leaves are the first writes into each object (the
// values' constructors, the overhead sets', the lists'): the read waits on memory. Of the
// free: a third went on the item lists of the resources and price variants, views emptied
// entry by entry, each entry asking ahead for an item freed moments before (1.2 million
// entries at 50 000 items); the rest is the items and uses, each a miss.
// Changes: (1) a view list is emptied at once; only an owning list walks its entries.
// (2) The item TPozycja from 1 584 to 1 296 bytes (5 of 25 lines fewer to construct, fault
// in and free): two members moved out of it into blocks made on first use, `KluczeNorS`
// (the composite element's keys, 136 bytes: four strings that only loading a composite
// norm sets; now `KluczeNorS()` / `setKluczeNorS`) and the overhead sets 3 to 5 of `fNarzuty`
// (144 bytes: no item stores, calculates or shows them; `getNarzuty(n)` makes them when
// asked). Sets 0 to 2, which every read, write and calculation uses, stay in place. (3) The
// blocks 104 and 106 ask for each item's sets eight items ahead, as they are read, instead
// of a whole group's items and sets at once (hundreds of asks, most of them lost).
// The bench estimates at 1 000 and 20 000 items, built, opened, recalculated, copied,
// restored and written to a file by main's build and this one, have the same sizes and
// differ in 5-11 bytes, all at the change history's stamps (two runs of main's build differ
// in as many, at the same places).
// Four interleaved runs of main's build and this one, load 7.6-8.7 on 8 cores, CPU ms:
//                                   main                this build
//   read from memory, 50 000 warm   70.8-99.2           72.0-85.9   (the anchor 4.5-7.5)
//   read from a file, 50 000 warm   72.6-97.4           72.9-86.8
//   restore (the wait), 50 000      73.4-117.1          65.4-77.9
//   free, 50 000 warm / cold        35.5-45.7 / 37-56   21.9-40.2 / 20.6-25.4
//   read from memory, 1 000 warm    1.67-2.36           1.09-1.96
// The scratch driver (median of fifteen reads, five interleaved rounds, load 7.8-8.2): the
// read 67.5-110 ms main (the three undisturbed rounds 67.5-71.8), 63.5-75.3 here; the free
// 28.1-54.2 main (28.1-30.8), 20.6-28.3 here. The cold read (the first read of the size,
// into memory the process never had) took 675-1 551 ms in both builds, spread by the
// machine: it is the system zeroing the fresh pages, about 4.5 ms per MB here, so it
// follows the bytes of the objects, 14 MB (8 %) fewer with the smaller items.
// Tried and dropped: asking ahead in the linking's set-up walk over the resources and their
// variant lists (its share 4.0 -> 3.5 % of the samples, below the spread of the runs).
// Not reached: 3x the anchor (10-16x warm in these runs, main 15-18x). What is left is the
// objects themselves: per item about 3.4 KB of them (the item 1 296 bytes, eight uses of
// 208, the item's factors 176 and lines 208, a share of the resources, variants and lists)
// against 790 bytes of stream, over four times the bytes the anchor copies, each line
// written for the first time in the read (faulted in, cold) and most of them holding
// nothing read (the calculated values, the lists' heads), before any value is parsed or a
// use linked. The rest of the way needs the estimate in fewer, smaller records (the uses'
// values and the items' calculated state apart from what is read), as the earlier rounds
// say.
//
// Ninth round, the tree and the table: "drzewo" and "tabela" warm at 50 000 items. Profile
// first (perf over a scratch driver that builds each 300 times, 1 000 and 50 000 items).
// The tree (the opened estimate is not calculated, so every item is walked into its list of
// sub-items): instructions per item flat, the time in four loads per item, each a miss at
// 50 000 items: the flags (the object's header), the calculation mode (line 3 of an item of
// 1 584 bytes), the count of measurement lines (a separate object, read for every item
// though only items whose flag shows them need it) and the count of sub-items (line 9);
// the items lie 3.6 KB apart in reading order, each on its own page. The table: allocating,
// constructing and freeing some 6 000 rows each build (a quarter of the samples with the
// allocator), then the chain group record -> value record -> value sets, three dependent
// misses per group.
// Changes: the tree reads the measurement lines and the description only for items whose
// flags show them, asks the window (settlement mode) and the layout (row heights) once per
// build, and asks 16 items ahead for the three lines it reads of each, across the end of a
// group into the next list walked (a group of 25 items ended each look-ahead). The table
// asks for the groups 8, 4 and 2 ahead (record; value record and item list; the value sets
// it reads), keeps its rows' storage from one build to the next (each row made afresh in
// place: the same fields as a new one, tested) and asks for the row it writes four ahead.
// Same rows, kinds, order, tags and heights of the map (digest over every row, compact and
// wide layout, 1 000 and 50 000 items) and the same table to the bit (every field and
// amount of every row against a fresh table, and the tests).
// The scratch driver, medians of 300 builds, ns per item, main -> this (load 4-9):
//   tree   1 000 items 16.9-18.0 -> 12.0-15.6;  50 000 items 44-74 -> 17-27
//   table  1 000 items 12.2-18.8 -> 11.8-12.2;  50 000 items 18-20 -> 10.8-13.3
// This benchmark, five interleaved runs of main's build and this one, load 10-11 on
// 8 cores, warm ms at 50 000 items and "lin warm" (50 000 over 1 000):
//   tree   main 2.29-2.97 (lin 2.35-4.59)   this 0.99-1.76 (lin 1.03-2.87)
//   table  main 1.27-2.05 (lin 1.33-2.63)   this 0.72-1.23 (lin 0.47-1.56)
// cold at 50 000 items: tree 2.89-3.52 -> 2.09-2.72 ms, table 1.90-2.66 -> 1.51-2.25 ms
// (lin cold 0.30-0.74, met). At 1 000 items both take 11-30 us, and one run's 1 000-item
// figure moves by half between runs, which is most of the spread of "lin warm".
// Five more interleaved runs on a quieter machine (load 3.5-3.9):
//   tree   main 1.91-2.29 (lin 2.93-3.54)   this 0.88-1.10 (lin 0.76-1.90)
//   table  main 0.74-1.31 (lin 1.15-1.94)   this 0.69-0.78 (lin 0.86-1.24)
// cold: tree 2.50-2.84 -> 1.53-1.92 ms, table 1.69-2.38 -> 1.40-1.54 ms (lin cold
// 0.29-0.70). Reached: the table within 1.3x in every quiet run (three of five at load
// 10-11) and 0.9-1.1x in the driver. Not reached: the tree, 0.76-1.90 here (one run of
// five within 1.3x), about 1.4 (1.1-2.0) in the driver. What is left (perf, the
// tree at 50 000 items): the look-ahead's own requests stall (a third of the samples) -
// three lines of every item, 150 000 misses a build, more than the processor keeps in
// flight - and one miss per group (its header, item list and the last item's place in the
// tree). A walk over 50 000 objects of 1.6 KB on 50 000 pages waits for their lines; the
// rest of the way needs the flags, mode and sub-item counts kept where the walk already
// is (refreshed by every change of an item's flags, its calculation and its sub-items,
// which do not all move the structure count), not a faster walk. Tried and dropped: the
// next group's header and the last item's place asked for ahead; the sub-item list's count
// alone instead of its whole header; the next list's entries asked for at mid-group: no
// difference outside the noise in interleaved driver runs.
//
// Tenth round, the built estimate's write: "zapis do pamieci (zbud.)" and "kopia cofania
// (zbud.)" at 50 000 items. Profile first (perf over a scratch driver that builds the
// estimate as this benchmark does and writes or copies it 20-80 times; the same driver over
// the estimate read back, whose objects lie in reading order). Of a copy, the built estimate
// against the opened one took extra samples (80 copies each, 26 612 against 22 954 in all) in
// the uses' look-ahead (TPozSrodki::Zapowiedz, +3 261), the uses' records (their positions
// +1 339, the rest +1 230), the resources section (+679) and the copy's map of resources and
// variants (+433); items, parts, groups and the blocks after the records differ by less than
// 100 each. The look-ahead's own loads stall: a use's list entry at the step after the
// entries were asked for, and the use's own line at the step after the use was asked for.
// Fault found: since the flag fLiczMaterPom moved to the top of TPozSrodek (to fill the room
// the object header leaves), the look-ahead "from the use's start to fLiczMaterPom" asked
// for the first line of each use only, while its record reads up to the variants' positions
// (byte 110 of 176): two or three lines. It now asks from the header to the furthest field
// the record reads, whatever the layout. Bytes written unchanged (the bench estimate at
// 1 000 and 20 000 items, built and opened, written and copied by main's build and this
// one, differs only where two runs of main's build differ: the change history's stamps).
// Tried and dropped, each measured in one process with the variants alternating copy by
// copy (40-60 copies each, medians; the machine at load 6-10 on 8 cores, so runs of
// separate processes spread by half):
// - the pipeline carried across group ends (the next groups' items asked for while the last
//   items of a group are written, so a group's first items do not start cold; the next
//   groups' headers and item lists asked for ahead too): 74.3 ms with it, 72.3 without at
//   50 000 items; 29.9 against 29.4-29.8 at 20 000; in a later, busier pair 107.8 against
//   107.2 and 39.3 against 37.2. Never faster.
// - two and three items between the look-ahead's steps instead of one: 75.9 against 76.6.
// - the uses' whole records against their first lines alone: 74.3-74.6 either way (kept
//   for the fault above: it costs nothing and follows the layout).
// - asking for the lines of the item's fields the record reads, instead of every line up to
//   its quantities: a tenth slower (122 against 108 ms at 50 000 items, 42 against 39 at
//   20 000): the lines between are read as well (the overhead sets 1 and 2 for the marks).
// Five interleaved runs of this benchmark, main's build and this one (1 000 and 50 000
// items only), load 9.2-10.7 on 8 cores (a build of this tree beside), ms at 50 000 items:
//                                  main                   this build
//   undo copy (built), warm        57.4-78.8 (lin 1.17-2.57)  55.6-78.8 (lin 1.39-1.99)
//   undo copy (built), cold        59.1-135.5             55.9-103.4
//   write to memory (built), warm  63.2-83.3 (lin 1.44-2.67)  62.7-85.1 (lin 0.96-1.86)
//   write to memory (built), cold  95.4-218.8             97.2-208.7
// the same within the noise. Not reached: 1.3x of linear warm (one run of five within it
// for each build and operation, main's copy 1.17 and this build's write 0.96), and 60 ms for
// the built estimate's copy (under 60 in one run of five in each build).
// What is left: the built estimate's copy costs about 20 ms more than the opened one's
// (35 ms warm at a quiet moment) and no order or depth of asking ahead changed that in the
// runs above; the asks a step ahead have not arrived a step later, and more distance did not
// help, so the walk seems bound by how many scattered lines the memory gives per second, not
// by when they are asked for (about 45 lines per item: the item's first 16, two or three per
// use, the list entries, the parts). The processor's counters are not open here to tell
// lost asks from late ones. The rest of the way needs fewer lines per item: the uses' write
// fields together at the top of a use (one line each), and the item's written fields apart
// from its calculated ones, which the layout rounds on TPozycja and TPozSrodek would have to
// do.
//
// Tenth round, the read's floor: what the read from memory at 50 000 items costs beyond the
// bare making of the objects it builds. Counted over one read (the pool's blocks per size
// class taken and not given back, the general allocator's blocks that outlive the read),
// an estimate of 50 000 items is 1 260 028 objects, 873 022 of them from the pool, 234.8 MB
// (4.8 KB an item, 25 objects; 1 000 items: 25 228 objects, 4.7 MB) against 39.5 MB of
// container. The floor rows make them ("obiekty (podloga)"), write them one after another
// into one block ("obiekty w bloku (podloga)") and write their bytes at once ("bajty
// (podloga)"). Five runs of this build interleaved with five of main's, load 4.9-5.8 on 8
// cores, warm (cold) ms at 50 000 items and the ratio to the anchor (read+memcpy, 4.9-6.4):
//   read from memory            94.1-109.8 (110-854)    17.2-19.8x   (main 87.7-125.7, 15.7-18.9x)
//   read from a file            95.5-107.4 (95.4-116)   16.4-21.8x   (main 93.3-116.6, 16.9-20.4x)
//   obiekty (podloga)           58.3-63.9 (52.2-67.9)   9.6-13.0x
//   obiekty w bloku (podloga)   12.2-15.7 (14.8-17.1)   2.2-2.9x
//   bajty (podloga)             6.0-13.7 (6.7-14.0)     1.1-2.7x
// The floor is 56-66 % of the read from memory warm (49-71 % of the file read cold: both
// reuse memory the reads before them had; the cold read from memory is the first at its size
// and its 110-854 ms is the system zeroing fresh pages). One earlier run at a load of 6.6:
// read 66.9 ms, floor 43.5 (65 %), bytes 5.1, anchor 4.8. At 1 000 items the floor is 18-24 %
// of the read (0.32-0.44 ms of 1.57-1.99): there the objects stay in the caches and the read's
// own work shows.
// Profile (perf -e cpu-clock with call stacks, a scratch driver reading the estimate from
// memory 30 times, each read freed untimed, this build; shares of the read's samples):
// constructing 29.8 % (the constructors 24.3: the item 12.8, the uses 10.8; the pool and the
// allocator 5.5, nearly all of it the load of the free block's link, the block's first line),
// parsing 42.0 % (the uses' records 7.4 and the whole of the items' uses 33.8 inclusive; the
// variants' records 6.5, over half of it their constructors' first stores inlined there;
// object headers 5.4; the items' overhead sets 6.6; texts 2.2), linking 25.0 % (the write
// into the lists 6.4, the use's slot 5.4, the lists' growth 5.1, asking for the slots ahead
// 4.2, the set-up walk over resources and variants 4.1), entries added to lists 2.2 %, first
// touches in the system 0.9 %. At the 97 ms median of the runs above: 29, 41, 24, 2 and 1 ms.
// All of it is the model's: every object is part of the estimate, every value read is stored,
// and the uses must stand in the item lists of their resources and variants (the
// calculation and every edit walk them). The shares overlap with the floor: a constructor's
// first store waits for its line, and the parsing that follows writes into the same lines,
// so the floor (the objects alone, 56-66 %) is the firmer measure: parsing and linking beyond
// it are 35-40 ms at this load.
// Callgrind (the same driver, two reads, an 8 MB last-level cache simulated): 474 M
// instructions a read (9 500 an item), 6.15 M last-level data misses, 4.46 M of them writes:
// 285 MB of lines written for the first time since the last free, against 235 MB of objects
// and the lists' arrays. Of the write misses the uses' records (with their constructors) take
// 34 %, the items' constructors 29 %, the resources and variants 14 %, the linking 12 %; of
// the read misses (1.69 M) the linking 49 % (the places in the lists 28, the lists' growth
// 12, the uses' slots 8) and the pool's free-list links 7 %. Object headers are 18 % of the
// instructions (155 a header) but 4-5 % of the time: the read waits on memory, not on work.
// What is not inherent: the same objects written in reading order into one block take 12-16
// ms, a quarter of the floor made through the allocators (58-64). The 45 ms between is where
// the blocks lie. Handed out one at a time from free lists in the order the last free left
// them, the lines a read writes are scattered, and each first write waits for its line (the
// processor keeps about a dozen in flight; the free lists' links are only 7 % of the
// misses, the next block's link being asked for ahead); lines written in one run are fetched
// ahead by the processor and stream at the memory's bandwidth. That is the arena the earlier
// rounds set aside: the estimate's objects placed in reading order in runs of memory the
// estimate owns, handed out by a pointer bump and given back whole. It changes who owns
// every object (the edits free items and uses one by one), which is beyond this round.
// Tried and dropped (the scratch driver, medians of 15-21 reads, interleaved, load 5): the
// pool cutting each size class from slabs of its own, so that a class's blocks lie side by
// side (73.9-113 ms against 73.9-120 before, nine rounds), and with it asking for the block
// four hand-outs ahead by the step between the last two (72-125 against 70-110, five
// rounds): no change outside the spread; the classes still interleave in the read's order
// of writes, some twenty runs at once. Not avoidable at 5 %: the lists' growth fills each
// new entry with a null that the linking overwrites at once (1.7 % of the samples, and the
// write then pays the miss the fill paid).
//
// Tenth round, the tree: "drzewo" per item at 50 000 items against 1 000. The walk reads of
// every item its flags (the object header's end), its calculation mode and the count of its
// sub-items; the item held them at bytes 17, 42 and 456-471, and the pool puts items in steps
// of 16 bytes, so they took two to four lines. Change: the item's members start with the
// calculated flags and mode, its kind and then its list of sub-items, so the bytes the walk
// reads are 17 to 87, two lines wherever the item lies (a static_assert in the constructor
// keeps them there); the look-ahead asks for the header's line and the list's, nothing more.
// The item stays 1 296 bytes, every member from the works prices on keeps its place (the
// calculated values, the overhead sets, the values the destructor never reads), and the
// members between moved down by the list's size. Callgrind's cache model (first level 32 KB),
// the tree over the opened estimate built three times at 1 000 and at 50 000 items: misses of
// the walk's own reads per item walked 2.29 -> 1.79 (the header and mode 1.04 in both; the
// sub-item count 1.25 -> 0.75); instructions 80.8 -> 75.8 M (two asks per item instead of
// three or four). The other rows, callgrind over this benchmark at 5 000 items (every run,
// misses read + write): read from memory 29.79 -> 29.77 M, write to memory 12.17 -> 12.13 M,
// recalculation 5.60 -> 5.59 M, free 10.93 -> 10.93 M; instructions within 0.05 % in each.
// Stored bytes: the estimates at 1 000 and 20 000 items, built, opened and recalculated,
// written by both builds, differ only at the change history's stamps, as two runs of one build
// do. Times could not tell the builds apart at the loads of this round (5-8 on 8 cores, a
// build beside): five interleaved runs of this benchmark, warm ms at 50 000 items, main
// 1.06-1.91 (lin warm 1.52-2.37), this 1.12-1.69 (1.70-2.18) in four runs, the fifth preempted
// (14.8); a scratch driver (medians of 300 builds, ns per item, 1 000 / 50 000 items) spread
// 13-22 / 15-34 in both, the 1 000-item figure itself moving between 13 and 21 from run to
// run. Not reached: one line per item. The sub-item count needs the list's entries, which
// follow its own 24-byte header, and the item's members begin after 40 bytes of header and
// interface pointers; one line needs the count (or the list's entries) within the object
// header's tail, or a count kept by the item that every change of its list refreshes (the
// list's base class changes its entries in a dozen places, none of which tells the owner),
// neither done here. Beside the items, the build writes the rows' arrays: 1 MB at 50 000
// items, more than the second-level cache holds (20 KB at 1 000). A bare walk over the opened
// estimate's items in the tree's order (a scratch driver, the same look-ahead, medians of 300
// walks, one processor, load 4) shows what a line costs: asking for one line of each item and
// reading none 1.1 -> 6.0-6.7 ns per item from 1 000 to 50 000 items, reading the flags there
// the same, the two lines the tree reads now 2.4-2.7 -> 7.5-9.8. The first line of an item is
// most of it: each item lies on a page of its own, so the walk pays a page and a fetch from
// memory per item whatever it reads there; the tree's own work is 13-21 ns per item, so one
// line per item would leave it at about 1.25-1.4x, two lines at 1.3-1.5x. The rest of the way
// needs the items closer together (several on a page, or larger pages for the pool's slabs),
// not fewer lines of each.
//
// Eleventh round, the runs: the estimate's objects laid in runs of their own. The pool now
// takes its memory from the system in chunks of 2 MB (mmap, trimmed to alignment, asked for
// in huge pages), cut into segments of 256 KB aligned to their size whose first line is a
// header: a slab for the free lists, or a run with an atomic count of its live blocks. A
// freed block finds its segment by masking its address. A build scope (pula::TZakresBudowy,
// opened by the container read, TWermat2::WczytajStrumien, and by the undo restore) bumps
// every block of every class from the thread's run in the order asked; a run goes back whole
// to a store of empty runs (taken first by the next build) when its last block is freed, on
// whatever thread. Runs of 256 KB rather than 2 MB: with a run of a huge page each, the first
// read of a small estimate took a huge page of its own for each estimate open at once (the
// reader of damaged containers grew past its 8 MB budget); cut from a shared chunk, slabs and
// runs of small estimates share one. A thread counts its frees of one run together and
// settles them when a block of another run comes or at Uporzadkuj / OddajWspolnym / a scope's
// end / its own end: with an atomic step per freed block the free took 26-48 ms against
// main's 19-36 (five interleaved runs each), and settled in stretches 21-43 against 18-37.
// Huge pages: before, mimalloc (large OS pages) already kept the pool's slabs in huge pages:
// AnonHugePages at its peak 1.13-1.33 GB of a 1.36 GB peak RSS over the run below, after
// 1.12-1.32 GB of 1.36 GB (/proc/<pid>/smaps_rollup sampled every 0.5 s); peak RSS 1 361.9
// -> 1 357.2 MB. So the TLB was not the read's trouble at this size; where the blocks lie
// was. Dead bytes: a read frees none of its run blocks (0.00 MB over the read at 1 000 and
// 50 000 items, "read of ..." line), so runs are full but for each build's last run's tail.
// Five interleaved runs of main's build and this one (1 000 and 50 000 items), load 4.2-5.2
// on 8 cores, warm ms at 50 000 items, range (median), and the ratio to the anchor:
//   odczyt z pamieci            57.0-91.2 (60.8)  -> 55.1-88.9 (55.5)    14.6x -> 14.6x
//     cold                      70-702 (249)      -> 164-471 (291)
//   odczyt z pliku              60.0-104.8 (63.7) -> 59.7-73.3 (62.4)    15.6x -> 15.5x
//   przywrocenie                59.6-89.2 (69.2)  -> 56.9-103.5 (60.6)
//   przywrocenie (calosc)       77.4-124.1 (90.8) -> 74.3-140.7 (83.5)
//   zwolnienie                  18.3-37.2 (21.8)  -> 20.6-43.3 (23.9)
//   kopia cofania               29.6-44.5 (31.4)  -> 28.9-54.4 (35.6)
//   kopia cofania (zbud.)       43.3-54.4 (45.0)  -> 41.3-75.6 (44.5)
//   drzewo                      0.51-1.17 (0.85)  -> 0.64-1.23 (0.81)
//   przeliczenie                74.2-110.0 (81.1) -> 75.0-123.7 (76.8)
//   zapis do pamieci            29.9-44.2 (35.1)  -> 30.0-51.8 (30.4)
//   zapis do pamieci (zbud.)    46.0-61.9 (50.0)  -> 44.5-73.3 (49.4)
//   obiekty (podloga)           40.8-52.6 (42.9)  -> 14.1-18.7 (17.0)
//   obiekty w bloku (podloga)   9.4-13.1 (10.8)   -> 8.8-12.4 (10.3)
//   bajty (podloga)             3.6-9.7 (4.1)     -> 3.6-4.4 (4.0)
// At 1 000 items the read from memory warm 0.94-1.80 (1.02) -> 0.90-1.01 (0.93), cold 15.4-21.9
// -> 2.8-3.9 (a fresh estimate now starts in the shared chunk instead of fresh slabs). The
// floor row "obiekty (podloga)" makes its objects in a build scope now, as the read does: the
// making of the read's objects fell from 43 to 17 ms, within 1.6x of writing them into one
// block. The read itself moved by 5 ms of medians, within this machine's spread. Not
// reached: the read at 3x the anchor (14.6x), the file read at 4x. What is left is the read's
// own work that the tenth round's profile named (parsing and linking, 35-40 ms there) and the
// general allocator's 387 000 objects (the lists' arrays, the texts), which no scope places;
// the free is no faster (it still runs every destructor; giving back a run is cheap, reaching
// its blocks is not).
//
// Twelfth round, what is left, measured in the same run. Three things added to the table:
// "pamiec swieza (podloga)", the read's bytes taken fresh from the system as the pool takes
// them (2 MB chunks in huge pages), each page touched once and given back, its cold run after
// a pause of 3 s; "drzewo (podloga)", the two lines the tree reads of every item and its row
// written, without the tree's logic; and "faults c", the page faults of the cold run.
// Cold. The cold read at 50 000 items is the first build of that size in the process and
// takes about 235 MB it never held. This machine is virtual, and its host takes back the
// pages the guest has left free for a few seconds, so the first touch of such a page faults
// on the host as well. A plain C program touching 256 MB of fresh huge pages took 17 ms just
// after a free of the same size, 120-580 ms after a pause of 3 s (4 KB pages: 790 ms either
// way). The floor row shows the same in the run: 15-22 ms warm (the pages the run before gave
// back), 227-362 ms cold after the pause. And the cold read itself: with 300 MB touched fresh
// and given back just before it (a scratch change, not kept; that touch took 721-769 ms),
// the cold read at 50 000 items took 115 ms (warm 100 in that run, load 3.6), against 596
// ms (warm 62) without. So the cold read's excess over the warm one is the host's first
// touch of memory, which no layout of the program avoids: a process cannot hold memory it
// has not had. The 1 000-item cold read pays its own first touch (110 faults of 4 KB pages)
// by the same luck, 3.1-18.5 ms over seven runs, so the cold ratio of the read per item swings
// with it: 0.65, 1.02, 0.97 and 3.32 in four runs. The other operations' cold ratios stay
// under 1.2 (they reuse memory the process holds).
// Warm. At 1 000 items an operation's memory lies in the caches (4.7 MB of objects), at
// 50 000 items it does not, and the floors, which do nothing but touch that memory, grow as
// much per item as the operations or more. 50 000 over 1 000 per item, warm, the last two
// runs (after the pool's one reservoir, load 3-6 on 8 cores):
//   read+memcpy (the anchor)     1.22 / 1.43    odczyt z pamieci         1.26 / 1.23
//   bajty (podloga)              1.07 / 2.30    odczyt z pliku           1.33 / 1.24
//   obiekty w bloku (podloga)    2.20 / 2.54    zapis do pamieci         1.03 / 0.98
//   obiekty (podloga)            1.72 / 2.26    kopia cofania            1.11 / 1.08
//   drzewo (podloga)             1.42 / 1.43    drzewo                   1.29 / 1.25
//                                               przywrocenie             0.62 / 0.66
//                                               tabela                   0.88 / 0.89
//   the built estimate, whose items the edits left 2 000 apart: its write 1.27 / 1.30, its
//   undo copy 1.33 / 1.36 (the same content read in order: 1.03 and 1.11).
// The tree, timed steadily (the mean of 500 builds, five rounds, a scratch change not kept):
// 10.3-10.7 us at 1 000 items and 0.63-0.69 ms at 50 000 at a load of 6.6 (1.21-1.33 per
// item), 9.4 us and 0.93-1.04 ms at a load of 7 (other builds' memory traffic). Perf over
// 20 000 builds at 50 000 items: the look-ahead 25 % (waiting on the next group's list and
// its array of items), the item walk 16 %, the rows 11 %. Asking for the next group's list
// and array a group ahead made it slower at both sizes (not kept).
// Figures at 50 000 items in the last two runs, warm: read from memory 63.0 / 64.5 ms (the
// anchor 4.0 / 4.5), undo copy 42.3 / 41.4, the user's wait of a restore 71.6 / 70.5, full
// recalculation 0.211 / 0.207 us per use (built: 0.263 / 0.255), one item changed 0.023 ms.
// bench_okno, load 3.3: 50 000 items opened in the window 0.52 s warm, 1.15 s cold.
//
// Thirteenth round, fewer objects per item. A read at 50 000 items built 1 260 030 objects
// (873 022 of the pool), about 25 per item: the item (1 296 bytes), its coefficients (176)
// and measurement lines (208) as objects of their own, eight uses (208 each), a share of
// the resources and price variants, and from the general allocator the lists' arrays and
// the texts past the short-string room. Perf over the undo restore at 5 000 items spreads
// thin: constructing and reading the uses 9 %, freeing (lists and item destructors) 12 %,
// linking the uses into their resources' lists 9 %, object headers 4 %, price variants 4 %.
// Change: an item holds its coefficients and its list of measurement lines in place (every
// item has both and the read fills both), so a read builds 1 160 030 objects (773 022 of the
// pool), the item 1 664 bytes; the bytes stay (238.3 against 239.1 MB). Three interleaved
// runs of the build before and this one, load 15-17 on 8 cores, warm ms at 50 000 items
// (and the ratio to one read() + memcpy measured in the same run):
//                          before                                 after
//   odczyt z pamieci       132.6 / 113.1 / 113.6 (23.7 / 19.2 / 15.4x)   108.5 / 79.9 / 84.7 (16.4 / 13.6 / 17.1x)
//   odczyt z pliku         122.7 / 93.1 / 95.3 (21.9 / 15.8 / 12.9x)     99.7 / 76.2 / 86.9 (15.1 / 12.9 / 17.5x)
//   przywrocenie           114.5 / 119.7 / 140.3                       89.7 / 118.5 / 87.6
//   zwolnienie             29.4 / 38.8 / 49.5                          28.9 / 42.1 / 36.3
// Per item, freeing 50 000 over 1 000 warm: 3.05 / 1.33 / 2.52 before, 1.61 / 4.14 / 3.20
// after: the 1 000-item free (0.2-0.6 ms) swings more than the change moves it. est-dump of
// the 5 000-item estimate (bench_estdump) holds the same 62.1-62.4 MiB in both builds: its
// peak is 24.3 MiB of libraries, 23.9 MiB of the read's objects, and about 8 MiB beside them
// (the file's bytes in memory, 3.8 MiB, the uses waiting for their lists, the calculation's
// tables); the objects' bytes did not change, so neither did the peak. Not reached: the
// read at 3x / 4x, est-dump within 50 MiB, freeing within 1.3x; each needs the bytes per
// item to fall (the eight uses are 1 664 of about 4 800), not only the count of objects.
//
// Fourteenth round, bytes per item. Profile first (perf over a scratch driver reading the
// 50 000-item estimate 25 times from memory, each read freed untimed): of the read, the
// items' records 43 % (the uses 32 %, constructing them 5 %), the resources and variants
// 17 %, linking the uses into their lists 22 % (TOdroczoneUzycia: the set-up's numbering of
// the resources and variants 6 %, one miss per use on its slot 10 %), the pool 10 % (its
// sweep for wholly free slabs 6 %). Nothing stands out: the read writes its objects' lines.
// The pool's blocks at 5 000 items, by size: 55 000 of 208 bytes (40 000 uses and 15 000
// price variants, 2 288 bytes per item), 5 000 items of 1 664, 4 500 resources of 352.
// Change: fields in the order that leaves no gaps before the 16-byte amounts (the use 208 ->
// 192 bytes, its kept variant positions one byte each, larger positions looked up as
// before; a variant 208 -> 176, its side's bytes in the tail the base leaves; an item's
// auxiliary materials 80 -> 64 and measurement list 208 -> 192, the item 1 664 -> 1 632).
// The read's objects at 50 000 items 238.3 -> 226.1 MB, at 1 000 4.8 -> 4.5 MB. est-dump of
// every .lur in tests/data and of the 5 000-item estimate byte-identical (the session's
// clock masked). Three interleaved runs of the build before and this one, load 16-18 on 8
// cores, warm ms at 50 000 items (ratio to read() + memcpy in the same run):
//                       before                                   after
//   odczyt z pamieci    119.2 / 64.5 / 72.4 (27.0 / 13.7 / 15.7x)   100.4 / 109.6 / 112.6 (18.2 / 18.9 / 21.9x)
//   odczyt z pliku      132.8 / 79.3 / 73.4 (30.1 / 16.8 / 15.9x)   99.3 / 120.2 / 89.2 (18.0 / 20.7 / 17.4x)
//   zwolnienie          26.3 / 39.2 / 27.2                         24.0 / 26.4 / 24.5
// at this load the runs of one build spread by half, more than the change can move the
// read. Per item, freeing 50 000 over 1 000: 1.71 / 3.07 / 2.94 before, 1.39 / 1.88 / 2.38
// after (the 1 000-item free, 0.19-0.35 ms, still decides the ratio). est-dump of the 5 000-
// item estimate, five interleaved runs each: 61 556-62 552 KB before, 60 176-60 476 after
// (the pool takes 2 MB pages, so its share moves a page at a time). Not reached: 50 MiB
// (about 59 MiB: 22 MB of libraries' pages, 24 MB of the pool, 10 MB of the general
// allocator's, of which the file's 3.8 MB), the read at 3x / 4x, freeing within 1.3x.
// Then "zwolnienie" takes the median of 51 warm runs up to 5 000 items and of 11 above
// (seven and three before). Three runs of this build, load 19-25 on 8 cores: 1 000 items
// 0.306 / 0.296 / 0.368 ms, 50 000 items 23.1 / 22.8 / 34.3 ms, per item 1.51 / 1.54 / 1.86.
// Then every object's header is ten bytes instead of eighteen: the tag is kept as its number
// in the model's table of tags (one byte) instead of a pointer and a length, so each class's
// first fields start eight bytes earlier and the amounts find their 16-byte bounds sooner:
// a use 192 -> 176 bytes, a price variant 176 -> 160 (its list 56 -> 48), an item 1 632 ->
// 1 568. The read's objects at 50 000 items 226.1 -> 213.8 MB (238.3 at the round's start),
// at 1 000 4.5 -> 4.3 MB. est-dump of every .lur in tests/data and of the 5 000-item estimate
// byte-identical (the session's clock masked). Three interleaved runs of the round's first
// build and this one, load 10-17 on 8 cores, warm ms at 50 000 items (ratio to the anchor):
//                       round's start                                 this build
//   odczyt z pamieci    100.8 / 105.2 / 64.2 (18.9 / 24.1 / 13.8x)    69.7 / 69.7 / 68.9 (16.5 / 12.5 / 13.3x)
//   odczyt z pliku      250.2 / 65.2 / 64.5 (47.0 / 14.9 / 13.8x)     89.2 / 69.8 / 76.3 (21.1 / 12.5 / 14.7x)
//   zwolnienie          25.2 / 26.2 / 25.3                            22.8 / 22.2 / 22.6
//   przywrocenie        89.8 / 102.5 / 109.6                          138.6 / 100.8 / 80.9
// Freeing per item, 50 000 over 1 000 (this build's 51 / 11 runs): 2.09 / 2.14 / 2.22; the
// 1 000-item free fell with its bytes too (0.30 -> 0.20 ms), and a free that stays in the
// caches falls faster than one that does not. est-dump of the 5 000-item estimate, five
// interleaved runs each: 62 012-62 244 KB at the round's start, 58 148-58 500 KB now (56.9
// MiB). Not reached: 50 MiB, the read at 3x / 4x (12.5-16.5x), freeing within 1.3x.
//
// Fifteenth round, the waits of the read. Profile first (perf over a scratch driver reading
// the 50 000-item estimate from memory 25 times, each read freed before the next; of the
// samples in the program's own code with freeing left out): linking the uses 31 %
// (TOdroczoneUzycia: a use's entry 7 % of all samples, 40 % of them on one load, the
// resource's line in the table of numbers, which the prefetch of its slots left out; the
// numbering of resources and prices and the set-up's walk over them 7 %, each object waited
// for in turn), the uses' records 11-12 % (almost half of it on one 80-bit amount, written as
// a zero, overwritten by its ten bytes and loaded back: a load that spans several stores is
// not forwarded). The pool's page faults are the first read's only (8 410 faults for a
// driver that reads twice, 8 420 for twelve reads).
// Change: the table of numbers is asked for with the slots; the numbering walks ask for
// resources, lists and prices a few resources ahead; the set-up takes a resource's first
// price numbers from the counts before it instead of from its first prices; amounts of fixed
// records are copied straight into their fields. est-dump of every .lur in tests/data and of
// the 5 000 and 50 000-item estimates identical (the session's clock masked). Two interleaved
// perf runs of the build before and this one (25 reads each, load 29 on 8 cores): samples of
// the read 13 519 / 15 485 -> 12 235 / 12 643, linking 31 % -> 26-27 % of them, the uses'
// records 11-12 % -> 8-9 %. Callgrind's view (1 MB last level simulated, per read with its
// free): instructions 594 -> 606 M (the walks' prefetches), last-level misses 10.33 ->
// 10.23 M: what changed is how long the read waits, not what it touches. Three interleaved
// runs of this benchmark at 50 000 items, load 27.5-29.7 on 8 cores, warm ms (ratio to the
// anchor in the same run):
//                       before                                     after
//   odczyt z pamieci    87.6 / 70.0 / 91.0 (8.5 / 13.1 / 16.4x)     61.6 / 87.4 / 57.8 (12.1 / 14.1 / 9.5x)
//   odczyt z pliku      71.5 / 68.7 / 88.6 (6.9 / 12.9 / 16.0x)     81.2 / 102.6 / 63.2 (15.9 / 16.5 / 10.4x)
// At this load single runs spread by half, more than the change moves the read; the samples
// above are the measure. Not reached: 3x / 4x. What is left is the building of the objects
// (about 10 M last-level misses per read, a write of every line of 214 MB) and the linking's
// one scattered write per use into each of three item lists (Polacz).
//
// Sixteenth round, the free. Profile first (perf over a scratch driver restoring an undo copy
// and freeing it, 1 000 and 50 000 items, samples under the estimate's destructor per item):
// 50 000 over 1 000 was 2.9 per item. Most of the free waited on the first line of each
// object, read for its virtual destructor (the owning lists' loop, 36 % of its samples on
// that call), the lists asking for the next object only one free ahead; the item lists and
// the items' destructors 3.2-3.4 per item, the resources' 2.0. Changes: an item's uses go
// back to the pool as blocks while a whole estimate is cleared (their destructor then only
// noted that links changed: the note is made once per item), so 400 000 objects at 50 000
// items are not read at all; and the lists freed from the end ask for the whole span from
// the object after the next up to the one after it (an item and its uses, a resource and its
// price variants lie together in a read's runs). The driver's median free, 11 runs at 50 000
// items and 201 at 1 000, load 15-26 on 8 cores, three interleaved runs, ns per item:
// 50 000 items 436-734 before, 251-267 after; 1 000 items 190-230 before, 135-280 after.
// est-dump of every .lur in tests/data identical (the session's clock masked). This
// benchmark, three interleaved runs of the build before and this one (1 000 and 50 000 items
// only), load 24-26 on 8 cores, warm ms (per item 50 000 over 1 000):
//                   before                                 after
//   zwolnienie 1000  0.308 / 0.198 / 0.163                 0.147 / 0.171 / 0.204
//   zwolnienie 50000 19.9 / 22.4 / 20.2 (1.29 / 2.27 / 2.48)  16.0 / 15.9 / 19.5 (2.18 / 1.85 / 1.91)
//   przywrocenie (calosc) 50000  99.1 / 101.5 / 80.6        74.5 / 108.6 / 89.6
// The free of 50 000 items is a fifth faster; the ratio per item moves with the 1 000-item
// free (0.15-0.31 ms), which fell as well. Not reached: 1.3. What is left (perf after): the
// items' own destructors (their strings, lists and owned parts, a third of the free), the
// resources with their price lists and variants (38 %), both reading lines of objects that
// at 50 000 items come from memory; freeing them unread needs those members' memory in the
// pool's runs too (the strings and the lists' arrays are the general allocator's).
//
// Seventeenth round, the read's walks over the resources. Profile first (perf over a scratch
// driver reading the 50 000-item estimate from memory 50 times, each read freed before the
// next, the first read left out): the calculation's numbering of resources and variants
// (TUzyciaRachunku::Przygotuj, a walk per side) 5.1 % of the samples and the deferred links'
// table of slots (TOdroczoneUzycia's set-up, a third walk) 2.5 %, reads and frees together:
// a tenth of the read went on three passes over 45 000 resources, their 90 000 lists and
// 150 000 variants (40 MB), each object waited for again after the read had built it.
// Change: both take each resource right after it is read, while it is in the caches (an
// investor variant holds its number among the investor variants, since where they start is
// known only once every offer variant is counted; the table's order is as before); the
// calculation's own renumbering walks the resources once instead of once per side. est-dump
// of every .lur in tests/data and of the 5 000 and 50 000-item estimates identical (the
// session's clock masked). Callgrind (two reads of 50 000 items, the first one cold): per
// read 511 -> 496 M instructions, first-level read misses 3.18 -> 2.64 M, last-level read
// misses 2.56 -> 2.03 M; the last-level write misses stay at 5.0-5.1 M per read (the objects'
// lines written: what is left). The driver, median of 15 warm reads, three interleaved runs
// of the build before and this one (load 14.7-14.9 on 8 cores): 99.8 / 75.7 / 73.8 ms ->
// 69.1 / 62.4 / 64.4 ms (fastest read 65.8 / 61.8 / 66.8 -> 58.8 / 60.6 / 61.6), and two
// more at a load of 7.8: 91.2 / 80.8 -> 56.8 / 54.0 ms (fastest 84.3 / 73.5 -> 53.4 / 48.8);
// samples of 50 reads with their frees 29 063 -> 24 689. This benchmark, three runs of this
// build, warm ms at 50 000 items (ratio to the anchor in the same run):
//   load 29-33   odczyt z pamieci 119.6 (26.0x)   odczyt z pliku 96.2 (20.9x)
//   load 8-9     odczyt z pamieci  78.1 (14.4x)   odczyt z pliku 88.9 (16.4x)
//   load 7.8-8   odczyt z pamieci  55.4 (11.4x)   odczyt z pliku 56.0 (11.6x)
// and at 5 000 items in the last run 5.0 / 5.5 ms (per item 1.26 / 1.35 of the 1 000-item
// read's). Not reached: 3x / 4x. What is left is the objects' lines written (214 MB at
// 50 000 items, the last-level write misses above) and the links' scattered writes
// (Polacz and Dodaj, 11-12 % of the samples now; the objects' headers 5 %). Tried and not
// kept: the read without asking ahead for the uses' slots (TOdroczoneUzycia::
// ZapowiedzUzycia, 4.5 % of the samples itself): three interleaved runs at a load of 9.5,
// 61.9 / 61.1 / 59.8 ms with it, 62.5 / 61.8 / 54.1 without, no difference the load lets
// through. The tables of slots are sized once from the resources' count (as the set-up
// sized two of them before); the driver could not tell it apart at a load of 12.
//
// Eighteenth round, the calculated values out of the read. Every item held its unit and
// final values in place (two records of 160 bytes) and every use its values record (64 of
// its 176 bytes): a read wrote them all with zeros, for the calculation after it to zero and
// fill them again. Now an item makes a block for its two records when they are first asked
// for, and one block for the records of all its uses, each use pointing at its own (a use
// added later gets one when first looked at, the others keeping theirs); both blocks go
// back to the pool without running their records' destructors, which do nothing (run, they
// read every line of both blocks when a large estimate is freed: 23 % more last-level
// misses in the free, 6 % without them). A use is 112 bytes (176), an item 1 264 (1 568):
// 816 bytes fewer per item of what a read builds, about 41 MB at 50 000 items. est-dump
// (read and calculated) of every .lur in tests/data and of the 5 000 and 50 000-item bench
// estimates identical before and after (the session's clock masked).
// Callgrind at 5 000 items, a scratch driver that reads the estimate three times, each read
// followed by a first calculation, a full recalculation and the free (8 MB last level
// simulated), the build before -> this one:
//   read (3)         instructions 139.8 -> 139.0 M; last-level misses read 421 -> 426 k,
//                    write 1 084 -> 904 k (-17 %)
//   calculation (6)  instructions 346.0 -> 357.1 M; misses read 1 493 -> 1 865 k, write
//                    1 039 -> 730 k; together 2 532 -> 2 595 k (+2.5 %)
//   free (3)         instructions 31.8 -> 33.5 M; misses 585 -> 620 k
// So the read writes a sixth fewer lines it never needed, and an open (read, calculation,
// later the free) touches about as many lines as before: the calculation now reads a use's
// values on a line of their own. Times could not tell: the same driver at 50 000 items,
// 21 runs of each build in three interleaved rounds at a load of 36-37 on 8 cores (other
// builds), read median 98.6 / 100.2 / 82.8 ms before, 70.2 / 95.2 / 103.8 after (fastest
// 67.7-71.0 before, 62.2-78.6 after) against an anchor of 10.7-12.5 ms. Not reached: 3x / 4x
// the anchor. What is left is the rest of the objects' lines (the item's 1 264 bytes, of
// which its lists, prices, coefficients and overhead sets are read; eight uses of 112; the
// resources and variants) and the links' scattered writes.
//
// Eighteenth round, the free (measured before the values moved out of the read, above). Profile
// first (perf over a scratch driver restoring the 50 000-item estimate and freeing it 33 times, the
// samples of the free by function): beside the items' own lines the free waited on the blocks of
// the general allocator the objects own (an item's longer texts and its lists' arrays; a resource's
// item list, its price lists' arrays and every variant's item list), each written as it goes back
// and reached only through its owner, so that no look-ahead over the objects asked for it (the
// item's works prices alone, the first member past its lists, were 2.5 % of all samples); and the
// look-ahead over a list of items asked for every line up to the next item, 47 with its uses, where
// an item's free reads 18 of its 25 lines and none of the uses (they go back as blocks unread).
// Changes: a list freed from the end asks the object two frees ahead, whose lines it asked for a
// free before, for the blocks it owns (TWermatObj::ZapowiedzCzesciZwalniane: the item, the resource
// with its variants, a variant); a list of items asks for an item's lines up to the last member its
// destructor reads (TPozycja::BajtyZwalniane). The driver, the median free of 22-33 at 50 000 items
// (202-303 at 1 000), the build before and this one interleaved, seven rounds at a load of 32-35 on
// 8 cores: 45.2 / 40.7 / 42.2 / 41.0 / 43.8 / 39.6 / 31.5 ms before (median 41.0), 23.6 / 32.6 /
// 32.9 / 32.6 / 33.6 / 30.9 / 34.3 ms after (median 32.6); at 1 000 items 0.20-0.50 ms in both.
// Callgrind over the driver's frees (both sizes, 8 MB last level simulated): the same 20.97 M
// last-level misses in both builds, 8.36 -> 5.20 M of them writes (the rest the look-ahead's own
// asks, which the simulator counts as reads): the free touches the same lines and waits for fewer
// of them; instructions 1.10 -> 1.38 G (the look-ahead now runs over every item and resource, about
// 70 instructions each). This benchmark, three runs of this build at a load of 35-38 (1 000 and
// 50 000 items), warm ms at 50 000 items (per item 50 000 over 1 000, warm):
//   zwolnienie             23.9 / 32.0 / 34.0   (1.04 / 1.37 / 2.79)
//   przywrocenie           89.7 / 122.9 / 117.5 (0.61 / 0.70 / 1.04)
//   kopia cofania          115.0 / 119.9 / 100.2 (1.10 / 1.19 / 1.70)
//   kopia cofania (zbud.)  114.1 / 122.5 / 110.4 (1.16 / 1.21 / 1.83)
//   read+memcpy            10.4 / 11.5 / 13.5   (2.01 / 2.99 / 2.97)
// At this load the 1 000-item figures swing by half from run to run (the free 0.24-0.47 ms,
// the anchor's own ratio per item 2.0-3.0), and that decides the ratios; the 50 000-item
// free against the build before is the measure of the change. Not reached in every run:
// 1.3 for the free and the copy. What is left of the free: an item's 18 lines and its
// members' destructors (the lists', the texts'), the resources' and variants' own lines; a
// free that reads none of them needs the estimate's objects and their parts dropped whole.
// The figures above were taken with the item's bound asked of the item list through a
// virtual, which the base list's destructor (where an item list is freed) resolves to the
// base's: every item was still asked for up to the next one, its uses with it; the blocks
// asked ahead made the whole of the change. The bound is now kept in the list. Three runs
// of this benchmark after that, load 12-20 on 8 cores, warm ms at 50 000 items (per item
// 50 000 over 1 000, warm):
//   zwolnienie             33.3 / 32.7 / 30.7   (1.67 / 1.38 / 1.42; at 1 000 items 0.40-0.48 ms)
//   przywrocenie           88.4 / 114.8 / 77.2  (0.90 / 1.13 / 0.71)
//   kopia cofania          89.0 / 111.6 / 106.1 (0.96 / 1.08 / 1.12)
//   kopia cofania (zbud.)  103.4 / 124.9 / 117.2 (1.11 / 1.19 / 1.19)
//   read+memcpy            12.0 / 12.7 / 13.0   (2.40 / 2.02 / 2.06)
// No run of the build before at this load to set beside them; the free's ratio is still
// over 1.3 in each.
//
// Nineteenth round, the free: where its growth per item comes from. Nothing in the engine
// changed; what was measured and tried is kept here for the next step. A scratch driver
// restored the 50 000-item estimate (or the 1 000-item one) and freed it, the median of 11-21
// frees (301 at 1 000 items), load 3-10 on 8 cores: 198-218 ns per item at 1 000 items,
// 313-389 at 50 000 (1.55-1.9 per item).
// Profile (perf with call stacks, the samples under the estimate's destructor, ns per item,
// 1 000 -> 50 000 items): the groups with their items 104 -> 179, the resources with their
// price lists and variants 92 -> 134, the rest 8 -> 11. What grows is the waiting for lines:
// the look-ahead over the lists (ZapowiedzZwalniane) 17 -> 55, the loads of the lists'
// array pointers it asks (ZapowiedzTablice) 5 -> 22, the parts asked of items 2 -> 12 and of
// resources 5 -> 13, the items' texts 4 -> 14; the general allocator's frees stay at 43-44
// and the pool's at 24-29.
// Each half alone, the other left unfreed (a leak, for the measure only): the resources
// alone 99 -> 131-141 ns per item (1.32-1.42), the groups and items alone 108 -> 185-191
// (1.71-1.77). The items grow most.
// Tried and dropped: asking 2, 3, 4, 6 or 8 objects ahead (and for the parts 1-4 ahead):
// 330-362 ns per item at 50 000 items whatever the distance, so the free waits on how many
// lines it reads, not on when it asks for them. The calculated values' pointer, on an
// item's last line past the bound the look-ahead asks for, moved into it: five interleaved
// rounds 343-354 ns per item against main's 343-388, no difference the load lets through.
// A walk over objects 2 160 bytes apart (an item and its eight uses) reading 17 lines of
// each from the end with the same look-ahead: 46-49 ns per object at 1 000, 105-118 at
// 50 000; writing half of the lines adds a tenth, objects 1 280 bytes apart the same. So
// each line read costs about 3.5 ns more at 50 000 items than at 1 000, whatever is done
// with it. The free reads about 17 of an item's 20 lines (the members with destructors
// lie on lines 0 to 16: lists, texts, owned parts, each member list's destructor writing
// its header), the item's name and its uses' array, and per item about 11 lines of the
// resources, variants and their lists' arrays: the 120-130 ns of growth per item.
// Within 1.3 at today's 1 000-item figure the growth must stay under about 60 ns: half the
// lines or fewer, which moving members cannot give (the members with destructors are most of
// an item's bytes). Nor do the items alone: with every item left unread (the groups' lists
// emptied before the groups go, a leak for the measure only) the free took 105-110 -> 152-164
// ns per item, 1.42-1.50. Both the items and the resources with their variants and lists must
// go unread when the whole estimate goes: their texts, arrays and parts in the pool's runs
// with them, dropped with the runs. With both left unread what remains (the groups, the
// estimate's own parts) took 9-13 -> 14-15 ns per item: the runs' release is then the free.
// This benchmark on main, three runs at a load of 6-12 (1 000 / 50 000 items, warm ms, lin
// warm): zwolnienie 0.391 / 17.9 (0.92, the 1 000-item median of 51 frees disturbed),
// 0.216 / 18.0 (1.67), 0.209 / 18.4 (1.76); read+memcpy at 50 000 items 9.2 / 10.8 / 10.5.
//
// Nineteenth round as well, the read's links on several threads. Split first (a scratch driver reading
// the 50 000-item estimate from memory 15 times, each read freed before the next, the phases
// timed by the wall clock, load 3-8 on 8 cores): the head 0.1 ms, the resources 20-27 ms, the
// groups with their items 33-37 ms, the links of the uses (TOdroczoneUzycia::Polacz) 9-11 ms
// (growing 165 000 item lists 5.1-5.9, writing 1.2 M entries 5.5-5.8), the tagged section 4 ms.
// The resources are a sixth of the bytes (6.5 of 39.6 MB) and a third of the time. Perf over the
// same driver: no single function above 12 % of the read (a use's record and constructor 12 %,
// the objects' headers 12 %, the links 10 %, the uses' slots 7 % and their look-ahead 5 %).
// (The pool's sweep showed as 17 % of one profile: it ran once, in the first read after the
// driver's setup thread had handed its estimate's blocks over; later reads do not sweep.)
// Change: the links are split by slots into up to four parts of about equal work (an entry
// written, or six for a list grown), run on a few threads kept for the process
// (Wermat2_Watki.h) and the reading thread; each list is grown and written by one of them in
// reading order, so every list comes out as the one-thread link makes it. Only lists that
// count their changes nowhere are grown side by side (the item lists of resources and
// variants are such; any other makes the read link alone, as before). A part that finds no
// room gives its lists back and the others give back theirs, the error going on as before. A
// second read meanwhile (the undo copy's preparing thread) finds the threads taken and links
// alone. Below 32 768 uses (about 4 000 items) the read links alone. The objects' memory is
// unchanged: nothing of the pool is taken on another thread (the lists' arrays are the
// general allocator's, which is per thread). est-dump (read and calculated) of every .lur in
// tests (97) and of the 5 000 and 50 000-item bench estimates identical to main's lurtool
// (the session's clock masked); the engine suites pass, and under ThreadSanitizer with no
// report.
// The driver, the links' parts timed: one thread 11.1-11.5 ms (grow 5.1-5.9, write 5.5-5.8),
// four parts 4.5-5.4 ms each (grow 2.2-3.1, write 1.9-2.7: each part reads every waiting use
// to find its own, and the lists are misses wherever they are grown). The whole read, median
// of 30 warm reads (wall / the thread's CPU), the split and the one-thread link interleaved in
// one build (the split switched off for the runs marked one thread), four rounds at a load of
// 3.4-4.0 on 8 cores:
//   50 000 items  split       61.6 / 59.6 / 61.4 / 60.7 ms wall (CPU 59.8 / 57.4 / 57.8 / 58.8)
//                 one thread  63.8 / 62.6 / 63.8 / 64.5 ms wall
//   5 000 items   split       9.7 / 6.3 / 5.6 / 7.3 ms (fastest 8.6 / 5.8 / 5.5 / 5.5)
//                 one thread  6.1 / 10.2 / 5.8 / 9.0 ms (fastest 5.8 / 9.7 / 5.5 / 6.0)
// and five more rounds at 5 000 items, 61 reads each, load 1.9: split 9.8 / 9.6 / 9.6 / 6.9 /
// 5.6 ms, one thread 9.2 / 5.6 / 9.9 / 5.7 / 9.4 ms (fastest 5.2-7.9 and 5.2-8.9): a run
// settles at about 5.5 or about 9.5 ms whichever way it links (this benchmark's 5 000-item
// rows show the same two levels from run to run). So 2.5-4 ms (4-6 %) off the read at 50 000
// items, nothing the runs could tell at 5 000 (the link is 0.9 ms of it there). This
// benchmark, main's build and this one interleaved, three rounds at a load of
// 4.8-7.8 (warm ms at 50 000 items, ratio to the anchor in the same run):
//                     main                                  this build
//   odczyt z pamieci  61.3 / 64.0 / 57.3 (5.69/6.07/5.62x)   87.6 / 62.3 / 54.8 (8.79/5.71/5.06x)
//   odczyt z pliku    66.5 / 69.2 / 64.2 (6.17/6.57/6.30x)   67.9 / 92.0 / 62.7 (6.81/8.43/5.78x)
//   (sciana), memory                                        61.5 / 91.1 / 73.8 (5.41/8.94/7.14x)
//   (sciana), file                                          70.9 / 66.5 / 69.6 (6.25/6.53/6.74x)
// (the wall rows against the anchor by the wall clock, 10.2-11.4 ms): single runs spread by
// half, more than the change (rows of either build at 50 000 items settle at 55-65 or at 87-98
// ms from run to run). The same build with the split switched off for the runs marked one
// thread, interleaved, three rounds at a load of 8.5-9.2, warm ms at 50 000 items:
//                         one thread             split
//   odczyt z pamieci      66.6 / 63.1 / 60.6     57.3 / 52.2 / 56.5
//   (sciana), memory      68.0 / 63.5 / 61.8     64.6 / 54.4 / 59.3   (5.14-5.54x / 5.28-5.61x)
//   (sciana), file        75.3 / 69.5 / 66.5     67.5 / 61.0 / 66.9   (5.69-5.96x / 5.52-6.33x)
// Then the parts were made to end where a resource's slots begin, so that a part knows its
// uses by the resource's slot alone (one test per waiting use instead of three, and no
// mispredicted test between a use's three writes): the parts' writing, 15 reads of 50 000
// items, load 2-3, 2.0-4.3 ms -> 1.3-3.3 ms; the whole read, medians of 21 reads, three
// interleaved rounds, 58.2 / 58.5 / 64.0 -> 59.7 / 58.5 / 55.4 ms: inside the noise.
// Not reached: 3x / 4x. What a split of the whole read needs, and
// what was measured of it: the items are not framed, but one pass over the groups' bytes that
// only steps over each item's record (header, texts, the fixed parts, the uses and measurement
// lines by their counts) finds every item's start in 2.5-2.8 ms at 50 000 items (0.23 ms at
// 5 000), a scratch pass not kept; with the items read in four parts and the rest as now, the
// read would still spend 20-27 ms on the resources, 3 on that pass, 4-5 on the links and 4 on
// the tagged section alone: about 40 ms. The resources would need the same (they hold no
// lengths either), and the state a part touches would need its own per thread: the waiting
// uses' buffer and its slots' counts (TOdroczoneUzycia::Dodaj), the progress calls per group,
// the groups' amounts (ZmianaKwotGrup), a use's fallback that links at once, and the pool's
// build scope (per thread already: each part would lay its objects in runs of its own).
//
// Twentieth round, the free: fewer lines of each item. The item's members that its free
// never reads (the coefficients, the overhead sets, the auxiliary materials, the quantities)
// now lie past the ones it does, with the calculated values' block (read first, on the
// item's last line before) inside the bound the look-ahead asks for; the works prices lost
// their only member with a destructor (the one-item list of items, now the item's, one for
// both sides) and moved past the bound too. The look-ahead asks for 12 of an item's lines
// instead of 18, and the free writes none of the prices' lines. Callgrind over a scratch
// driver (restores of 1 000 and 50 000 items, each freed three times, the built estimates
// freed at the end; the frees alone, 8 MB last level simulated), main -> this build:
// last-level misses read 5.09 -> 4.80 M, write 1.94 -> 1.46 M (the prices' lines were
// written by their destructors without being read), instructions 371.4 -> 369.7 M; about 23
// lines read per item freed are left. This benchmark, main's build and this
// one interleaved, three rounds at a load of 7.4-10.8 on 8 cores, warm:
//                               main                       this build
//   zwolnienie, 50 000 (ms)     18.9 / 19.2 / 19.9         18.3 / 18.5 / 17.4
//   zwolnienie, 1 000 (ms)      0.221 / 0.396 / 0.210      0.203 / 0.382 / 0.228
//   lin warm                    1.71 / 0.97 / 1.89         1.80 / 0.97 / 1.53
//   odczyt z pamieci, 50 000    56.2 / 64.8 / 61.3         52.1 / 61.0 / 52.6
//   przywrocenie, 50 000        66.9 / 59.3 / 62.4         55.8 / 59.1 / 57.6
// (the second round's 1 000-item frees were disturbed in both). Two more rounds at a load of
// 8-15: the free at 50 000 items 29.3 / 27.9 ms main (disturbed spells), 18.5 / 17.6 here,
// lin warm 2.64 / 2.61 and 1.74 / 1.71. The item is 1 248 bytes (1 264: the prices' list
// pointers went). The full recalculation, which reads the moved members: a scratch driver
// recalculating the 50 000-item estimate read from memory, medians of 7, three interleaved
// rounds at a load of 15: 110.3-112.6 ms main, 112.2-115.8 here; callgrind over two
// recalculations, last-level misses read 5.84 -> 5.77 M, write 2.10 -> 2.04 M, instructions
// the same (998.1 M): it reads no more lines, yet each round's median here was 1-3 % above
// main's (not explained; the lines it reads now lie in another order). Tried and dropped:
// the lists' arrays from the pool (an allocator of the pool for the entries' vector, the resources' and
// variants' item lists linked in build scopes of the link's threads, a thread counting its
// frees over eight runs at once instead of one): the 1 000-item free fell a little, the
// 50 000-item one rose (the same driver, 480-509 ns per item against main's 404-441 in the
// machine's faster spells): the uses' array, read by the item's free, lay in the item's run
// instead of packed with the other items' arrays in the general allocator's blocks, and 95 %
// of the uses' free waited on its load. Not reached: 1.3. The free still visits every item,
// resource and variant; what the nineteenth round concluded stands (their texts, arrays and
// parts dropped with the runs, without a visit).
//
// Twenty-first round, the free: what its ratio per item measures, and the price variants
// freed unread. A scratch driver (the benchmark's estimate restored from its undo copy and
// freed, the median of 11-51 frees, the estimate's two halves timed apart), main's code, load
// 20-25 on 8 cores: the groups with their items 90-106 -> 193-229 ns per item at 1 000 ->
// 50 000 items, the resources with their lists and variants 90-107 -> 177-221. The resources
// are half of the free here: the estimate holds 0.9 of them per item (45 000 resources and
// 150 000 price variants at 50 000 items, a resource per kind, symbol and name).
// Cold against warm: with 128 MB written elsewhere between the restore and the free, 1 000
// items took 458-483 ns per item, 5 000 302-429, 50 000 383-422 (warm 150-206 at 1 000,
// 268-437 at 50 000). Once its lines are out of the caches the free is linear; the warm
// 1 000-item free is the one whose estimate (about 1 MB) is still in the caches from its
// restore, and the ratio per item measures that more than the free. A read that linked alone
// (the kept threads held) left the 50 000-item free at 287-312 ns per item against 370-432
// after the split link, and after the same flush the two were alike (343-399 / 383-422): the
// link on the reading thread leaves the resources' lists in its own caches.
// Where it waits (perf over the frees alone, 50 000 items): the look-ahead's prefetches 14 %
// of the samples, each resource's first load in its delete 11 % (75 % of that function's
// samples on that one load), the resources' parts asked 9 %: the lines in flight are at the
// processor's limit (about 34 lines per item, 109 MB in 13 ms, 8.4 GB/s: two dozen misses in
// flight at 150-200 ns each). Asking for them sooner does not help (the eighteenth round);
// reading fewer does.
// Change: while the whole estimate is cleared the price variants go as the uses do: their
// lists give back each variant's item-list array and its block without its destructor,
// which read the table pointer on the variant's first line and the list's header on its last
// ones and wrote both (two of a variant's three lines left to be written back). Now only the
// line of the array's pointer is read and nothing of the variant is written; the resource's
// look-ahead asks for each variant's array without a call through the variant's table (the
// variant classes are final). The sanitizers' builds delete each variant as before. Valgrind
// (memcheck, the general allocator's calls taken over) over the driver at 2 000 items: the
// same allocations, frees and bytes left at exit as main's build, nothing lost.
// The driver, main's build and this one interleaved, load 15-25, ns per item (median of 11
// frees at 50 000 items, of 51 at 1 000):
//   50 000 items  main  303 / 283 / 284 / 399 / 268 / 296 / 270 / 292 / 268  (fastest 262-281)
//                 here  290 / 280 / 262 / 392 / 262 / 258 / 251 / 283 / 255  (fastest 245-260)
//   1 000 items   main  155 / 160 / 150 / 175 / 284 / 168 / 164
//                 here  153 / 140 / 132 / 136 / 242 / 146 / 146
// A tenth off at 1 000 items and a twentieth at 50 000: both faster, the ratio per item
// higher (the 1 000-item free, in the caches, gains the instructions and the writes; the
// 50 000-item one the lines it no longer writes back).
// Tried and dropped: the resources' look-ahead asking for the resource and its two price
// lists alone (made with it, they lie together) instead of everything up to the next
// resource, each variant's line of its array pointer asked a free later and its array the
// free after (a second look-ahead call): 270-349 ns per item at 50 000 items and 155-165 at
// 1 000, against 251-283 and 146 without: what one stroke over the run asked for came one
// load after another through the lists' arrays.
// This benchmark, main's build and this one interleaved, five rounds, warm ms
// (1 000 / 5 000 / 50 000 items; the ratio per item 50 000 over 1 000), load 6-8 for the
// first three and 21-25 for the last two:
//   zwolnienie  main  0.323 / 1.38 / 19.8 (1.23)   0.153 / 1.51 / 13.7 (1.79)   0.149 / 1.36 / 18.8 (2.52)
//                     0.200 / 1.55 / 21.3 (2.13)   0.270 / 1.93 / 15.2 (1.12)
//              here  0.136 / 1.27 / 18.4 (2.71)   0.130 / 2.10 / 17.9 (2.75)   0.243 / 1.92 / 13.0 (1.07)
//                     0.134 / 1.28 / 14.4 (2.15)   0.192 / 1.32 / 15.3 (1.60)
//   odczyt z pamieci, 50 000   main 66.9 / 64.7 / 70.0 / 49.2 / 57.3   here 61.1 / 44.6 / 66.8 / 42.6 / 49.7
//   przeliczenie, 50 000       main 141 / 85 / 131 / 156 / 112         here 137 / 139 / 145 / 154 / 102
// The 50 000-item frees of either build settle at 13-15 or at 18-21 ms from run to run, and a
// disturbed 1 000-item median moves the ratio more than the change; the cold column of the
// same rows (the first free after a flush) stays at 0.6-1.3 per item in both. Not reached: 1.3.
// The warm ratio compares a free from the caches with a free from memory at the processor's
// limit of lines in flight; within 1.3 the 50 000-item free must read a third of the lines it
// reads, which no look-ahead and no order of visits gives: the items (12 of their lines, the
// name and the uses' array each) and the resources (their own lines, their lists' arrays, a
// line of each variant) must go unread, with their texts and arrays in the estimate's runs
// and the runs dropped whole (the nineteenth round's conclusion, which stands).
//
// Twenty-second round, the read on the kept threads: why a part of a read run there seemed to
// cost its thread two to three times what the same work costs one thread alone. A scratch
// driver read the estimate (or a quarter of it, 12 500 or 1 250 items) into estimates of its
// own, each read timed by the wall clock and by its thread's own clock, with the thread's
// page faults and context switches (voluntary: it waited on a lock or the system;
// involuntary: it was taken off a processor), the median of 9-201 reads:
// - One whole read on another thread than the main one (a new thread, or a part of
//   `watki::Rozloz`, freed there or on the main thread) costs what it costs on the main
//   thread: at 50 000 items 72.5-74.7 ms thread time against 73.5, at 12 500 items 17.0-17.2
//   against 16.8 (load 20-22 on 8 cores); page faults 0-25 a read, no voluntary switch.
//   The pool's runs come from the common store on any thread, and the general allocator's
//   memory from the thread's own heap: nothing of either is first touched on a kept thread.
// - Four reads at once (the four parts of `watki::Rozloz`, each into an estimate of its own):
//   at a load of 20-25 each part took 2.1-2.5x its thread time by the wall clock, 4-7
//   involuntary switches each and none voluntary: the parts waited for a processor, not for
//   a lock. This machine's scheduler shares the processors between sessions first
//   (autogroup: /proc/sys/kernel/sched_autogroup_enabled is 1), so the nice level of the
//   other sessions' builds does not count against ours, and a process with four busy threads
//   gets about one session's share of 8 cores when four or five sessions build. The fastest
//   of those runs show what a part costs once it has a processor: four quarters at once in
//   12.9-13.6 ms against 15.8-17.8 ms for one quarter alone. At a load of 7, medians: four
//   quarters of 12 500 items at once 18.5-20.8 ms wall against 14.9-17.2 alone (each part's
//   thread time 12.4-20.7 ms); at a load of 13, the slowest of the four parts 16.7-18.6 ms of
//   thread time against 11.9 for one quarter alone (1.4-1.6x), whether each part's estimate
//   was freed on its own thread or on the main one. A part's thread time at 1 250 items (3 MB of objects) is
//   1.7-2.3 ms against 0.9 alone, the part on the calling thread as much as those on the kept
//   threads: four reads at once share the last-level cache and the memory, which a read of
//   1 250 items alone has to itself. The processor's counters are not open on this machine,
//   so that share cannot be split further.
// - One write that every part made to one line: a group takes a new copy mark
//   (`TWermatObj::NowyZnacznik`, a global atomic counter) at every item a read adds to it.
//   Four reads at once spent 2.8 % of their samples in TGrupa::Changed, 94 % of it on the
//   instruction after the counter's locked add, against under 1 % for a read alone. The
//   marks are only compared for equality, so each thread now takes them in blocks of 4 096
//   (a test takes marks on five threads at once and finds none twice). The driver could not
//   tell the change by time at a load of 7 (four quarters of 1 250 items: parts 2.0-2.2 ms
//   before, 1.7-2.1 after).
// - Each part's own estimate, counters and lists are what made these parts independent. A
//   split of one estimate's read must give each part the same: the estimate's structure
//   counter moves about 13 times an item (64 700 times over a read of 5 000 items: every
//   entry of the group's item list, of the uses' lists, of the measurement lines), and a
//   group's change notice writes the estimate's group change counters (ZmianaWGrupie,
//   ZmianaZGrupy) and passes the notice on to the estimate at every item: counted per part
//   (as `TZmianyCzesci` does for the calculation's parts) and added once, or the parts take
//   those lines from each other 13 times an item. The waiting uses' buffer
//   (TOdroczoneUzycia::Dodaj) and the progress calls are the same.
// This benchmark now times that too: "cwiartka (sciana)", "cwiartki naraz (sciana)" and
// "cwiartki naraz, czesc" (see the head of the file). Main's build (the same tree before the
// marks change, with these rows) and this one interleaved, three rounds at a load of 7.4-10.8
// on 8 cores (a sanitizer build and other sessions' builds beside), warm ms:
//                                   main                    this build
//   read+memcpy (sciana), 50 000   5.3 / 5.0 / 4.9         4.4 / 4.4 / 4.9
//   odczyt z pamieci (sciana)      70.7 / 73.2 / 57.2      53.2 / 42.5 / 58.7
//   odczyt z pliku (sciana)        50.1 / 74.4 / 66.2      70.4 / 48.4 / 61.3
//   cwiartka (sciana), 50 000      14.7 / 18.2 / 15.2      16.4 / 11.9 / 14.3
//   cwiartki naraz (sciana)        85.3 / 57.7 / 26.9      40.9 / 52.1 / 48.8
//   cwiartki naraz, czesc          53.8 / 32.7 / 26.1      24.4 / 41.4 / 37.9
//   odczyt z pamieci (sciana), 5 000  6.8 / 9.5 / 6.1     6.0 / 9.8 / 7.3
// One more run of this build alone, load 13-14: the quarters of 20 000 and 50 000 items at once
// 3.70x and 3.16x one quarter alone by the wall clock, 2.18x and 2.02x by the slowest part's
// thread time; at 5 000 items 9.4x and 4.7x (1 250 items a part, about 1 ms of work each,
// against the wake of three threads and a frequent switch to another session's build).
// Then main's build and this one interleaved, two rounds at a load of 7.9-9.6,
// warm ms by the wall clock (ratio to the anchor by the same clock): at 50 000 items, read
// from memory 55.2 / 48.6 (11.5 / 7.3x) main, 48.6 / 47.6 (10.5 / 8.1x) here; from a file 67.8
// / 52.2 (14.1 / 7.8x) main, 46.1 / 50.6 (9.9 / 8.6x) here; at 5 000 items from memory 7.3 /
// 5.4 main, 7.3 / 4.3 here.
// At this load a run of four busy threads swings by three times (1.8-5.8x one quarter alone
// by the wall clock, 1.5-3.7x by the slowest part's thread time), more than anything the
// engine does; the read's own rows are unchanged within the spread (the reads build the same
// objects; est-dump and est-calc of every .lur in tests and of the 5 000 and 50 000-item
// estimates identical to main's lurtool). Not reached: 3x / 4x the anchor (9.6-15.9x here).
// The route the figures point to stands: the items read in parts on the kept threads, each
// part with the state above of its own, on a machine where the parts get their processors
// (the user's: one session); the step before it is the pass that finds where each group's
// record starts (2.5-2.8 ms at 50 000 items, measured in the nineteenth round), not begun.
//
// Twenty-third round, the groups' records found without reading them: the first step of a
// read of the groups in parts. PoczatkiGrup (Wermat2_Grupy_Poczatki.h) steps over the groups'
// list as the container lays it (each object's tag checked, each text and count kept inside
// the bytes, nothing built) and gives where each group's record starts, or nothing for
// damage or a container older than tags; the read does not call it yet. A test compares its
// starts with where TGrupa::CreateFromStream comes to each group, with the flags and
// without, over texts of the three length forms, and cuts or changes every byte of a list
// (refused, or starts in order inside the bytes). A scratch driver built with the address and
// undefined-behaviour sanitizers ran the pass over every cut and five values of every byte of
// two such lists (2.6 and 73.6 KB) in buffers of their exact size: every cut refused, no
// report.
// "poczatki grup", this build alone, load 11.9-16.9 on 8 cores, warm / cold ms:
//   50 000 items 1.95 / 3.25, 1.92 / 2.11     5 000 items 0.16 / 0.18, 0.34 / 0.38
// Lead's build (/work/wt-lead/build-b) and this one interleaved, three rounds at a load of
// 10.3-14.2, warm ms by the wall clock (ratio to the anchor by the same clock); the read is
// the same code in both, so these are the spread of the machine:
//                                  lead                                  this build
//   read+memcpy (sciana), 50 000   5.14 / 4.44 / 6.58                    7.61 / 4.29 / 7.01
//   odczyt z pamieci (sciana)      48.5 / 73.6 / 55.1 (9.4/16.6/8.4x)    49.4 / 45.7 / 55.8 (6.5/10.7/8.0x)
//   odczyt z pliku (sciana)        49.5 / 77.9 / 50.0 (9.6/17.5/7.6x)    52.4 / 59.9 / 58.5 (6.9/14.0/8.3x)
//   odczyt z pamieci, 5 000        6.62 / 7.92 / 6.31                    5.98 / 7.70 / 6.60
// Not reached: 3x / 4x. What the parts still need, found on the way (none of it built):
// - A stream each. Every read of a memory stream, and of a window onto one, moves the memory
//   stream's own position: parts reading the same TMemoryStream would move each other's. A
//   part needs a memory stream over its own range of bytes (a copy, about 10 MB a part at
//   50 000 items, or a stream that reads memory it does not own), of the source's kind, so
//   that the flags are read alike; the records hold no offsets, so positions from 0 serve.
//   A file is read into memory (TPlikWPamieci), so both reads can take this route.
// - The groups made apart and added in order on the calling thread (TGrupy::Dodaj), so the
//   list, its notices and the progress calls stay one thread's; a group's Changed writes the
//   estimate's ZmianaWGrupie / ZmianaZGrupy and passes the notice to TWermat2::Changed at
//   every item a part adds (each part counting them, as TZmianyCzesci counts the structure,
//   and the estimate told once at the join), and ZmianaKwotGrup per group likewise.
// - The waiting uses (TOdroczoneUzycia::Dodaj): one buffer in reading order with its slots'
//   counts; a part's uses in a buffer of its own, appended in the parts' order at the join,
//   give the one-thread order. Its fallback that links a use at once (no waiting buffer)
//   writes the resource's lists: a part must not take it.
// - A build scope (pula::TZakresBudowy) on each part's thread: the runs are per thread.
// - On an error in any part, every part's groups freed and the list read again on one thread
//   from the first record, so the message is the one-thread read's.
//
// Twenty-fourth round, the groups read in parts (Wermat2_Grupy_Czesci.h). From 1 MB of group
// records (about 1 300 items of this estimate) a read with its uses waiting finds the
// records' starts, cuts the list into a run of groups per kept thread by bytes, and reads
// each run on its thread from a view of the bytes (no copy, of the source's kind). A part
// counts what its groups would tell the estimate (TZmianyCzesci: the notices by kind, the
// group counters, the group amounts' notices) and keeps its uses in a buffer of its own
// without the slots' counts; at the join, in the parts' order, the uses are appended, the
// counts told (TWermat2::ZmianyCzesci), and each group marked for the calculation and added
// as the one-thread read adds it. A part that fails, or that does not end where its run
// does, has every part's groups freed unlinked and unheard, and the list is read again on one
// thread from its first record: the message is the one-thread read's. Busy threads read on
// one thread as before. est-dump and est-calc of the 97 .lur under tests and of the 1 000,
// 5 000 and 50 000-item estimates identical to main's lurtool; a test reads a 5 000-item
// estimate both ways (memory and file kinds) and damages items and uses in every part.
// Where the time went, a scratch build timing the inside of the 50 000-item reads of this
// benchmark, load 6-7: the starts 1.7-2.0 ms; the pieces 14.4-25 ms by the wall clock, each
// piece 8-15 ms of its thread's time (the caller's 8.1-9.1, the kept threads' 9.4-15: a
// part waits for a processor or shares the memory with the others); the join 2.9-3.8 ms
// (400 000 uses appended and counted into their slots, 2 000 groups added). Four parts a
// thread (the threads taking them as they end) instead of one: 43.7 / 45.7 / 55.9 / 40.4
// against 43.2 / 35.7 / 38.4 / 38.1 ms from memory at 50 000 items, interleaved, load 5.7-6.2:
// no gain the spread lets through, so one part a thread stays.
// Lead's build (/work/wt-lead/build-b) and this one interleaved, three rounds at a load of
// 3.6-5.6 on 8 cores, warm ms by the wall clock (ratio to the anchor by the same clock):
//                                  lead                                  this build
//   read+memcpy (sciana), 50 000   5.73 / 4.22 / 6.05                    6.04 / 5.18 / 4.45
//   odczyt z pamieci (sciana)      48.9 / 43.1 / 68.5 (8.5/10.2/11.3x)   38.7 / 36.6 / 53.3 (6.4/7.1/12.0x)
//   odczyt z pliku (sciana)        55.6 / 48.0 / 73.6 (9.7/11.4/12.2x)   47.6 / 33.8 / 59.0 (7.9/6.5/13.3x)
//   odczyt z pamieci (caller's thread time)  46.8 / 44.9 / 44.0          32.5 / 32.5 / 29.4
//   przywrocenie, 50 000           51.4 / 75.5 / 44.1                    30.5 / 34.0 / 31.7
//   odczyt z pamieci (sciana), 5 000  8.16 / 6.51 / 8.15                 5.83 / 6.33 / 6.53
//   odczyt z pliku (sciana), 5 000    8.69 / 6.65 / 8.11                 6.65 / 6.93 / 6.66
//   cwiartki naraz (sciana), 50 000   43.1 / 32.9 / 48.0                 40.1 / 29.5 / 48.5
// A fifth to a quarter off the 50 000-item reads and a third off the undo restore, the
// 5 000-item reads no slower. Not reached: 3x / 4x (6.4-13x here). On this machine four
// quarters read at once still take 3-4x one quarter alone by the wall clock (the row above
// against "cwiartka", 9-16 ms): the parts do not get four processors' worth, and the read
// cannot go under its slowest part plus the starts and the join (5-6 ms together). Left:
// the starts' pass is serial before any part begins; the join appends and counts every use
// once more (the parts' buffers could be linked from where they lie, each counting its
// slots); an undo restore prepared on its own thread now takes the kept threads for its read
// when they are free, as it already did for the uses' link.
//
// Twenty-fifth round, the free: the lists' arrays that it never reads go back untouched. The
// general allocator writes a link into every block it takes back, so each item list of a
// resource and of a price variant (about four per resource, 0.9 resources per item) cost the
// free a line fetched and written back though nothing of it is read. The lists' arrays now
// come from the pool (pula::TAlokatorTablic): from its free lists as a rule, and from the
// read's runs where a `pula::TTabliceWBiegach` is open as well, which the link of the uses
// (TOdroczoneUzycia::Polacz, on the kept threads in build scopes of their own) and the read of
// a resource's price lists open. A block of a run goes back as a count on the run's header,
// its own line untouched; the free's look-ahead asks for such an array only where the list's
// free reads it (an owning list). An array grown after the read leaves its run (the run
// keeps counting it until it goes), so edits, undo and paste free as before; the thread
// settles its frees of two runs at once (the read's objects and the link's arrays lie in
// runs of their own and a resource's free gives back a block of each in turns). The items'
// uses arrays stay off the runs: tried, each in its item's run, the 50 000-item free rose
// again (13.2 / 13.0 / 12.8 ms -> 17.7 / 17.0 / 13.3, load 5-9), as in the twentieth round.
// This benchmark, the build before (lead) and this one interleaved, warm ms at 1 000 / 5 000
// / 50 000 items (lin warm at 50 000), seven rounds at a load of 3.7-7.2 (one-minute average):
//   zwolnienie  before  0.142/1.53/18.8 (2.66)  0.285/2.01/17.6 (1.23)  0.250/1.47/12.9 (1.03)
//                       0.152/1.50/18.8 (2.47)  0.258/1.62/17.0 (1.32)  0.245/1.30/19.4 (1.59)
//                       0.226/1.76/13.3 (1.17)
//              here    0.129/1.23/12.4 (1.93)  0.238/1.85/17.2 (1.44)  0.129/1.29/11.6 (1.79)
//                       0.230/1.27/13.4 (1.16)  0.138/1.37/16.2 (2.35)  0.154/1.62/14.4 (1.87)
//                       0.145/1.22/11.8 (1.63)
// The 50 000-item free: median 17.6 ms before, 13.4 here (a quarter off); the 1 000-item one
// 0.129-0.238 here, 0.142-0.285 before, both settling at about 0.14 or about 0.24 from run to
// run. The ratio per item follows the 1 000-item level more than the change: 1.16-2.35 here,
// 1.03-2.66 before. Not reached: 1.3 in every run. Read from memory at 50 000 items 41-53 ms
// in both; full recalculation 83-127 here, 85-138 before; the process's peak resident memory
// 1.25-1.34 GB here, 1.28-1.46 GB before (the pool's 16-byte steps against the general
// allocator's size classes). est-dump and est-calc of every .lur in tests and of the 1 000,
// 5 000 and 50 000-item estimates identical to main's lurtool (the session's clock masked).
// Profile of the free after this (perf with call stacks, 50 000 items): the look-ahead's
// prefetches and the pool's frees of the items' blocks lead; a sort of the free list of the
// 64-byte class (the items' uses arrays, 190 000-220 000 blocks in this process) ran in a few
// of the frees, 7 % of the free's samples, the pool's rule for scrambled classes. What is
// left stands as the twenty-first round said: the items' own lines and texts and the
// resources' and variants' own lines, read by every free.
//
// Twenty-sixth round, what four reads at once share. This machine: 8 virtual processors
// (one thread a core as the guest sees them), no processor counters open to perf (cycles,
// cache misses: "not supported"; perf c2c has nothing to sample), the scheduler's autogroup
// on. A scratch driver, each case 15 times, medians of the wall time and of the slowest
// thread's own time, one thread against four at once, load 13-40:
//   arithmetic only, 40 ms a thread      thread time x4 / x1  1.0-1.1 (41-42 / 38-41 ms)
//   memcpy of 10 MB each                 2.0-2.4 (0.80-0.97 / 0.37-0.47 ms): one copy moves
//                                        about 25 GB/s, four together about 45
//   a pointer chase over 24 MB each      1.3-1.4 (505-540 / 370-410 ms)
//   first touch of 20 MB of fresh pages  1.0-1.5; alone 6.5-9.5 ms per MB (25-37 us a fault)
// So the processors themselves do four threads' work at once, while work that streams memory
// gets about half of it each: what four reads at once cannot help sharing.
// Then a scratch driver linked with the lead's libraries: a quarter of the 50 000-item
// estimate (12 500 items) read alone with the kept threads held, then on the four parts of
// `watki::Rozloz` at once, each into an estimate of its own, 21 reads, medians, per thread:
// the thread time, the page faults, the switches, and from /proc/thread-self/schedstat the
// time the thread stood ready to run without a processor. Load 22-31:
//   alone                       wall 13.9-24.8 ms, thread time 13.6-24.0 (14.1-14.4 in most)
//   four at once                wall 33.1-46.6 ms
//     the caller's part         thread time 14.0-15.4: what the same read costs alone
//     the kept threads' pieces  15.4-21.3; the slowest 17.4-24.1
//     the slowest part by wall  31.7-41.9 ms, of which 15.1-19.7 ms ready without a processor
//     voluntary switches        0.1-1.3 a part (no lock waited on); involuntary 2.4-4.5
//   each estimate freed on its part's thread instead of the caller's: the same (15.8-19.7)
//   the allocator's memory reserved up front (MIMALLOC_RESERVE_OS_MEMORY): the same
//   page faults a read: the kept threads' pieces 6-66, the caller's 0-27, one read alone 63-268: not
//   what separates them (the one-thread read faults most and is the fastest per part)
// A profile of the four reads at once by the clock (perf, cpu-clock, no call stacks: the
// build keeps no frame pointers) has the read's own work at the top (the uses' reads and
// their waiting buffer, the objects' headers, the lists), no lock, no futex, no atomic of
// the pool or the model; the pool's shared store is taken once per 256 KB run. The read of
// the whole 50 000-item estimate in parts faults about 30 times a read in all.
// So nothing the software shares shows beyond the memory: a part costs its thread 1.0-1.5x
// the read alone (the memory bus, as four memcpy at once), and the rest of the wall time,
// half of the slowest part's, is waiting for a processor while the other sessions' builds and
// tests run (the autogroup gives this process one session's share of the 8 processors). The
// split read cannot go under its slowest part on such a machine; on a quiet one its parts
// would cost 1.0-1.5x their share.
// Where the read of the whole 50 000-item estimate in parts waits, then (the same driver, the
// threads' scheduler counts before and after each read, load 21-26; each read from a fresh
// copy of the container, whose copy, about 5 ms, the caller's figure holds): the caller's
// thread on a processor 33-38 ms and ready without one 8-10; each kept thread on one 11-18 ms.
// All threads together 73-86 ms, what one thread reading alone takes: the parts add no work.
// The read's wall time follows the caller, not the parts: its profile by the clock inside the
// reads' windows (40 reads, ms a read, load about 25): the copy 6.2, the items' overhead sets
// read after the groups (CzytajNarzutyPozycji with TWermatNarzuty::Wczytaj, an item a miss)
// 5.0, the join's appending of the parts' uses (TOdroczoneUzycia::Dolacz) 2.8, the price
// variants and resources read before the groups (TSrCenaI, TSrCenaT, TSrodek) 3.4, the starts'
// pass 1.4, the rest its own part. What the parts share is not what stands between this read
// and three times the anchor: the caller's serial steps are, and the overhead sets, read
// group by group, could be read in the same parts as the groups.
// A fault of this benchmark found on the way: "cwiartka (sciana)" read its quarter in parts
// itself (12 500 items are over the size a read splits), so the ratio set four one-thread
// reads against one split read; the quarter alone now reads with the kept threads held, as
// each part of "cwiartki naraz" does. "cwiartki naraz, czekanie" is new: the slowest part's
// time ready without a processor, so that the next rounds can tell the machine from the read.
// Lead's build (/work/wt-lead/build-b) and this one interleaved, three rounds at a load of
// 13.4-15.9 on 8 cores, 50 000 items, warm ms by the wall clock (the read is the same code in
// both; "cwiartka" here reads on one thread, there in parts):
//                                  lead                   this build
//   read+memcpy (sciana)           4.78 / 5.26 / 4.56     4.20 / 5.35 / 4.73
//   odczyt z pamieci (sciana)      45.4 / 57.1 / 43.9     56.8 / 45.3 / 44.6 (13.5/8.5/9.4x)
//   odczyt z pliku (sciana)        51.0 / 66.3 / 59.7     48.6 / 63.3 / 50.0
//   cwiartka (sciana)              11.9 / 15.7 / 16.9     13.4 / 13.6 / 13.1
//   cwiartki naraz (sciana)        43.8 / 59.1 / 58.8     33.0 / 47.6 / 41.5
//   cwiartki naraz, czesc          24.1 / 43.3 / 32.7     26.8 / 23.0 / 32.6
//   cwiartki naraz, czekanie       -                      8.6 / 23.5 / 10.8
// In this benchmark's process (1.3 GB, other sizes read before) the slowest part's own time is
// 1.7-2.5x the quarter alone, against 1.25-1.7x in the small driver: on this virtual machine a
// thread's own clock may also run while the host holds its processor, which the guest's
// counts do not show (steal is 0 in /proc/stat), so that ratio is an upper bound of what the
// parts cost each other. Not reached: 3x / 4x the anchor (8.5-13.5x here).
//
// Twenty-seventh round, the free: what it would take to drop an estimate's objects unvisited,
// and the sort of a free list. Profile first (perf with call stacks from the stack's own
// copy, the 50 000-item rows of the lead's build, the samples under the estimate's
// destructor): the pool's frees 17 % of them (most of those the items' uses going back as
// blocks, waiting on the load of the uses' array), the look-ahead over the lists 14 % (7 %
// from the resources, 7 % from the items), the items' texts 9 % with the general
// allocator's frees, and a sort of a free list in the estimate's last call to the pool
// (pula::Uporzadkuj) about 6 %, in the frees that sorted.
// The sort walked the list once (a miss for each block of a scrambled list), sorted the
// addresses by comparison and linked the blocks again. The comparison sort is now a sort by
// the addresses' bytes (odcinki::Sortuj: a pass per byte that differs between the list's
// lowest and highest block, over an array the size of the list, a pass whose byte is alike
// in every block skipped). A scratch driver over 200 000 blocks of 64 bytes scattered in
// 2 MB areas and linked in a random order, load 35-39 on 8 cores: the walk alone 51-86 ms,
// the whole sort 81-140 ms by bytes against 131-249 ms by comparison (the walk and the
// links written again are in both). The walk stays: a list has no other index of its blocks.
// The same profile over this build: the sort 3.4 % of the free's samples (10 of 293) against
// 6.1 % (19 of 309) in the lead's. This benchmark, the lead's build (/work/wt-lead/build-b)
// and this one interleaved, five rounds at a load of 17.0-24.7 (one-minute average) on 8
// cores and a sixth with this build first at 10.5-12.3, warm ms at 1 000 / 5 000 / 50 000
// items (lin warm at 50 000):
//   zwolnienie  lead  0.264/1.18/15.3 (1.16)  0.132/1.57/15.7 (2.38)  0.156/1.22/17.5 (2.25)
//                     0.236/1.87/12.7 (1.07)  0.150/1.22/12.2 (1.63)  0.213/1.20/16.0 (1.50)
//              here  0.261/1.51/15.7 (1.20)  0.135/1.16/12.2 (1.81)  0.144/1.25/12.3 (1.71)
//                     0.142/1.24/16.8 (2.36)  0.245/1.69/18.1 (1.48)  0.245/1.22/12.7 (1.04)
//   odczyt z pamieci, 50 000   lead 72.2 / 75.0 / 54.0 / 59.1 / 56.6 / 35.2
//                              here 45.5 / 45.8 / 44.7 / 42.0 / 30.8 / 33.3
//   przeliczenie, 50 000       lead 113 / 98 / 123 / 87 / 83 / 139
//                              here 87 / 148 / 85 / 121 / 157 / 112
//   peak resident memory (GB)  lead 1.19-1.40   here 1.21-1.42
// The 50 000-item free of either build settles at 12-13 or at 15-18 ms from run to run and
// the ratio per item follows the 1 000-item free (0.13-0.15 or 0.21-0.26 ms): the medians do
// not show the sort, which runs in few of the frees; what it changes is those frees. Not
// reached: 1.3 in every run (1.07-2.38 in the lead's build, 1.04-2.36 here). The read was
// lower here while this build ran second in each round, and alike when it ran first: the
// order, not the change (which the read does not reach: the lists come out of the sort in
// the same order as before). est-dump and est-calc of every .lur in tests and of the
// 1 000, 5 000 and 50 000-item estimates identical to main's lurtool (the session's clock
// masked).
// What a free that visits no item, resource or variant needs (measured and read, not built):
// - The destructors with effects beyond their own memory, all on the estimate itself:
//   a group takes its sub-groups out through the groups' list (not while the whole list is
//   cleared) and leaves the estimate's marks for recalculation (which the estimate takes
//   whole first); the lists of groups, items, resources and uses send no notices while
//   their owner goes; every owning list moves a structure count once (the estimate's, or the
//   process's for a list with no estimate: one move per free says as much, holders only
//   compare it); an item frees its sub-items and uses first (both reach back into it); a use
//   leaves its resource's and variants' item lists (skipped already while the whole
//   estimate goes: those lists go with it); a resource moves the estimate's count of links;
//   a list of formula lines frees its variables and lines without notices. None reaches
//   another estimate or a window; skipping them is sound once the estimate's own counts move
//   once and nothing of the estimate is read after its free starts.
// - The memory: an item owns, beside its block and its uses (the read's runs), the array of
//   its uses (the pool's free lists), its texts (the general allocator: a symbol such as
//   "KNR 2-02 0123-01" is 16 bytes, one over what a string keeps in place; the names are
//   longer), the formula lines' texts, its calculated values' blocks (made by the
//   calculation, from the free lists) and the parts made when first asked for (the list of
//   itself, the scaffolding, the further overhead sets); a resource its three texts, its
//   price lists and their variants. The texts are std::string: their memory comes from the
//   general allocator through operator new, and a string cannot be told to take a run's.
//   A text type of its own (an allocator bound to the estimate's runs) changes the type that
//   every caller of the items' and resources' texts sees.
// - Which objects may go unvisited cannot be told without reading them: anything made or
//   changed after the read (a text grown, a part made lazily, the calculated values, a
//   mutable unit text the calculation writes) owns memory outside the runs, and only the
//   object knows it. So the decision must be the estimate's: an estimate whose objects take
//   all their memory from its own runs, after the read as well (the texts' allocator and
//   the pool's blocks bound to the estimate, not to the thread's build scope), can drop its
//   runs whole; one object that takes memory elsewhere needs the visit.
// - Dropping a run whole must wait for the frees other threads still hold uncounted: a
//   thread counts its frees of up to two runs together and settles them later (at its next
//   settling point, which for the user's thread may be long after an edit); a run given
//   back before that would be taken by the next build and its count spoiled, and the drop
//   cannot tell those frees from the blocks it skips. So the frees of an estimate's runs
//   outside the free of the whole estimate must count at once (an edit frees a few blocks,
//   not hundreds of thousands); the free of the whole settles its own before it drops.
//
// Twenty-eighth round, two of the calling thread's serial steps of a read in parts moved off
// it. The items' overhead sets (blocks 104 and 106, about 5 ms at 50 000 items, an item a
// miss) are now read split by groups over the kept threads (Wermat2_Narzuty_Czesci.h), each
// part from a view of its groups' bytes: a group's share starts where the item counts before
// it say (21 bytes a set), so no pass over the bytes is needed. They are read at the block's
// own turn, not inside the parts that read the groups: the blocks lie after the price
// levels, the print settings and the header's blocks, and a set read earlier would be in its
// item where a read that stops before the block (damage in between, read tolerantly with
// Shift, keeps what it read) leaves it unread; a part would also have to wait for the parts
// before it to know where its groups' share begins. A block too short for every set, bytes
// not in memory, groups already linked to their parents (a group's set asked for takes its
// parent's rates on the way), under 4 096 items or the threads taken: read on one thread as
// before, which meets a shortage where it always did and says so.
// The join's waiting uses (TOdroczoneUzycia::Dolacz, about 2.8 ms: 400 000 uses copied once
// more and counted into their slots one by one) are now taken where they lie: the link walks
// the calling thread's buffer and then each part's in the parts' order, and each part counts
// its uses' slots in an array of its own, added at the join slot by slot in order.
// est-dump and est-calc of the 97 .lur under tests and of the 1 000, 5 000 and 50 000-item
// estimates identical to main's lurtool. A test reads a 5 000-item estimate with overhead
// sets of their own on a third of the items and some groups, both ways, and cuts blocks 104
// and 106 short in the first, a middle and the last part, read strictly and tolerantly.
// Lead's build (/work/wt-lead/build-b) and this one interleaved, three rounds at a load of
// 6.0-8.3 on 8 cores, warm ms (ratio to the anchor by the same clock):
//                                  lead                               this build
//   read+memcpy (sciana), 50 000   4.79 / 5.86 / 4.48                 3.94 / 4.52 / 5.68
//   odczyt z pamieci (sciana)      38.5 / 74.2 / 47.8 (8.0/12.7/10.7x) 63.6 / 45.2 / 41.6 (16.2/10.0/7.3x)
//   odczyt z pliku (sciana)        38.6 / 76.5 / 45.1 (8.1/13.1/10.1x) 62.6 / 46.4 / 40.0 (15.9/10.3/7.1x)
//   odczyt z pamieci (caller's thread time)  42.5 / 39.5 / 37.3       27.1 / 25.7 / 27.8
//   odczyt z pliku (caller's thread time)    45.4 / 41.0 / 36.0       39.7 / 27.8 / 50.1
//   odczyt z pamieci (sciana), 5 000  6.31 / 5.39 / 6.60             5.52 / 6.00 / 5.48
//   odczyt z pliku (sciana), 5 000    6.66 / 5.27 / 7.90             6.85 / 6.08 / 10.19
// Six rounds before at a load of 8.9-18.7: 50 000 items from memory 56.4 / 58.3 / 83.9 / 58.3
// / 59.1 / 50.6 lead, 68.5 / 53.5 / 80.1 / 50.5 / 45.5 / 54.0 here; the caller's thread time
// (the last three) 58.1 / 53.8 / 32.6 lead, 20.1 / 37.9 / 46.8 here. The caller's own time is down by about a
// third at the quieter load; the wall time follows the machine more than the read (one run
// in three of each build 1.5x the others). Not reached: 3x / 4x the anchor (7.1-16x here).
// What stays on the caller (the split read at 50 000 items): the price variants and
// resources before the groups and the starts' pass (another piece of work), its own part of
// the groups, the groups added and marked at the join, the uses' link (split), and the tagged
// blocks after the sets: the per-item texts (304, 307/308, 309) walk every item on one
// thread where an estimate has them (this benchmark's has none), then the group texts,
// parents and blocks. Not profiled again this round: the next step is a profile by the clock
// inside the reads' windows as the twenty-sixth round took it.
//
// Twenty-ninth round, the starts' pass beside the resources' read. The groups' starts need
// only the bytes, and the resources' list lies right before the groups' list, so a kept
// thread now steps over the resources (each one's tag, kind, texts, one-off costs where its
// unit says so, both price lists with their variants, building nothing:
// PoczatkiGrupZaSrodkami, Wermat2_Grupy_Poczatki.h) and then over the groups, while the
// calling thread reads the resources as before (TPoczatkiNaprzod, Wermat2_Grupy_Naprzod.h);
// the groups' read in parts takes those starts where they lead to its first record and
// count. The two parts of `watki::Rozloz` are told apart by the thread: the read stays on the
// calling thread (its runs, its estimate), whichever part it takes first. A small estimate,
// busy threads, a container without tags or bytes that do not step over read as before, and
// damage in the resources throws from the calling thread's read, so the message is the
// one-thread read's (a test damages a resource's tag and a variants' count). Under a
// debugger a read of the 50 000-item estimate ran the pass once, on a kept thread, and the
// groups' read did not run its own.
// "poczatki za srodkami" (the kept thread's pass), this build, load 7-18, warm ms:
//   50 000 items 2.22 / 2.34 / 2.45 (the groups' pass alone 1.63-1.75; the resources' read it
//   runs beside took 3.4 ms in the twenty-sixth round's profile)    5 000 items 0.22-0.43
// Lead's build (/work/wt-lead/build-b) and this one interleaved, seven rounds at a load of
// 6.1-18.0 on 8 cores, warm ms by the wall clock (ratio to the anchor of the same run):
//                                  lead                                 this build
//   odczyt z pamieci (sciana), 50 000  42.4 70.4 62.7 36.7 49.0 51.7 58.0   48.6 52.1 54.9 40.5 44.9 68.3 43.8
//                                      (6.4-14.7x, median 51.7)             (5.7-14.7x, median 48.6)
//   odczyt z pliku (sciana), 50 000    57.5 59.6 51.4 41.6 46.9 46.3 51.3   74.0 45.7 55.8 54.4 48.2 66.6 47.7
//                                      (5.8-12.4x, median 51.3)             (6.2-16.1x, median 54.4)
//   read+memcpy (sciana), 50 000       5.02 4.80 6.87 5.10 4.79 8.02 5.62   4.61 7.25 4.77 5.19 5.59 4.65 7.70
//   odczyt z pamieci (sciana), 5 000   7.92 8.34 5.02 5.15 6.13 5.84 6.37   5.00 6.06 4.75 5.27 6.25 5.20 6.47
//   odczyt z pliku (sciana), 5 000     8.92 12.7 4.99 5.01 7.67 8.84 7.50   5.10 6.67 5.08 4.59 6.02 5.64 4.67
// The 1.4-1.7 ms taken off the calling thread are inside the spread of the 50 000-item rows at
// this load; the 5 000-item reads (one thread: under 1 MB of group records) are no slower.
// Not reached: 3x / 4x (5.7-16x). Left, as found on the way:
// - The resources' read itself (3.4 ms) stays serial: the items' uses are numbered against
//   the resources as they are added (TOdroczoneUzycia::DodajSrodek), so parts of it would
//   need their slots joined in order before any group part reads a use; and a part's first
//   resource needs a pass over the resources before it, serial as well (2.2 ms with the
//   groups' starts here, about a third of that the resources).
// - The file: "odczyt z pliku" is one read() into fresh memory (the anchor's work) and then
//   the memory read, so its ratio follows the memory one plus about one anchor.
//
// Thirtieth round, the per-item texts and the parts' buffers. The estimates under tests carry
// the per-item blocks of texts (82 of the 97 .lur a 304, 79 a 307, 76 a 309); this benchmark's
// had none, so its read never met the walk over every item that those blocks make on the
// calling thread after the groups. Its estimate now has a technical-conditions number on every
// item and an own unit name on every fourth (blocks 307 and 309, 0.7 MB at 50 000 items): the
// rows of this round on are not comparable with the rounds before. A scratch driver read the
// 50 000-item estimate with those texts 40 times (the lead's libraries and this build's, the
// same file), perf by the clock (cpu-clock, no call stacks) on the calling thread, load
// 19-30, ms a read and its free together (the free runs on the same thread), by symbol:
//                                   lead    this build
//   the groups' own part            31.0    32.2
//   the kernel zeroing fresh pages  24.6     7.2
//   the free (untimed in the rows)  19.4    14.2
//   the per-item texts               6.8     4.4 (the all-items list made, the caller's part)
//   the items' overhead sets         6.4     6.1
//   the resources and variants       6.3     5.8
//   the join and the uses' link      4.9     4.7
//   the kernel moving pages (the machine's other work: try_to_migrate_one, pvm_set_pte)
// Two changes:
// - The per-item texts (304, 307/308, 309) are read split by groups over the kept threads
//   (Wermat2_Kontener_Teksty.h), each part from a view of its groups' bytes, found by a pass
//   over the texts' lengths that also proves every text lies whole in the block; the items'
//   notices are counted by each part and told at the join, as for the groups read in parts.
//   A text cut short anywhere, under 4 096 items, the threads taken or sub-items already in
//   the all-items list: read on one thread as before (the same message, the same items kept).
// - The page zeroing on the calling thread was the parts' buffers of waiting uses (about 11 MB
//   a part at 50 000 items) and their counts by slot, made afresh for every read and faulted
//   in as the uses filled them (the page-fault samples put 77 faults a read of the caller's
//   in the buffer's push_back). The calling thread now keeps the buffers and counts its parts
//   joined (TOdroczoneUzycia::ZapasCzesci) and hands them to the next read's parts, a
//   buffer made anew an eighth larger so that any kept one serves any part.
// The same driver, the lead's libraries and this build's interleaved, five rounds at a load of
// 15.7-17.1, the calling thread's own time (median of 21 reads, 61 at 5 000) and the wall:
//                                   lead                            this build
//   50 000 from memory, caller ms   49.5 31.7 33.6 31.7 41.9        28.8 32.3 26.3 34.3 28.8
//                       wall ms     97.2 69.3 69.6 64.1 99.8        76.5 76.3 75.7 77.0 87.1
//   50 000 from a file, caller ms   46.9 55.2 40.4 49.0 42.3        38.7 40.0 44.1 40.0 43.2
//                       wall ms     89.4 102.3 79.0 98.3 82.4       100.7 87.9 87.2 78.1 103.8
//   5 000 from memory, wall ms      7.35 7.54 6.75 6.62 6.76        6.33 8.34 6.84 7.04 8.58
// The caller's time is down by about a sixth (medians 33.6 -> 28.8 ms from memory, 46.9 ->
// 40.0 from a file); the wall time at this load follows the machine, not the read. This
// benchmark, the lead's build (no texts in its estimate) and this one (texts) interleaved,
// five rounds at a load of 14.1-17.4, warm ms (ratio to the anchor of the same run):
//   odczyt z pamieci (sciana), 50 000  lead 54.5 76.0 55.8 56.9 70.6 (11.2/9.1/10.9/11.5/11.7x)
//                                      here 86.8 78.4 74.7 47.9 90.3 (8.9/8.6/13.8/9.3/9.5x)
//   odczyt z pliku (sciana), 50 000    lead 61.6 122.4 91.8 67.1 93.8
//                                      here 78.3 76.0 93.5 60.7 64.5
//   read+memcpy (sciana), 50 000       lead 4.87 8.37 5.10 4.96 6.02  here 9.71 9.11 5.40 5.13 9.47
//   odczyt z pamieci (sciana), 5 000   lead 5.17 7.46 5.83 7.40 8.97  here 9.79 6.19 8.04 7.85 6.90
//   odczyt z pliku (sciana), 5 000     lead 3.57 11.05 6.28 7.14 11.54 here 7.40 6.66 7.64 7.70 12.44
// Not reached: 3x / 4x the anchor (8.6-13.8x here). The file: "odczyt z pliku" reads the file
// whole into fresh memory (TPlikWPamieci: 9.0-11.9 ms for the 40 MB, 2 faults, huge pages)
// and then reads that memory. Taking the bytes without a copy is dearer on this machine: a
// private mapping of the cached file, populated and touched page by page, took 34-45 ms and
// 585 faults (each page's entry set through the hypervisor). Reading while the parse begins
// would overlap only the resources' read: the header reads the tagged section at the end
// first, and the groups' starts and parts need the groups' bytes whole. Not built.
// Left, as found on the way: the kept threads still fault about 200 times a read inside the
// general allocator (its pages for the texts and arrays the parts make, which the calling
// thread's free of the previous estimate gave back from other threads' pages); the
// resources' read (about 6 ms here) stays serial, as the twenty-ninth round said.
//
// Thirty-first round, the free: why it grew by about 2.5 ms at 50 000 items over the last
// merges, and the mend. A scratch driver (the 50 000-item estimate restored from its undo
// copy as "przywrocenie" does and freed, the median of 11 frees per process) linked with the
// libraries of each merge, interleaved, five rounds at a load of 14-17 on 8 cores, ms:
//   87bdcf53 (main before)                 11.8 / 12.0 / 12.3 / 13.5 / 12.7   median 12.3
//   52bb594d (the free list sorted by bytes) 13.0 / 12.9 / 13.0 / 12.9 / 13.8   median 13.0
//   d4a4c08a (overhead sets in parts)      15.7 / 13.7 / 16.0 / 14.8 / 15.6   median 15.6
//   c1b5bfea (starts found ahead)          13.7 / 17.5 / 18.0 / 15.9 / 18.2   median 17.5
//   e4d9f0d3 (the undo's heap thread)      13.7 / 14.7 / 14.5 / 17.1 / 12.4   median 14.5
//   62f65e70 (lead)                        13.0 / 15.6 / 13.3 / 20.5 / 12.3   median 13.3
//   this build                             12.2 / 12.1 / 13.2 / 11.8 / 16.1   median 12.2
// Each process settles at about 12-13 or about 15-20 ms, so single pairs mislead; a profile of
// the frees alone tells the builds apart every time (perf by the clock, enabled only around
// the frees, 21 frees of 50 000 items, samples): the resources' look-ahead
// (TSrodek::ZapowiedzCzesciZwalniane) 75-85 in 87bdcf53, 170-250 in 52bb594d, 440-560 in
// d4a4c08a, c1b5bfea and the lead's, and pula::WBiegu beside it 7-11 -> 90-180. Neither the
// overhead sets read in parts (switched off, the same 510) nor the parts' uses joined where
// they lie (the join of before put back, the same 440-500) moved it, and callgrind over the
// frees of both ends (20 000 items, the threads' work serialized) counts the same lines
// missed within 4 % and 7 % more instructions in the lead's build. The cause is the unity
// build: a new file of the engine (Wermat2_Narzuty_Czesci.cpp) shifted the batches of eight,
// and Wermat2_Srodki.cpp, compiled with Wermat2_Pula.cpp until then, left its batch, so
// pula::WBiegu (asked by every list's look-ahead: a resource's, its two price lists' and each
// variant's, about six a resource, and the item's four lists) became a call where it had been
// inlined, and the look-ahead it decides waited on the segment header's load in every one.
// WBiegu is now inline in Wermat2_Pula.h (the segment header's layout with it, from
// Wermat2_Pula_Odcinki.h), so no batch decides it. The same profile: the resources'
// look-ahead 72-89, WBiegu gone, the items' look-ahead (TPozycja::ZapowiedzCzesciZwalniane)
// 220-244 against 300-450 in the lead's build and 450-525 in 87bdcf53. Still a call from
// most units: pula::Zwolnij (each object's operator delete) and pula::Przydziel; their fast
// paths touch the thread's own state, not exposed in the header.
// This benchmark, the lead's build (/work/wt-lead/build-n) and this one interleaved, five
// rounds at a load of 19.6-32.8 (one-minute average) on 8 cores, warm ms at 1 000 / 5 000 /
// 50 000 items (lin warm at 50 000):
//   zwolnienie  lead  0.172/2.00/14.9 (1.73)  0.155/1.80/17.3 (2.23)  0.252/1.42/16.5 (1.31)
//                     0.258/1.16/19.3 (1.49)  0.226/1.39/14.8 (1.31)
//              here  0.121/1.63/13.8 (2.29)  0.207/1.80/13.5 (1.30)  0.235/1.87/12.7 (1.08)
//                     0.215/1.76/12.2 (1.14)  0.205/1.26/18.1 (1.77)
//   (median at 50 000 items 16.5 lead, 13.5 here; the cold column 14.7-32.7 lead, 12.7-15.9
//   here but for the last round's 55.1, a disturbed first free)
//   odczyt z pamieci, 50 000   lead 31.5 / 74.5 / 24.1 / 40.5 / 53.9   here 41.1 / 30.0 / 50.2 / 45.7 / 52.1
//   przeliczenie, 50 000       lead 120 / 136 / 130 / 140 / 97        here 114 / 109 / 161 / 95 / 138
//   peak resident memory (GB)  lead 1.31-1.40   here 1.23-1.36
// The read and the recalculation do not reach this change (their rows follow the load). Not
// reached: 1.3 per item in every run (1.08-2.29 here; the ratio still follows the 1 000-item
// free, 0.12-0.24 ms, more than the 50 000-item one). est-dump and est-calc of the 97 .lur
// under tests and of the 1 000, 5 000 and 50 000-item estimates identical to the lead's
// lurtool (the session's clock masked).
// What is left for the ratio stands as the twenty-seventh round said; a smaller step that
// this round measured the need for: the remaining calls of the free into the pool (an
// object's operator delete, the uses' blocks given back one call each, 400 000 at 50 000
// items) inline or taken a list at a time, so that no batch of the unity build moves the
// free again.
//
// Thirty-second round, the read's serial path by the clock, and the starts' pass that ran
// after the resources' read instead of beside it. A scratch build marked each step of the
// calling thread (by the wall clock and the thread's own clock) and the start and end of
// every part on the kept threads; a scratch driver read the 50 000-item estimate (with the
// per-item texts) 21 times, load 30-31 on 8 cores, medians in ms a read:
//                                         lead (wall)             this build (wall / own)
//   the resources, the starts beside      6.6 + 14.2 (see below)  15.4 / 10.4
//   the groups in parts                   57.9                    29.4 / 11.4
//   the groups' join                      1.25                    1.14
//   the uses' link in parts               13.3                    13.0 / 2.5
//   the overhead sets and per-item texts  five splits, 2.2-7.3    2.2-5.7 each (own 0.2-1.2)
//   every other step                      under 1 each            under 1 each
//   the read                              125.2 (own 44.1)        92.5 (own 34.9)
// The caller's own part of the groups is one of four by bytes and takes by the wall clock
// what a kept thread's part takes (17.8-47.1 against 38.9-51.1 at this load): it takes no
// more than its part, and then waits, for the kept threads start 0.1-7.8 ms late and wait
// for processors while they run (the step 29 ms by the wall clock, 11 of them the caller's
// own). The parts are balanced by bytes; what stands between them is the machine.
// The fault: the resources' read and the starts' pass were the two parts of watki::Rozloz,
// the read kept to whichever part the calling thread took. The kept threads, woken by the
// caller's notice, take the lock before the caller comes back for a part: in more than half
// of the reads both parts went to kept threads, one ran the pass, the other found nothing
// to do, and the caller waited for the pass (6.6 ms) and only then read the resources (14.2)
// itself, one after the other. `watki::Obok` (Wermat2_Watki.h) now runs the caller's own
// work on the caller while the kept threads take the parts; a caller done first takes the
// parts none took. The resources' read is the caller's own work there and the pass its one
// part, left by a caller that comes to it first (the groups' read then steps over the
// groups alone, as before).
// The driver, the lead's libraries and this build's interleaved, eleven rounds (the order
// alternated in the last six) at a load of 34-38, medians of 21 reads, ms:
//   wall   lead  63.5 89.4 93.4 124.7 96.1 140.7 135.6 139.8 113.3 141.9 133.9  (median 124.7)
//          here  108.9 113.6 118.0 75.8 107.9 105.0 133.7 95.4 84.8 106.9 82.6  (median 106.9)
//   own    lead  30.1 27.5 32.0 37.9 31.5 40.3 32.8 38.3 30.5 43.0 39.5  (median 32.8)
//          here  43.4 41.4 37.8 27.3 27.9 41.7 30.2 28.6 27.2 39.9 26.8  (median 30.2)
// The rows "(sciana)" of the reads and their anchor now take the median of 15 warm runs at
// every size (3 from 20 000 items before): at this load one run of a 50 000-item read
// swings by 1.5-2x, and three of them gave medians 60 % apart from one run to the next.
// This benchmark, the lead's build (/work/wt-lead/build-p: the median of 3 warm runs by the
// wall clock at 50 000 items) and this one (of 15), interleaved, the order alternated, five
// rounds at a load of 32-38 (one-minute average) on 8 cores, warm ms (ratio to the anchor of
// the same run):
//   odczyt z pamieci (sciana), 50 000  lead 128.3 77.6 86.4 150.7 246.6 (20.8/14.0/15.1/28.7/50.6x)
//                                      here 67.6 74.3 124.0 85.8 75.5   (5.7/11.3/11.0/18.3/8.9x)
//   odczyt z pliku (sciana), 50 000    lead 90.0 153.4 170.8 150.3 118.9 (14.6/27.7/29.8/28.6/24.4x)
//                                      here 79.3 82.2 116.3 103.0 82.8  (6.7/12.5/10.4/21.9/9.8x)
//   read+memcpy (sciana), 50 000       lead 6.18 5.55 5.73 5.26 4.87   here 11.78 6.58 11.24 4.69 8.49
//   odczyt z pamieci (sciana), 5 000   lead 6.40 7.24 5.86 5.39 7.27   here 6.34 6.02 6.11 9.76 10.58
//   odczyt z pliku (sciana), 5 000     lead 6.10 6.42 5.99 5.93 7.46   here 8.82 6.61 6.42 11.39 7.67
// The 50 000-item reads: medians 128.3 -> 75.5 ms from memory, 150.3 -> 82.8 from a file;
// the 5 000-item ones alike but for two disturbed runs here. The anchor itself swung by 2.5x
// between runs at this load. Not reached: 3x / 4x the anchor (5.7-21.9x here).
// est-dump and est-calc of the 97 .lur under tests and of the 1 000, 5 000 and 50 000-item
// estimates identical to the lead's lurtool (the session's clock masked).
// Left, measured but not built: the resources' read in parts (10.4 ms of the caller's own at
// this load, the largest serial step now). Parts could step to their first resource by the
// pass above and read into lists of their own, counted as the groups' parts count their
// notices; but each resource and its variants are numbered as they are added (DodajSrodek,
// TUzyciaRachunku::Numeruj: a line of the resource, of each price list's array and of every
// variant, about six lines a resource), and a join that numbers another thread's resources
// on the caller reads those lines from the other cores: about as much as the half of the read
// it would take away. The numbering must move into the parts (each part numbering from the
// counts of the parts before it, after a first pass that counts), with the slots' arrays
// made to their full size first. The kept threads' late start (0.1-8 ms at this load, each
// split of the read waking them anew: seven a read) is the other half of the wall time.
//
// Thirty-third round, the free: its measure, and the pool's free inline in every unit.
// The measure. "zwolnienie" at 1 000 items freed one estimate right after its own restore:
// about 4 MB, still in the caches, while the 50 000-item free (about 250 MB) meets most of its
// lines in memory; the 1 000-item median settled at about 0.14 or about 0.25 ms from process
// to process with what else the machine cached, and the ratio per item followed it. Now
// (ZmierzZwolnienia) every size restores estimates one after another until they make up
// 50 000 items and frees them from the last restored, each free timed alone; warm is the
// median of those frees (150 at 1 000 items in three rounds of 50, 60 at 5 000, 12 at 20 000,
// 11 at 50 000, one estimate a round as before). The 50 000-item row measures what it did; a
// smaller estimate is freed in the state the largest one's free meets its items in: the same
// objects in the same order, their lines out of the caches but for the last restored (the
// 50 000-item free, from the last item on, meets its last-made lines in the caches too). The
// former row stays as "zwolnienie (jedno)". A scratch driver (restores and frees of the
// benchmark's estimate, the lead's libraries), load 31-36: 1 000 items one at a time 151 ns
// per item, fifty in a row 246-315, 50 000 items 258-424 (its median moves with the load).
// Profile (perf by the clock, switched on only around the frees through perf's control pipe;
// 15 frees of 50 000 items, the lead's libraries): the look-ahead 21.6 % (71 % of it on the
// load of the table pointer of the object two frees ahead, whose lines were asked for one
// free before), pula::Zwolnij 17.5 % (a call from every unit but the pool's; 37 % of it on the
// load of the segment's header, on another page than the block), the lists' frees 7.7 %, the
// items' look-ahead 6.5 %, TWermatLista::Usun 6.2 % (the groups' and resources' lists),
// ~TPozycja 5.7 %, the rest under 4 % each.
// Change: the thread's share of the pool (Wermat2_Pula_Watek.h) is declared in a header, and
// pula::Zwolnij is inline always: a block of one of the two runs whose frees the thread
// counts is a count, without the header's load (such a run stays a run until its count is
// settled); a slab's block joins the thread's list; anything else calls the pool
// (ZwolnijInaczej, which reads no header for those two runs either). An item's uses lie in
// the link's runs and the item in the read's, freed by turns, so the second run is the
// common case. A list's blocks go back a list at a time (pula::ZwolnijWiele). No call of the
// free to the pool depends now on the unit a batch puts its caller in: the bench binary holds
// no out-of-line copy of pula::Zwolnij. TWermatObj::operator delete and the lists' allocator
// stay calls where the compiler chooses (their bodies are the same inline code everywhere).
// The same driver, the lead's libraries and this build's interleaved, load 34-37, ms (median
// of 11 frees of 50 000 items; of 150 of 1 000 items, fifty in a row):
//   50 000 items  lead 15.9 / 12.9 / 13.3   here 13.3 / 11.9 / 11.8
//   1 000 items   lead 0.246 / 0.262 / 0.315   here 0.232 / 0.219 / 0.216
// The same profile after the change: pula::Zwolnij gone as a symbol; the uses' free
// (ZwolnijWiele, 5.2 %) still waits on a header for a quarter of its samples, where a use's
// run is neither of the two counted; the look-ahead's wait for the table pointer is the
// largest single stall (22.7 %), then TWermatLista::Usun (11.6 %, 61 % of it on the load of
// each entry's table pointer before its delete): the resources' list is cleared entry by
// entry through its own Usun with nothing asked ahead, unlike the lists freed whole. That is
// the next piece to take out (the resources freed as the groups' items are, with the
// look-ahead), not begun.
// This benchmark, interleaved, eight rounds at a load of 32-38 (one-minute average) on 8
// cores, warm ms at 1 000 / 50 000 items (lin warm), "lead" the lead's build (the former
// measure), "lead libs" the lead's libraries with this benchmark, "here" this build:
//   zwolnienie (the former measure; five rounds)
//     lead       0.150/18.8 (2.51)  0.155/12.7 (1.64)  0.155/17.8 (2.29)  0.260/19.8 (1.52)  0.124/13.3 (2.14)
//   zwolnienie
//     lead libs  0.268/13.7 (1.02)  0.280/14.4 (1.03)  0.254/13.1 (1.03)  0.340/13.0 (0.77)  0.277/16.2 (1.17)
//                0.261/13.7 (1.05)  0.264/18.1 (1.37)  0.401/15.0 (0.75)
//     here       0.362/18.5 (1.02)  0.356/14.2 (0.80)  0.232/17.6 (1.52)  0.353/15.7 (0.89)  0.233/17.6 (1.52)
//                0.234/17.6 (1.50)  0.226/13.8 (1.22)  0.321/15.9 (0.99)
//   zwolnienie (jedno)
//     lead libs  0.146/14.0 (1.92)  0.274/12.7 (0.92)  0.143/13.6 (1.89)  0.229/14.8 (1.30)  0.167/16.0 (1.92)
//                0.139/14.7 (2.12)  0.146/19.5 (2.68)  0.270/14.6 (1.08)
//     here       0.218/17.2 (1.58)  0.210/14.4 (1.38)  0.111/16.1 (2.90)  0.210/16.8 (1.61)  0.137/12.8 (1.87)
//                0.125/16.7 (2.67)  0.138/14.1 (2.04)  0.201/13.1 (1.31)
//   odczyt z pamieci, 50 000  lead 24.1 36.2 23.0 42.3 33.5; lead libs 64.4 29.3 40.9 44.3 29.8 33.3 29.0 44.6;
//                             here 49.0 38.1 50.6 38.7 24.1 22.7 55.0 33.9
//   przeliczenie, 50 000      lead 149 94 142 189 107; lead libs 93 92 93 98 95 104 105 93;
//                             here 184 95 93 129 156 155 123 92
//   peak resident memory (GB) lead 1.20-1.31, lead libs 1.20-1.33, here 1.19-1.25
// The new measure holds the ratio at 0.75-1.37 with the lead's libraries (former measure
// 0.92-2.68 in the same processes), at 0.80-1.52 here: the 1 000-item frees in a row still
// settle at about 0.23 or about 0.35 ms per process, and the 50 000-item one at 13-14 or
// 16-18 ms. In this benchmark's process the 50 000-item free was slower here in six of eight
// pairs (median 16.8 against 14.2 ms) while the driver's was faster in all three; not
// explained at this load (the benchmark's process holds 1.3 GB and the frees of the rows
// before it on the freeing thread). Not reached: 1.3 in every run.
// Taken: the measure. Not taken: the pool's change above (in this benchmark's process the
// 50 000-item free was slower with it in six of eight pairs, the ratio over 1.3 in three of
// eight, against one of eight with the lead's libraries); it waits for a quiet machine.
//
// Thirty-fourth round, the read's serial path by the clock again, and two ways tried of not
// waiting for the kept threads; neither taken. A scratch build timed each step of the calling
// thread by the wall clock (its whole read also by its own thread clock) and, in
// watki::Rozloz, each part's run, the caller's wait for the kept threads and how late each
// kept thread took its first part of a split; a scratch driver read the 50 000-item estimate
// (with the per-item texts) 21 times at a load of 26 on 8 cores, medians in ms a read:
//   the read                                  106.2 (the caller's own 29.8)
//   the resources' read (the caller)           10.6 (the starts' pass beside it ends first)
//   the groups in parts                        49.6 (their starts 2.0, the join 0.9)
//   the uses' link in parts                    12.9
//   the tagged blocks                          18.1 (104: 2.3, 106: 2.9, 307: 6.3, 309: 2.7)
//   every other step                           under 0.3 each
//   over the read's seven splits: the caller ran parts for 36.2 and then waited for the kept
//   threads 17.5; the kept threads ran parts for 136.8 (summed over the three); the last of
//   them to take a part of a split took it 23.9 ms late summed over the splits.
// Against a read() of 4.5 ms: the read's own work (about 30 ms on the caller, more than as
// much again on the kept threads) is stretched by the machine: at this load each thread
// waits for a processor most of the time, and a part started late or running slower holds
// up the end of every split while the caller waits with its own share done.
// Tried, switched in one scratch process read by read (41 reads each, load 26-28), medians
// in ms. "Parts": per thread of Rownolegle, for the groups, the items' overhead sets, the
// per-item texts and the uses' link, each part taken by the thread free next, so that a
// thread started late leaves its share to the others. "Awake": the kept threads yielding in
// a loop instead of sleeping, for 1 ms after a part and while the read lasts.
//                             1 part, asleep   3 parts, asleep   1 part, awake   3 parts, awake   2 parts, awake
//   the read                  108.8            111.1             115.4           104.0            102.7
//   the caller's own          38.2             39.4              46.6            42.2             41.0
//   the groups                54.3             52.4              50.4            46.6             47.7
//   the groups' join          1.03             1.84              1.11            1.73             1.47
//   the uses' link            11.9             19.0              12.5            18.8             14.8
//   the caller's wait         18.2             11.2              15.2            9.2              11.9
// - Awake: a kept thread that yields stays runnable but at this load gets a processor no
//   sooner than a woken one (the latest start of a split 23.9 ms summed asleep, 24.6 awake,
//   one part a thread), and takes processor time from the rest; the caller's own time grew.
// - More parts: the caller waits less at the splits' ends (18.2 -> 11.2) and does the more
//   itself; the read as a whole no faster. The uses' link grows with its parts (each part
//   walks every waiting use for those of its own slots), and each part of the groups counts
//   its uses in an array over all the slots, added up at the join on the caller (0.7-0.8 ms
//   more at three parts a thread). This benchmark with the groups, the sets and the texts at
//   three parts a thread (the link at one), the lead's build (/work/wt-lead/build-p) and that
//   one interleaved, the order alternated, ten rounds at a load of 27-38 (one-minute
//   average), warm ms by the wall clock:
//     odczyt z pamieci (sciana), 50 000  lead 89.0 197.8 125.6 89.7 114.4 80.3 108.4 77.6 63.7 63.1 (median 89.7)
//                                        parts 103.8 120.4 139.2 109.4 87.0 83.6 99.8 87.0 70.5 131.5 (median 103.8)
//     odczyt z pliku (sciana), 50 000    lead 91.9 126.5 131.5 138.7 132.4 73.5 86.6 99.1 77.8 64.7 (median 99.1)
//                                        parts 90.5 129.3 94.7 93.3 95.2 86.7 97.9 89.2 75.5 76.9 (median 93.3)
//     read+memcpy (sciana), 50 000       4.1-14.2 in both
//     odczyt z pamieci (sciana), 5 000   lead median 10.2, parts 9.2 (5.2-16.3 in both)
//   Ratios to the anchor of the same run 7.9-31.9x in both. On a quiet machine the kept
//   threads wake in time and only the join's cost would remain. Not taken.
// Not reached: 3x / 4x the anchor, by far, at this load; the reads' rows follow the machine
// more than any of the above. est-dump and est-calc of the 97 .lur under tests and of the
// 1 000, 5 000 and 50 000-item estimates were identical to the lead's lurtool with the parts
// (nothing of the read changed in what it builds).
// Left, as measured: the resources' read on the caller (10.6 ms at load 26) stays the largest
// serial step (the twenty-ninth and thirty-second rounds say what its parts need); were the
// parts made finer after all, the counts by slot should be one array a thread instead of one
// a part (a part taking a free one at its start: at most Rownolegle() run at once), so that
// the join does not grow with them.
//
// Thirty-fifth round, the read by the clock at 5 000 and 50 000 items, split and on one thread,
// and the small splits of a 5 000-item read left on the calling thread. A scratch build timed
// each step of the calling thread (wall and thread clock, minor faults) and, in watki::Rozloz,
// each part, the caller's wait and how late each kept thread took a part; a scratch driver read
// this benchmark's estimate (with the per-item texts) 21 times at 50 000 items and 61-101 at
// 5 000, load 18-25 on 8 cores (the first quiet minutes went to building), ms a read:
//                                      50 000 split        50 000 alone        5 000 split   5 000 alone
//                                      (wall / own)        (wall / own)        (wall)        (wall)
//   the read (mean)                    73.1 / 32.7         98.2 / 86.7         10.5          9.4
//   the resources (the starts beside)   9.5 / 8.5 (4.0)    13.4 / 12.2          1.8           1.5
//   the groups                         33.1 / 10.9         52.5 / 46.0          3.5           5.3
//     the parts summed                 95.0 / 51.7 (each part off a processor half its time)
//     the join                          1.7
//   the uses' link                     10.5 / 4.3          11.9 / 10.4          2.4           0.9
//   the tagged blocks                  16.0 / 6.7          19.6 / 17.4          2.7           1.6
//     104 / 106 / 307 / 309            2.5 / 3.5 / 7.1 / 1.9 (wall)
//     the same at 5 000 (wall)         split 0.59 / 0.61 / 0.83 / 0.43, alone 0.24 / 0.32 / 0.54 / 0.17
//   the caller waited for kept threads 18.2 over 7 splits at 50 000, 1.9 over 8 at 5 000; the kept
//   threads took their parts 16.6 and 8.0 ms late summed (17.6 and 21.5 parts a read)
//   page faults a read                 0-2 (huge pages, the pool's runs kept)
// The work itself, on one thread by its own clock: 1.71 us an item at 50 000, 1.78 at 5 000 (the
// same), against the anchor's 0.1. Split perfectly over the four parts the work alone would take
// about 21 ms at 50 000, over the 16 ms of three anchors: the ratio asked for needs the work
// per item cut by half or more (objects and bytes), not only a better split. At 5 000 items the
// split gains on the groups (5.3 -> 3.5 ms) and loses on each smaller step (the link and the four
// per-item blocks: 1.2-1.5 ms more each by the wall at this load), whose parts are over before a
// kept thread has woken for them; the per-item time there is above 50 000's for those wakes, not
// for the work.
// Four quarters at once (this benchmark, the lead's build, load 25-30, five rounds): 1.5-13x one
// quarter alone by the wall, the slowest part's own clock 0.4-6x, and 54-97 ms of it ready without
// a processor. At 13:24 (load 4.6 rising to 13): 2.70x by the wall, 1.32x by the part's own clock,
// 34.3 of its 77.1 ms without a processor. Faults 0-5 a read (the runs are kept, huge pages), the
// pool's shared lock once per 256 KB run (about 130 a quarter), no lock waited on: the parts share
// the memory (1.3x, as four memcpy at once in the twenty-sixth round) and wait for processors.
// A profile by the clock of the reads alone (all threads): TOdroczoneUzycia::Dodaj 9.9 % (37 % of
// it on a part's count of its slot, a line the uses' look-ahead does not ask for), the link's parts
// 4.8, the objects' headers 3.8, the uses' look-ahead 3.7, TPozSrodek::CreateFromStream 3.6, the
// items' overhead sets 3.1, the rest under 2.5 each.
// Tried, each switched read by read in one scratch process (40 reads, three or four processes,
// load 26-29), not taken:
// - The link written by buffers: each part's buffer joined with its counts by slot, the lists
//   grown by slots as now, then each buffer written by a thread of its own where those counts
//   place it (no part walks the others' uses). The second split's wake cost more than the walk
//   saved: the link 17.4-20.8 ms against 15.4-18.6, the caller's own 5.5-6.4 against 2.9-4.3.
// - The part's count of a use's slot asked for with the slot in the uses' look-ahead: the groups'
//   parts' own time summed 28.1-32.6 ms against 28.9-35.5, inside the spread.
// Change: the steps that go item by item after the groups (the overhead sets of 104 and 106, the
// per-item texts) split from 16 384 items on (4 096 before), and the uses' link from 65 536 uses
// on (in parts of 16 384 or more, as before): at 5 000 items each of them runs on the calling
// thread, while the groups and the resources with the starts' pass still split (from 1 MB of
// group records); from 20 000 items every split is as it was. One threshold
// (NajmniejPozycjiWCzesciach, Wermat2_Grupy_Naprzod.h); the tests of the read in parts hold it at
// 4 096, so their 5 000-item estimates still read in the parts a large one's is read in.
// Lead's build (/work/wt-lead/build-p) and this one interleaved, the order alternated, five
// rounds at a load of 14-23 (one-minute average) on 8 cores, warm ms by the wall clock (ratio to
// the anchor of the same run):
//   odczyt z pamieci (sciana), 5 000   lead 9.31 6.16 11.24 6.42 9.38 (median 9.31; 23-42x)
//                                      here 5.94 5.70 6.61 8.77 5.97  (median 5.97; 21-33x)
//   odczyt z pliku (sciana), 5 000     lead 12.21 17.13 6.09 10.45 6.93 (median 10.45)
//                                      here 6.67 7.66 9.47 8.62 6.28    (median 7.66)
//   read+memcpy (sciana), 5 000        0.21-0.32 in both
//   odczyt z pamieci (sciana), 50 000  lead 77.7 123.6 81.0 52.1 58.3 (median 77.7; 10-15x)
//                                      here 46.4 90.4 91.0 68.4 79.2  (median 79.2; 10-14x)
//   odczyt z pliku (sciana), 50 000    lead 56.9 83.4 115.6 60.3 59.2 (median 60.3)
//                                      here 55.9 70.9 74.4 69.1 76.6  (median 70.9)
//   read+memcpy (sciana), 50 000       4.5-9.2 in both
// At 5 000 items 1.19 us an item here (median) against 1.58 at 50 000 in the same runs (lead
// 1.86 against 1.55). The 50 000-item read is the same code in both (its rows follow the load).
// Not reached: 3x / 4x the anchor, by far (10-14x at 50 000 here, 21-33x at 5 000). est-dump and
// est-calc of the 97 .lur under tests and of the 5 000 and 50 000-item estimates (with the
// per-item texts) identical to the lead's lurtool.
// Left: the work per item (1.7 us on one thread): the uses (400 000 objects at 50 000 items,
// about a quarter of the profile with their link and counts), the resources' read on the calling
// thread (8.5-12 ms at this load, the largest serial step; its parts need the numbering of
// resources and variants moved into them, as the thirty-second round said), and the items' own
// objects and texts (13 objects and 2.6 KB an item).
