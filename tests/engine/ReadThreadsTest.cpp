// The threads a large read borrows: every part runs once, a part's error comes back to the
// caller after the other parts ended, a caller that finds them taken is told so, and a thread
// that works alone for a while takes them neither then nor on another thread's behalf.
#include "engine/Wermat2_Watki.h"

#include <gtest/gtest.h>

#include <atomic>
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
