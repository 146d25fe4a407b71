// The threads a large read borrows: every part runs once, a part's error comes back to the
// caller after the other parts ended, and a caller that finds them taken is told so.
#include "engine/Wermat2_Watki.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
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
