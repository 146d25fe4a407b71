/*
 * Runs TTimedHint against a fake timer, so that delays and durations are checked to the
 * millisecond without waiting. The fixture joins the two: the timer's tick calls the hint's Tick,
 * and OnChange counts the visible changes. Tests call Show or Suppress, move the time on with
 * Advance and look at the state; the timer must stop once nothing is pending.
 */
#include "FakeHintTimer.h"
#include "ui/TimedHint.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

class TimedHintTest : public ::testing::Test {
protected:
    TimedHintTest() {
        timer.OnTick = [this] { hint.Tick(); };
        hint.OnChange = [this] { ++changes; };
    }
    // Declared before the hint, which is constructed with a reference to it.
    test::FakeHintTimer timer;
    TTimedHint hint{timer};
    int changes = 0;
};

TEST_F(TimedHintTest, ShowsAfterTheDelayAndExpiresAfterTheDuration) {
    hint.Show("Ctrl+F7 - kopiuj", 200, 1000);
    timer.Advance(199);
    EXPECT_FALSE(hint.Shown());
    timer.Advance(1);
    EXPECT_TRUE(hint.Shown());
    EXPECT_EQ(hint.Text(), "Ctrl+F7 - kopiuj");
    timer.Advance(999);
    EXPECT_TRUE(hint.Shown());
    timer.Advance(1);
    EXPECT_FALSE(hint.Shown());
    EXPECT_FALSE(timer.Running());
    // One change for appearing and one for expiring; waiting for the delay counts as none.
    EXPECT_EQ(changes, 2);
}

TEST_F(TimedHintTest, DelayZeroShowsAtOnceAndANewTextRestartsTheDuration) {
    hint.Show("pierwszy", 0, 1000);
    EXPECT_TRUE(hint.Shown());
    timer.Advance(800);
    hint.Show("drugi", 500, 1000);  // the delay no longer matters: replaced in place
    EXPECT_EQ(hint.Text(), "drugi");
    // The second text came at 800, so it lasts until 1800; this step reaches 1700.
    timer.Advance(900);
    EXPECT_TRUE(hint.Shown());
    timer.Advance(100);
    EXPECT_FALSE(hint.Shown());
}

TEST_F(TimedHintTest, EmptyTextHidesAShownHintOrCancelsAPendingOne) {
    hint.Show("x", 0, 1000);
    hint.Show("", 200, 1000);
    EXPECT_FALSE(hint.Shown());
    EXPECT_FALSE(timer.Running());

    hint.Show("y", 200, 1000);
    timer.Advance(100);
    hint.Show("", 200, 1000);
    // Goes far beyond the delay and the duration, so a pending hint that was not cancelled would
    // have ticked by now.
    timer.Advance(5000);
    EXPECT_FALSE(hint.Shown());
}

TEST_F(TimedHintTest, SuppressionHidesAtOnceAndIgnoresHintsUntilItEnds) {
    hint.Show("x", 0, 5000);
    hint.Suppress(1000);
    EXPECT_FALSE(hint.Shown());
    EXPECT_TRUE(hint.Suppressed());
    // A hint asked for during suppression is dropped, not kept for later.
    hint.Show("ignored", 0, 1000);
    EXPECT_FALSE(hint.Shown());
    timer.Advance(1000);
    EXPECT_FALSE(hint.Suppressed());
    EXPECT_FALSE(timer.Running());
    hint.Show("after", 0, 1000);
    EXPECT_TRUE(hint.Shown());
}

}  // namespace
}  // namespace lurax
