#include "engine/Wermat2_Pula.h"
#include "engine/Wermat2_Pula_Odcinki.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

using namespace lurax;

namespace {

struct TBlok {
    unsigned char* p;
    std::size_t n;
    unsigned char wzor;
};

void Wypelnij(TBlok& b) { std::memset(b.p, b.wzor, b.n); }

bool Caly(const TBlok& b) {
    return std::all_of(b.p, b.p + b.n, [&](unsigned char c) { return c == b.wzor; });
}

constexpr std::size_t kMB = 1024 * 1024;
constexpr std::size_t kKrok = pula::kKrokKlasy;
constexpr std::uintptr_t kOdcinek = 256 * 1024;

std::uintptr_t Odcinek(const void* p) { return reinterpret_cast<std::uintptr_t>(p) & ~(kOdcinek - 1); }

// Blocks of the sizes given in turn, `bajtow` in all, each filled with a pattern of its own.
std::vector<TBlok> Wez(std::size_t bajtow, std::vector<std::size_t> rozmiary = {48, 208, 1000, 4000}) {
    std::vector<TBlok> bloki;
    unsigned char wzor = 1;
    for (std::size_t i = 0, razem = 0; razem < bajtow; ++i) {
        const std::size_t n = rozmiary[i % rozmiary.size()];
        bloki.push_back({static_cast<unsigned char*>(pula::Przydziel(n)), n, wzor});
        Wypelnij(bloki.back());
        wzor = wzor == 255 ? 1 : wzor + 1;
        razem += n;
    }
    return bloki;
}

void Zwolnij(const std::vector<TBlok>& bloki) {
    for (const TBlok& b : bloki) pula::Zwolnij(b.p, b.n);
}

bool Cale(const std::vector<TBlok>& bloki) { return std::all_of(bloki.begin(), bloki.end(), Caly); }

// A thread that stays alive between the jobs it is given, each done before `Wykonaj`
// returns: its free lists and the slab it cuts stay its own meanwhile.
class TPomocnik {
public:
    TPomocnik() : watek_([this] { Petla(); }) {}
    ~TPomocnik() {
        Wykonaj(nullptr);
        watek_.join();
    }
    void Wykonaj(std::function<void()> zadanie) {
        std::unique_lock lock(m_);
        zadanie_ = std::move(zadanie);
        jest_ = true;
        cv_.notify_all();
        cv_.wait(lock, [&] { return !jest_; });
    }

private:
    void Petla() {
        for (bool dalej = true; dalej;) {
            std::unique_lock lock(m_);
            cv_.wait(lock, [&] { return jest_; });
            dalej = static_cast<bool>(zadanie_);
            if (dalej) zadanie_();
            jest_ = false;
            cv_.notify_all();
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::function<void()> zadanie_;
    bool jest_ = false;
    std::thread watek_;  // last: it starts once the rest is ready
};

}  // namespace

// Sizes on both sides of the class steps and of the largest class: a block cut or reused
// from the wrong class, or bumped over its neighbour in a run, overlaps it and the pattern of
// one of them breaks. Outside a build scope, inside one, and inside nested ones (the blocks
// taken after the inner scope closed go on in the outer scope's run).
TEST(ObjectPool, BlocksKeepTheirBytesWhileOthersAreFreedAndTakenAgain) {
    const std::size_t rozmiary[] = {1, 15, 16, 17, 100, 4095, 4096, 4097, 10000};
    for (int zakresy = 0; zakresy <= 2; ++zakresy) {
        std::optional<pula::TZakresBudowy> zewnetrzny, wewnetrzny;
        if (zakresy > 0) zewnetrzny.emplace();
        if (zakresy > 1) wewnetrzny.emplace();
        std::vector<TBlok> bloki;
        unsigned char wzor = 1;
        auto wez = [&](std::size_t n) {
            TBlok b{static_cast<unsigned char*>(pula::Przydziel(n)), n, wzor++};
            if (wzor == 0) wzor = 1;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.p) % 16, 0u) << n;
            Wypelnij(b);
            bloki.push_back(b);
        };
        // Over 2 MB of blocks, so that a scope fills several runs and huge pages.
        for (int i = 0; i < 300; ++i)
            for (std::size_t n : rozmiary) wez(n);
        std::vector<TBlok> zostaja;
        for (std::size_t i = 0; i < bloki.size(); ++i) {
            if (i % 2) pula::Zwolnij(bloki[i].p, bloki[i].n);
            else zostaja.push_back(bloki[i]);
        }
        bloki = zostaja;
        wewnetrzny.reset();
        for (int i = 0; i < 150; ++i)
            for (std::size_t n : rozmiary) wez(n);
        for (const TBlok& b : bloki) EXPECT_TRUE(Caly(b)) << b.n << " in " << zakresy << " scopes";
        zewnetrzny.reset();
        for (const TBlok& b : bloki) pula::Zwolnij(b.p, b.n);
    }
}

