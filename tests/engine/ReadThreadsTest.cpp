// The threads a large read borrows: every part runs once, a part's error comes back to the
// caller after the other parts ended, a caller that finds them taken is told so, work that
// must stay on the caller runs there beside the parts, a thread that works alone for a
// while takes them neither then nor on another thread's behalf, and one that comes first
// waits for them.
#include "engine/Wermat2_Watki.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace lurax;

TEST(ReadThreads, EveryPartRunsOnceAndErrorsComeBackAfterTheRest) {
    for (int czesci : {1, 2, 3, 4, 9}) {
        std::vector<std::atomic<int>> razy(static_cast<std::size_t>(czesci));
        const bool rozlozone = watki::Rozloz(czesci, [&](int c) { ++razy[static_cast<std::size_t>(c)]; });
        if (!rozlozone) {
            EXPECT_EQ(watki::Rownolegle(), 1) << "refused with threads free";
            continue;
        }
        for (int c = 0; c < czesci; ++c) EXPECT_EQ(razy[static_cast<std::size_t>(c)].load(), 1) << czesci << " " << c;
    }
    if (watki::Rownolegle() < 2) GTEST_SKIP() << "no threads to split over";

    std::atomic<int> skonczone{0};
    EXPECT_THROW(watki::Rozloz(4,
                               [&](int c) {
                                   if (c == 1) throw std::runtime_error("part");
                                   ++skonczone;
                               }),
                 std::runtime_error);
    EXPECT_EQ(skonczone.load(), 3);
    // The threads serve the next caller as before.
    std::atomic<int> potem{0};
    EXPECT_TRUE(watki::Rozloz(4, [&](int) { ++potem; }));
    EXPECT_EQ(potem.load(), 4);
}

TEST(ReadThreads, ACallerThatFindsThemTakenIsToldSo) {
    if (watki::Rownolegle() < 2) GTEST_SKIP() << "no threads to split over";
    int wewnatrz = -1;
    std::atomic<int> czesci{0};
    EXPECT_TRUE(watki::Rozloz(2, [&](int c) {
        ++czesci;
        if (c == 0) wewnatrz = watki::Rozloz(2, [](int) {}) ? 1 : 0;
    }));
    EXPECT_EQ(wewnatrz, 0);
    EXPECT_EQ(czesci.load(), 2);
}

// Work that must stay on the calling thread runs there while the kept threads take the parts
// beside it, not after it; its error comes back once the parts have ended.
TEST(ReadThreads, OwnWorkStaysOnTheCallerWhileThePartsRunBeside) {
    if (watki::Rownolegle() < 2) GTEST_SKIP() << "no threads to split over";
    const std::thread::id wolajacy = std::this_thread::get_id();
    std::atomic<int> razy{0};
    std::atomic<bool> obokWolajacego{false};
    bool wlasnaUWolajacego = false, czesciWidziane = false;
    EXPECT_TRUE(watki::Obok(
        [&] {
            wlasnaUWolajacego = std::this_thread::get_id() == wolajacy;
            // A kept thread takes the part while this waits (long before the deadline).
            const auto koniec = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!obokWolajacego && std::chrono::steady_clock::now() < koniec) std::this_thread::yield();
            czesciWidziane = obokWolajacego;
        },
        1,
        [&](int) {
            ++razy;
            if (std::this_thread::get_id() != wolajacy) obokWolajacego = true;
        }));
    EXPECT_TRUE(wlasnaUWolajacego);
    EXPECT_TRUE(czesciWidziane);
    EXPECT_EQ(razy.load(), 1);

    // Parts no kept thread took run on the caller after its own work; every one runs once.
    std::vector<std::atomic<int>> kazda(9);
    EXPECT_TRUE(watki::Obok([] {}, 9, [&](int c) { ++kazda[static_cast<std::size_t>(c)]; }));
    for (const auto& k : kazda) EXPECT_EQ(k.load(), 1);

    std::atomic<int> skonczone{0};
    EXPECT_THROW(watki::Obok([] { throw std::runtime_error("own"); }, 3, [&](int) { ++skonczone; }),
                 std::runtime_error);
    EXPECT_EQ(skonczone.load(), 3);
    EXPECT_THROW(watki::Obok([] {}, 2,
                             [](int c) {
                                 if (c == 1) throw std::logic_error("part");
                             }),
                 std::logic_error);

    // Refused, having run nothing, while another caller holds the threads.
    int wewnatrz = -1;
    EXPECT_TRUE(watki::Rozloz(1, [&](int) {
        bool wlasna = false;
        wewnatrz = watki::Obok([&] { wlasna = true; }, 1, [](int) {}) || wlasna ? 1 : 0;
    }));
    EXPECT_EQ(wewnatrz, 0);
}

