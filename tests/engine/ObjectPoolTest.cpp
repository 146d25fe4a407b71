#include "engine/Wermat2_Pula.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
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

// A build of more than one chunk: every run counts only its own blocks (a block that found
// the wrong header would give back a run still in use or keep an empty one), one live block
// keeps its run alone, and the blocks cut for the free lists never come from a run.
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

    std::vector<void*> wolne;
    for (int i = 0; i < 20000; ++i) {
        wolne.push_back(pula::Przydziel(48));
        EXPECT_FALSE(biegi.contains(reinterpret_cast<std::uintptr_t>(wolne.back()) & ~(kBieg - 1)));
    }
    for (void* b : wolne) pula::Zwolnij(b, 48);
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