// A run goes back to the store when its last block is freed, on whatever thread and whether
// its scope is still open or not, once the freeing thread settles its frees; the next build
// takes it first. The last block handed out, freed at once inside the scope, is handed out
// again; any other freed block is dead until its run goes back.
TEST(ObjectPool, ARunGoesBackWithItsLastBlockAndServesTheNextBuild) {
    if (!pula::Czynna()) GTEST_SKIP() << "the sanitizer build uses the general allocator";
    constexpr std::uintptr_t kBieg = 256 * 1024;
    auto biegBloku = [](void* p) { return reinterpret_cast<std::uintptr_t>(p) & ~(kBieg - 1); };
    pula::Uporzadkuj();  // what earlier tests freed on this thread is settled before counting
    const pula::TStanBiegow przed = pula::StanBiegow();
    struct TPrzypadek {
        const char* nazwa;
        bool zwalniaInnyWatek;
        bool zwalniaPrzedKoncemZakresu;
    };
    const TPrzypadek przypadki[] = {
        {"freed here after the scope", false, false},
        {"freed on another thread after the scope", true, false},
        {"freed on another thread inside the scope", true, true},
    };
    std::uintptr_t poprzedni = 0;
    for (const TPrzypadek& p : przypadki) {
        std::vector<void*> bloki;
        auto zwolnij = [&] {
            auto wszystkie = [&] {
                for (void* b : bloki) pula::Zwolnij(b, 48);
            };
            if (p.zwalniaInnyWatek) std::thread(wszystkie).join();
            else wszystkie();
            pula::Uporzadkuj();  // as a freed estimate does: this thread settles its frees
        };
        {
            pula::TZakresBudowy zakres;
            void* tymczasowy = pula::Przydziel(200);
            pula::Zwolnij(tymczasowy, 200);
            EXPECT_EQ(pula::Przydziel(48), tymczasowy) << p.nazwa;
            bloki.push_back(tymczasowy);
            for (int i = 0; i < 100; ++i) bloki.push_back(pula::Przydziel(48));
            if (poprzedni) {
                EXPECT_EQ(biegBloku(bloki.front()), poprzedni) << p.nazwa;
            }
            poprzedni = biegBloku(bloki.front());
            EXPECT_EQ(biegBloku(bloki.back()), poprzedni) << p.nazwa;
            EXPECT_EQ(pula::StanBiegow().WUzyciu, przed.WUzyciu + 1) << p.nazwa;
            const std::uint64_t martwe = pula::LicznikiWatku().MartweWBiegach;
            pula::Zwolnij(bloki[50], 48);
            bloki.erase(bloki.begin() + 50);
            EXPECT_EQ(pula::LicznikiWatku().MartweWBiegach, martwe + 48) << p.nazwa;
            if (p.zwalniaPrzedKoncemZakresu) {
                zwolnij();
                EXPECT_EQ(pula::StanBiegow().WUzyciu, przed.WUzyciu + 1) << p.nazwa << ": the run is being filled";
            }
        }
        if (!p.zwalniaPrzedKoncemZakresu) {
            const std::uint64_t martwe = pula::LicznikiWatku().MartweWBiegach;
            EXPECT_EQ(pula::StanBiegow().WUzyciu, przed.WUzyciu + 1) << p.nazwa;
            pula::Zwolnij(bloki.back(), 48);
            bloki.pop_back();
            EXPECT_EQ(pula::StanBiegow().WUzyciu, przed.WUzyciu + 1) << p.nazwa;
            EXPECT_EQ(pula::LicznikiWatku().MartweWBiegach, martwe + 48) << p.nazwa << ": not taken back outside";
            zwolnij();
        }
        EXPECT_EQ(pula::StanBiegow().WUzyciu, przed.WUzyciu) << p.nazwa;
        EXPECT_GE(pula::StanBiegow().WZapasie, 1u) << p.nazwa;
    }
}