TEST(ReadThreads, AThreadWorkingAloneTakesThemOnlyOnceItsConditionEnds) {
    if (watki::Rownolegle() < 2) GTEST_SKIP() << "no threads to split over";
    const int watkow = watki::Rownolegle();
    std::atomic<bool> obok{true};
    std::atomic<int> czesci{0};
    {
        const watki::TSam sam([&] { return obok.load(); });
        EXPECT_TRUE(watki::Sam());
        EXPECT_EQ(watki::Rownolegle(), 1);
        EXPECT_FALSE(watki::Rozloz(2, [&](int) { ++czesci; }));
        EXPECT_FALSE(watki::Obok([] {}, 2, [&](int) { ++czesci; }));
        // Another thread is not bound by it.
        bool innyRozlozyl = false;
        std::thread([&] { innyRozlozyl = watki::Rozloz(2, [](int) {}); }).join();
        EXPECT_TRUE(innyRozlozyl);
        {
            const watki::TSam zawsze;
            obok = false;
            EXPECT_FALSE(watki::Rozloz(2, [&](int) { ++czesci; })) << "the inner one holds";
        }
        EXPECT_FALSE(watki::Sam());
        EXPECT_EQ(watki::Rownolegle(), watkow);
        EXPECT_TRUE(watki::Rozloz(2, [&](int) { ++czesci; }));
    }
    EXPECT_EQ(czesci.load(), 2);
    EXPECT_FALSE(watki::Sam());
}

// A thread that comes first waits for the threads another caller holds and then takes them,
// instead of working alone; once its condition ends it is told they are taken as any caller
// is, and within its own operation it is refused them rather than waiting for itself.
TEST(ReadThreads, AThreadThatComesFirstWaitsForThemInsteadOfWorkingAlone) {
    if (watki::Rownolegle() < 2) GTEST_SKIP() << "no threads to split over";
    std::promise<void> trzyma, pusc;
    std::shared_future<void> puscF = pusc.get_future().share();
    std::thread inny([&] {
        watki::Obok(
            [&] {
                trzyma.set_value();
                puscF.wait();
            },
            1, [](int) {});
    });
    trzyma.get_future().wait();
    EXPECT_FALSE(watki::Wolne());
    std::atomic<bool> pierwszenstwo{false};
    std::atomic<int> bez{-1}, z{-1}, wewnatrz{-1};
    std::thread pierwszy([&] {
        const watki::TPierwszy p([&] { return pierwszenstwo.load(); });
        bez = watki::Rozloz(2, [](int) {}) ? 1 : 0;
        pierwszenstwo = true;
        EXPECT_TRUE(watki::Pierwszy());
        z = watki::Obok([&] { wewnatrz = watki::Rozloz(2, [](int) {}) ? 1 : 0; }, 2, [](int) {}) ? 1 : 0;
    });
    const auto koniec = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!pierwszenstwo && std::chrono::steady_clock::now() < koniec)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(z.load(), -1) << "went on without the threads while another held them";
    pusc.set_value();
    inny.join();
    pierwszy.join();
    EXPECT_EQ(bez.load(), 0);
    EXPECT_EQ(z.load(), 1);
    EXPECT_EQ(wewnatrz.load(), 0);
    EXPECT_FALSE(watki::Pierwszy());
    EXPECT_TRUE(watki::Wolne());
}
