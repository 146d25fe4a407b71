// Holding a page arrow of the print view, on a fake clock; and the numbers printout windows get.
#include "print/PowtarzanieStrony.h"

#include "support/FakeTimers.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

TEST(PageRepeatTest, OnePageAtOnceThenAfter500MsThenEvery100Ms) {
    test::FakeTimers clock;
    std::vector<int> steps;
    TPowtarzanieStrony repeat([&](int d) { steps.push_back(d); });
    repeat.Nacisnij(+1);
    EXPECT_EQ(steps, std::vector<int>{1});
    clock.Advance(499);
    EXPECT_EQ(steps.size(), 1u);
    clock.Advance(1);
    EXPECT_EQ(steps.size(), 2u);
    clock.Advance(99);
    EXPECT_EQ(steps.size(), 2u);
    clock.Advance(301);
    EXPECT_EQ(steps.size(), 6u);
    repeat.Pusc();
    clock.Advance(1000);
    EXPECT_EQ(steps.size(), 6u);

    // Pressing again starts over with the long pause, in the new direction.
    repeat.Nacisnij(-1);
    clock.Advance(450);
    EXPECT_EQ(steps, (std::vector<int>{1, 1, 1, 1, 1, 1, -1}));
}

TEST(PageRepeatTest, PrintoutWindowsAreNumberedAfterTheLastOne) {
    EXPECT_EQ(NastepnyNumerOkna({}), 1);
    EXPECT_EQ(NastepnyNumerOkna({1, 2, 3}), 4);
    EXPECT_EQ(NastepnyNumerOkna({1, 3}), 4);  // window 2 closed
}

}  // namespace
}  // namespace lurax