// The lists' arrays: inside a build scope they lie in its run only where the arrays' own
// scope is open too (a vector grown there and then outside keeps its data whichever way it
// moved); the run goes back with its last array, and blocks outside runs and larger than the
// pool's classes are never taken for run blocks.
TEST(ObjectPool, ListArraysLieInTheBuildsRunOnlyWhereAsked) {
    if (!pula::Czynna()) GTEST_SKIP() << "the sanitizer build uses the general allocator";
    using TTablica = std::vector<std::uintptr_t, pula::TAlokatorTablic<std::uintptr_t>>;
    const auto wBiegu = [](const TTablica& t) { return pula::WBiegu(t.data(), t.capacity() * sizeof(std::uintptr_t)); };
    pula::Uporzadkuj();
    const pula::TStanBiegow przed = pula::StanBiegow();
    TTablica poza, wlasna, duza;
    {
        pula::TZakresBudowy zakres;
        poza.assign(8, 1);
        pula::TTabliceWBiegach tablice;
        for (std::uintptr_t i = 0; i < 100; ++i) wlasna.push_back(i);
        duza.assign(1000, 3);  // 8 000 bytes: the general allocator's
    }
    EXPECT_FALSE(wBiegu(poza)) << "an array of the build without its scope";
    EXPECT_TRUE(wBiegu(wlasna));
    EXPECT_FALSE(wBiegu(duza));
    EXPECT_EQ(pula::StanBiegow().WUzyciu, przed.WUzyciu + 1);
    // Grown after the build: out of the run, the entries kept; the run keeps its count.
    wlasna.reserve(300);
    EXPECT_FALSE(wBiegu(wlasna));
    for (std::uintptr_t i = 0; i < 100; ++i) ASSERT_EQ(wlasna[i], i);
    pula::Uporzadkuj();
    EXPECT_EQ(pula::StanBiegow().WUzyciu, przed.WUzyciu) << "the run's last array went back as it was grown";
    EXPECT_EQ(poza, TTablica(8, 1));
    EXPECT_EQ(duza, TTablica(1000, 3));
}

// A build of more than one chunk: every run counts only its own blocks (a block that found
// the wrong header would give back a run still in use or keep an empty one), one live block
// keeps its run alone, and the empty runs then serve as slabs before fresh memory is cut.
TEST(ObjectPool, EachRunOfALargeBuildCountsItsOwnBlocks) {
    if (!pula::Czynna()) GTEST_SKIP() << "the sanitizer build uses the general allocator";
    constexpr std::uintptr_t kBieg = 256 * 1024;
    pula::Uporzadkuj();
    const pula::TStanBiegow przed = pula::StanBiegow();
    std::vector<void*> bloki;
    std::set<std::uintptr_t> biegi;
    {
        pula::TZakresBudowy zakres;
        for (int i = 0; i < 1200; ++i) {
            bloki.push_back(pula::Przydziel(4096));
            biegi.insert(reinterpret_cast<std::uintptr_t>(bloki.back()) & ~(kBieg - 1));
        }
    }
    ASSERT_GT(biegi.size(), 8u) << "the build should span more than one 2 MB chunk";
    EXPECT_EQ(pula::StanBiegow().WUzyciu, przed.WUzyciu + biegi.size());
    // Every block but the first freed, a run at a time settled: the first block's run stays.
    for (std::size_t i = 1; i < bloki.size(); ++i) {
        pula::Zwolnij(bloki[i], 4096);
        if (i % 100 == 0) pula::Uporzadkuj();
    }
    pula::Uporzadkuj();
    EXPECT_EQ(pula::StanBiegow().WUzyciu, przed.WUzyciu + 1);
    pula::Zwolnij(bloki[0], 4096);
    pula::Uporzadkuj();
    EXPECT_EQ(pula::StanBiegow().WUzyciu, przed.WUzyciu);
    EXPECT_GE(pula::StanBiegow().WZapasie, biegi.size());

    // A thread of its own, and a class no model object uses: no slab half cut and no free
    // blocks of earlier work.
    constexpr std::size_t kRozmiar = 3360;
    const std::size_t zSystemu = pula::StanBiegow().ZSystemu;
    std::thread([&] {
        std::vector<void*> wolne;
        for (int i = 0; i < 600; ++i) wolne.push_back(pula::Przydziel(kRozmiar));
        EXPECT_TRUE(std::all_of(wolne.begin(), wolne.end(), [&](void* b) {
            return biegi.contains(reinterpret_cast<std::uintptr_t>(b) & ~(kBieg - 1));
        }));
        for (void* b : wolne) pula::Zwolnij(b, kRozmiar);
    }).join();
    EXPECT_EQ(pula::StanBiegow().ZSystemu, zSystemu);
}

// A thread that ends leaves its free blocks for the next thread that runs short, which
// takes every one of them before cutting fresh memory; a block freed on a thread other than
// its own is simply reused there.
TEST(ObjectPool, FreeBlocksOfAnEndedThreadServeTheNextThread) {
    if (!pula::Czynna()) GTEST_SKIP() << "the sanitizer build uses the general allocator";
    constexpr std::size_t kRozmiar = 1984;
    constexpr int kIle = 500;
    std::vector<void*> wziete(kIle);
    for (void*& p : wziete) p = pula::Przydziel(kRozmiar);
    std::thread([&] {
        for (void* p : wziete) pula::Zwolnij(p, kRozmiar);
    }).join();
    std::vector<void*> drugie(kIle);
    std::thread([&] {
        for (void*& p : drugie) p = pula::Przydziel(kRozmiar);
        for (void* p : drugie) std::memset(p, 0x5A, kRozmiar);
    }).join();
    const std::set<void*> pierwsze(wziete.begin(), wziete.end());
    const std::set<void*> ponowne(drugie.begin(), drugie.end());
    EXPECT_EQ(ponowne.size(), static_cast<std::size_t>(kIle));
    EXPECT_EQ(ponowne, pierwsze);
    for (void* p : drugie) pula::Zwolnij(p, kRozmiar);
}

// Blocks freed in a scrambled order come back scrambled, each next one on another page; once
// they were handed out that way, `Uporzadkuj` puts the free ones back into address order.
TEST(ObjectPool, ScrambledFreeBlocksComeBackInAddressOrder) {
    if (!pula::Czynna()) GTEST_SKIP() << "the sanitizer build uses the general allocator";
    // On a thread of its own: a thread that sorted a class lately waits before it sorts it
    // again, and this one must start without that history (as when the test is repeated).
    std::thread([] {
        constexpr std::size_t kRozmiar = 3000;  // a class no model object uses
        constexpr int kIle = 2000;
        std::vector<void*> bloki(kIle);
        for (void*& p : bloki) p = pula::Przydziel(kRozmiar);
        auto zwolnijWymieszane = [&] {
            // A fixed permutation: every 7th block, round and round.
            for (int i = 0; i < kIle; ++i) pula::Zwolnij(bloki[(i * 7) % kIle], kRozmiar);
        };
        zwolnijWymieszane();
        for (void*& p : bloki) p = pula::Przydziel(kRozmiar);
        EXPECT_FALSE(std::is_sorted(bloki.begin(), bloki.end(), std::less<void*>()));
        zwolnijWymieszane();
        pula::Uporzadkuj();
        std::vector<void*> ponowne(kIle);
        for (void*& p : ponowne) p = pula::Przydziel(kRozmiar);
        EXPECT_TRUE(std::is_sorted(ponowne.begin(), ponowne.end(), std::less<void*>()));
        EXPECT_EQ(std::set<void*>(ponowne.begin(), ponowne.end()), std::set<void*>(bloki.begin(), bloki.end()));
        for (void* p : ponowne) pula::Zwolnij(p, kRozmiar);
    }).join();
}

// The sort of a free list on its own: blocks of two areas far apart (the span of addresses
// takes several of the sort's passes, some of whose bytes are alike in every address), in
// a scrambled order; a list of one block and an empty one stay as they are.
TEST(ObjectPool, AFreeListSortsIntoAddressOrderWithItsLastBlockKept) {
    using pula::odcinki::TWolny;
    constexpr std::size_t kIle = 300;
    // Every other entry: the pool's blocks are 16-byte aligned, and the sort relies on it.
    std::vector<TWolny> blizej(2 * kIle);
    const auto dalekie = std::make_unique_for_overwrite<TWolny[]>(kIle * 1000);  // a mapping of its own
    std::vector<TWolny*> bloki;
    for (std::size_t i = 0; i < kIle; ++i) bloki.push_back(&blizej[2 * ((i * 7) % kIle)]);
    for (std::size_t i = 0; i < kIle; ++i) bloki.push_back(&dalekie[((i * 13) % kIle) * 1000]);
    std::rotate(bloki.begin(), bloki.begin() + 250, bloki.end());
    for (std::size_t i = 0; i + 1 < bloki.size(); ++i) bloki[i]->nast = bloki[i + 1];
    bloki.back()->nast = nullptr;
    TWolny* glowa = bloki.front();
    TWolny* ogon = bloki.back();
    std::vector<TWolny*> miejsce;
    pula::odcinki::Sortuj(glowa, ogon, miejsce);
    std::vector<TWolny*> po;
    for (TWolny* w = glowa; w; w = w->nast) po.push_back(w);
    std::sort(bloki.begin(), bloki.end(), std::less<TWolny*>());
    EXPECT_EQ(po, bloki);
    EXPECT_EQ(ogon, bloki.back());

    TWolny jeden{nullptr};
    glowa = ogon = &jeden;
    pula::odcinki::Sortuj(glowa, ogon, miejsce);
    EXPECT_EQ(glowa, &jeden);
    EXPECT_EQ(ogon, &jeden);
    EXPECT_EQ(jeden.nast, nullptr);
    glowa = nullptr;
    pula::odcinki::Sortuj(glowa, ogon, miejsce);
    EXPECT_EQ(glowa, nullptr);
}

// A thread that frees what another builds, and lives on, hands its blocks over after each
// batch: the building thread takes every one of them before cutting fresh memory, in address
// order though they were freed scrambled.
TEST(ObjectPool, BlocksFreedOnALivingThreadServeTheBuilderOnceHandedOver) {
    if (!pula::Czynna()) GTEST_SKIP() << "the sanitizer build uses the general allocator";
    constexpr std::size_t kRozmiar = 3500;  // a class no model object or other test uses
    constexpr int kIle = 2000;
    std::vector<void*> bloki(kIle);
    for (void*& p : bloki) p = pula::Przydziel(kRozmiar);
    std::mutex m;
    std::condition_variable cv;
    bool oddane = false, koniec = false;
    std::thread zwalniajacy([&] {
        for (int i = 0; i < kIle; ++i) pula::Zwolnij(bloki[(i * 7) % kIle], kRozmiar);
        pula::OddajWspolnym();
        std::unique_lock lock(m);
        oddane = true;
        cv.notify_all();
        cv.wait(lock, [&] { return koniec; });
    });
    std::vector<void*> ponowne(kIle);
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return oddane; });
        for (void*& p : ponowne) p = pula::Przydziel(kRozmiar);
        koniec = true;
    }
    cv.notify_all();
    zwalniajacy.join();
    EXPECT_EQ(std::set<void*>(ponowne.begin(), ponowne.end()), std::set<void*>(bloki.begin(), bloki.end()));
    EXPECT_TRUE(std::is_sorted(ponowne.begin(), ponowne.end(), std::less<void*>()));
    for (void* p : ponowne) pula::Zwolnij(p, kRozmiar);
}

// The counts a benchmark takes over an operation: per class of the block's size, what the
// thread took and freed; a block above the largest class is the general allocator's and
// counts nowhere.
TEST(ObjectPool, CountsTheBlocksTakenAndFreedPerSizeClass) {
    if (!pula::Czynna()) GTEST_SKIP() << "every block comes from the general allocator here";
    struct TPrzypadek {
        std::size_t rozmiar;
        int klasa;  // -1: not the pool's
    };
    const TPrzypadek przypadki[] = {{1, 0}, {16, 0}, {17, 1}, {208, 12}, {4096, 255}, {4097, -1}};
    for (const TPrzypadek& p : przypadki) {
        const pula::TLicznikiBlokow przed = pula::LicznikiWatku();
        std::vector<void*> bloki;
        for (int i = 0; i < 5; ++i) bloki.push_back(pula::Przydziel(p.rozmiar));
        for (int i = 0; i < 3; ++i) pula::Zwolnij(bloki[static_cast<std::size_t>(i)], p.rozmiar);
        const pula::TLicznikiBlokow& po = pula::LicznikiWatku();
        for (std::size_t k = 0; k < pula::kKlasRozmiaru; ++k) {
            const bool ta = static_cast<int>(k) == p.klasa;
            EXPECT_EQ(po.Wziete[k] - przed.Wziete[k], ta ? 5u : 0u) << p.rozmiar << " class " << k;
            EXPECT_EQ(po.Zwolnione[k] - przed.Zwolnione[k], ta ? 3u : 0u) << p.rozmiar << " class " << k;
        }
        for (int i = 3; i < 5; ++i) pula::Zwolnij(bloki[static_cast<std::size_t>(i)], p.rozmiar);
    }
}

// The segments are one reservoir: an estimate built by edits and freed serves the next build
// (which has to sweep, the store of empty runs holding less than it needs), and that build,
// freed, serves the next edits, with no fresh memory either way. Half the edits' slabs keep
// one live block, so the lists the sweep filters hold blocks of slabs it takes and of slabs
// it leaves, side by side: a block left on a list in a slab that became a run would be
// handed out again over the build.
TEST(ObjectPool, SlabsAndRunsServeEachOtherWithoutFreshMemory) {
    if (!pula::Czynna()) GTEST_SKIP() << "the sanitizer build uses the general allocator";
    // Threads of their own: lists and a slab being cut that no earlier work left.
    std::thread([] {
        std::vector<TBlok> edycje = Wez(6 * kMB), zywe;
        std::set<std::uintptr_t> odcinki;
        for (const TBlok& b : edycje) {
            const bool pierwszyWOdcinku = odcinki.insert(Odcinek(b.p)).second;
            if (pierwszyWOdcinku && odcinki.size() % 2) zywe.push_back(b);
            else pula::Zwolnij(b.p, b.n);
        }
        const pula::TStanBiegow przed = pula::StanBiegow();
        std::vector<TBlok> budowa;
        {
            pula::TZakresBudowy zakres;
            budowa = Wez(przed.WZapasie * kOdcinek + 2 * kMB);
        }
        EXPECT_EQ(pula::StanBiegow().ZSystemu, przed.ZSystemu);
        const std::vector<TBlok> ponowne = Wez(3 * kMB);
        EXPECT_TRUE(Cale(budowa));
        EXPECT_TRUE(Cale(zywe));
        EXPECT_TRUE(Cale(ponowne));
        Zwolnij(ponowne);
        Zwolnij(zywe);
        Zwolnij(budowa);
        pula::Uporzadkuj();
    }).join();
    // A class that neither the first thread's blocks, now in the common store, nor model
    // objects serve.
    const pula::TStanBiegow przed = pula::StanBiegow();
    ASSERT_GE(przed.WZapasie * kOdcinek, 2 * kMB);
    std::thread([&] {
        const std::vector<TBlok> edycje = Wez(2 * kMB, {3408});
        EXPECT_EQ(pula::StanBiegow().ZSystemu, przed.ZSystemu);
        EXPECT_LT(pula::StanBiegow().WZapasie, przed.WZapasie);
        EXPECT_TRUE(Cale(edycje));
        Zwolnij(edycje);
    }).join();
}

// A sweep that finds nothing wholly free (every slab keeps a live block) makes the next one
// wait for fresh frees, not for the lists to grow past what it left: once edits have taken
// those blocks back and an estimate built by edits is closed, its free slabs serve the next
// build.
TEST(ObjectPool, AFruitlessSweepDoesNotKeepAClosedEstimateFromTheNextBuild) {
    if (!pula::Czynna()) GTEST_SKIP() << "the sanitizer build uses the general allocator";
    std::thread([] {
        std::vector<TBlok> edycje = Wez(4 * kMB), zywe;
        std::set<std::uintptr_t> odcinki;
        for (const TBlok& b : edycje) {
            if (odcinki.insert(Odcinek(b.p)).second) zywe.push_back(b);
            else pula::Zwolnij(b.p, b.n);
        }
        std::vector<TBlok> budowa;
        {
            // More than the store holds: the build sweeps and finds nothing.
            pula::TZakresBudowy zakres;
            budowa = Wez(pula::StanBiegow().WZapasie * kOdcinek + kMB);
        }
        std::vector<TBlok> ponowne = Wez(4 * kMB);  // the edits take the free blocks back
        Zwolnij(Wez(5 * kMB));                      // an estimate built by edits, closed
        const std::size_t zSystemu = pula::StanBiegow().ZSystemu;
        std::vector<TBlok> nastepna;
        {
            pula::TZakresBudowy zakres;
            nastepna = Wez(kMB);
        }
        EXPECT_EQ(pula::StanBiegow().ZSystemu, zSystemu);
        for (const auto* bloki : {&zywe, &budowa, &ponowne, &nastepna}) {
            EXPECT_TRUE(Cale(*bloki));
            Zwolnij(*bloki);
        }
        pula::Uporzadkuj();
    }).join();
}

namespace {

// Where the blocks of the watched slab are when the build sweeps.
enum class TStan { WolneTutaj, WeWspolnych, JedenZywy, PolowaNaLiscieInnego, TnieInny };

// Cuts a slab on this thread (on `inny` for `TnieInny`) and frees its blocks as `stan` says,
// with 2 MB more freed here so that a build sweeps; returns the slab.
std::uintptr_t ZwolnijObserwowany(TStan stan, std::size_t rozmiar, TPomocnik& inny, std::vector<TBlok>& zywe) {
    std::vector<TBlok> tutaj = Wez(2 * kMB, {rozmiar});
    const std::uintptr_t pierwszy = Odcinek(tutaj.front().p);
    if (stan == TStan::TnieInny) {
        std::vector<TBlok> innego;
        inny.Wykonaj([&] { innego = Wez(8 * rozmiar, {rozmiar}); });
        Zwolnij(innego);
        Zwolnij(tutaj);
        return Odcinek(innego.front().p);
    }
    // The watched slab's blocks: the first half freed here, the second as the case says.
    std::vector<TBlok> wSlabie;
    std::erase_if(tutaj, [&](const TBlok& b) {
        if (Odcinek(b.p) == pierwszy) wSlabie.push_back(b);
        return Odcinek(b.p) == pierwszy;
    });
    Zwolnij(tutaj);
    const auto polowa = wSlabie.begin() + static_cast<std::ptrdiff_t>(wSlabie.size() / 2);
    std::vector<TBlok> druga(polowa, wSlabie.end());
    wSlabie.erase(polowa, wSlabie.end());
    Zwolnij(wSlabie);
    if (stan == TStan::JedenZywy) {
        zywe.push_back(druga.back());
        druga.pop_back();
    }
    if (stan == TStan::WeWspolnych || stan == TStan::PolowaNaLiscieInnego)
        inny.Wykonaj([&] {
            Zwolnij(druga);
            if (stan == TStan::WeWspolnych) pula::OddajWspolnym();
        });
    else Zwolnij(druga);
    return pierwszy;
}

// A build that goes on until it needs fresh memory: it sweeps once the store is empty, and
// takes every run the sweep made.
std::vector<TBlok> BudowaDoSwiezejPamieci() {
    std::vector<TBlok> budowa;
    pula::TZakresBudowy zakres;
    const std::size_t zSystemu = pula::StanBiegow().ZSystemu;
    while (pula::StanBiegow().ZSystemu == zSystemu)
        for (const TBlok& b : Wez(kOdcinek, {4000})) budowa.push_back(b);
    return budowa;
}

}  // namespace

// A sweep takes a slab only when it has found every block of it free where no other thread
// can touch it meanwhile (the building thread's lists and the common store) and nobody cuts
// from it any more. After the build, the lists and the cutting thread hand out what they
// still hold: had the slab been taken wrongly, those blocks would overwrite the build's.
TEST(ObjectPool, ASweepTakesOnlySlabsWhoseEveryBlockItFoundFree) {
    if (!pula::Czynna()) GTEST_SKIP() << "the sanitizer build uses the general allocator";
    struct TPrzypadek {
        const char* nazwa;
        TStan stan;
        bool zabrany;
    };
    const TPrzypadek przypadki[] = {
        {"every block freed on the building thread", TStan::WolneTutaj, true},
        {"half of them handed to the common store by another thread", TStan::WeWspolnych, true},
        {"one block still live", TStan::JedenZywy, false},
        {"half of them free on another living thread's lists", TStan::PolowaNaLiscieInnego, false},
        {"another thread still cutting it", TStan::TnieInny, false},
    };
    // Each case a class of its own, which neither the cases before it nor model objects
    // serve: the watched slab is cut afresh, wholly by the thread the case says.
    std::size_t rozmiar = 3200;
    for (const TPrzypadek& c : przypadki) {
        rozmiar += kKrok;
        std::thread([&] {
            TPomocnik inny;
            std::vector<TBlok> zywe;
            const std::uintptr_t obserwowany = ZwolnijObserwowany(c.stan, rozmiar, inny, zywe);
            const std::vector<TBlok> budowa = BudowaDoSwiezejPamieci();
            EXPECT_EQ(
                std::any_of(budowa.begin(), budowa.end(), [&](const TBlok& b) { return Odcinek(b.p) == obserwowany; }),
                c.zabrany)
                << c.nazwa;

            std::vector<TBlok> innego;
            const std::vector<TBlok> ponowne = Wez(2 * kMB, {rozmiar});
            inny.Wykonaj([&] { innego = Wez(kOdcinek, {rozmiar}); });
            EXPECT_TRUE(Cale(budowa)) << c.nazwa;
            EXPECT_TRUE(Cale(ponowne) && Cale(innego) && Cale(zywe)) << c.nazwa;
            inny.Wykonaj([&] { Zwolnij(innego); });
            Zwolnij(ponowne);
            Zwolnij(zywe);
            Zwolnij(budowa);
            pula::Uporzadkuj();
        }).join();
    }
}
