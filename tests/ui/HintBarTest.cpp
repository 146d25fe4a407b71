/*
 * Checks the hint bar in two ways: its geometry as a plain calculation, and a live widget driven
 * by keys, clicks and a fake clock. The fixture routes the clock's ticks to the bar's timed hint,
 * so time passes only through Advance and no test has to wait. The handlers add a letter each to
 * one string, which therefore shows the order and number of calls. Colours are checked by counting
 * exact pixels in a picture of the bar.
 */
#include "FakeHintTimer.h"
#include "support/WidgetProbe.h"
#include "core/CpLiteral.h"
#include "ui/HintBar.h"
#include "ui/HintTagParser.h"

#include <gtest/gtest.h>

#include <QTest>

namespace lurax {
namespace {

// The margin m is half of what a 20-pixel button leaves of the height: (24 - 20) / 2 = 2, and 5
// for a height of 30. A missing button has a rectangle of height 0. Each one present takes its
// width plus a gap of 3 from the text, so accept and cancel together move the right end from 398
// to 398 - 156 = 242.
TEST(HintBarLayout, ButtonsTakeRoomFromTheTextArea) {
    // no accept/cancel: the text area reaches m pixels from the right edge
    auto l = ComputeHintBarLayout(400, 24, 75, true, false, false);
    EXPECT_EQ(l.Help, QRect(2, 2, 75, 20));
    EXPECT_EQ(l.TextLeft, 2 + 75 + 3);
    EXPECT_EQ(l.TextRight, 398);
    EXPECT_EQ(l.Cancel.height(), 0);
    // cancel at the right edge shrinks the area by BtnWidth + 3; accept goes left of it
    l = ComputeHintBarLayout(400, 24, 75, true, true, true);
    EXPECT_EQ(l.Cancel, QRect(398 - 75, 2, 75, 20));
    EXPECT_EQ(l.Accept, QRect(398 - 75 - 3 - 75, 2, 75, 20));
    EXPECT_EQ(l.TextRight, 398 - 2 * 78);
    // without the help button the text starts at m; a taller bar centres the buttons
    l = ComputeHintBarLayout(400, 30, 60, false, false, true);
    EXPECT_EQ(l.TextLeft, 5);
    EXPECT_EQ(l.Help.height(), 0);
    EXPECT_EQ(l.Cancel, QRect(395 - 60, 5, 60, 20));
}

class HintBarTest : public ::testing::Test {
protected:
    HintBarTest() : bar(nullptr, &timer) {
        // The accessor gives a const reference while Tick changes the hint, hence the cast.
        timer.OnTick = [this] { const_cast<TTimedHint&>(bar.TimedHint()).Tick(); };
        bar.resize(500, 24);
        bar.SetTextCancel("Zamknij");
        bar.OnAccept = [this](QObject* s) {
            calls += "A";
            sender = s;
        };
        bar.OnCancel = [this](QObject* s) {
            calls += "C";
            sender = s;
        };
        bar.OnHelp = [this](QObject* s) {
            calls += "H";
            sender = s;
        };
    }
    // Declared before the bar, which is given its address: members are built in this order and
    // destroyed in reverse, so the timer outlives the bar.
    test::FakeHintTimer timer;
    THintBar bar;
    std::string calls;
    QObject* sender = nullptr;
};

TEST_F(HintBarTest, EnterEscAndF1ReachTheHandlersOnlyWithoutModifiers) {
    bar.show();
    bar.setFocus();
    QTest::keyClick(&bar, Qt::Key_Return);
    QTest::keyClick(&bar, Qt::Key_Enter);
    QTest::keyClick(&bar, Qt::Key_Escape);
    QTest::keyClick(&bar, Qt::Key_F1);
    EXPECT_EQ(calls, "AACH");
    EXPECT_EQ(sender, &bar);
    QTest::keyClick(&bar, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(&bar, Qt::Key_Escape, Qt::ControlModifier);
    QTest::keyClick(&bar, Qt::Key_A);
    EXPECT_EQ(calls, "AACH");
}

TEST_F(HintBarTest, KeysAreConsumedEvenWithoutHandlers) {
    bar.OnAccept = nullptr;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // A new key event starts out accepted. Without this the check below would pass even if the bar
    // did nothing.
    enter.ignore();
    QApplication::sendEvent(&bar, &enter);
    EXPECT_TRUE(enter.isAccepted());
}

TEST_F(HintBarTest, ButtonsCallTheHandlers) {
    bar.SetTextAccept("OK");
    bar.show();
    QTest::mouseClick(bar.AcceptButton(), Qt::LeftButton);
    QTest::mouseClick(bar.CancelButton(), Qt::LeftButton);
    QTest::mouseClick(bar.HelpButtonWidget(), Qt::LeftButton);
    EXPECT_EQ(calls, "ACH");
    EXPECT_EQ(sender, &bar);  // help passes the bar itself
    bar.SetActive(false);
    QTest::mouseClick(bar.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(calls, "ACH");
    bar.SetTextAccept("");
    EXPECT_FALSE(bar.AcceptButton()->isVisibleTo(&bar));
    // QRect::right() is the last pixel inside, hence the + 1. With accept gone, cancel alone takes
    // 78 pixels: 500 - 2 - 78 = 420.
    EXPECT_EQ(bar.TextArea().right() + 1, 500 - 2 - 78);
}

TEST_F(HintBarTest, ShowInfoHidesATimedHintAndSuppressesNewOnes) {
    bar.ShowTimedHint("hint", 0, 5000);
    EXPECT_TRUE(bar.TimedHint().Shown());
    bar.ShowError("bad");
    EXPECT_TRUE(bar.ErrorState());
    bar.ShowInfo("info");
    EXPECT_FALSE(bar.TimedHint().Shown());
    EXPECT_FALSE(bar.ErrorState());
    EXPECT_EQ(bar.TextCenter(), "info");
    // Asked for while the info still holds hints back, this one is dropped, not postponed. The
    // hold lasts 1000 ms: at 999 nothing is shown, and a hint requested one millisecond later
    // comes up within 200.
    bar.ShowShortHint("ignored");
    timer.Advance(999);
    EXPECT_FALSE(bar.TimedHint().Shown());
    timer.Advance(1);
    bar.ShowShortHint("now");
    timer.Advance(200);
    EXPECT_TRUE(bar.TimedHint().Shown());
    timer.Advance(1000);
    EXPECT_FALSE(bar.TimedHint().Shown());
}

TEST_F(HintBarTest, CentreColoursFollowTagsActiveAndErrorState) {
    bar.SetTextCenter("Prawy klik - zaznacza  #YELLOW#(z Shiftem)");
    QImage img = test::Shot(bar);
    const QRect area = bar.TextArea();
    EXPECT_EQ(test::PixelAt(img, 0, 0), clBlack);
    EXPECT_GT(test::CountColor(img, clLime, area), 20);
    EXPECT_GT(test::CountColor(img, kHintTagYellow, area), 20);

    // An inactive bar drops the tag colours too: the whole text turns silver.
    bar.SetActive(false);
    img = test::Shot(bar);
    EXPECT_EQ(test::PixelAt(img, 0, 0), clGray);
    EXPECT_EQ(test::CountColor(img, kHintTagYellow, area), 0);
    EXPECT_EQ(test::CountColor(img, clLime, area), 0);
    EXPECT_GT(test::CountColor(img, clSilver, area), 20);

    bar.SetActive(true);
    // #NORMAL# must not bring back the lime of an ordinary text while the error state is on.
    bar.ShowError("#RED#x#NORMAL#Błąd zapisu"_cp);
    img = test::Shot(bar);
    EXPECT_GT(test::CountColor(img, clRed, area), 20);
    EXPECT_GT(test::CountColor(img, clYellow, area), 20);  // the error text's shadow
    EXPECT_EQ(test::CountColor(img, clLime, area), 0);
}

TEST_F(HintBarTest, TextWiderThanTheSpanIsClippedToIt) {
    bar.SetTextCenter(std::string(300, 'W'));
    const QImage img = test::Shot(bar);
    const QRect area = bar.TextArea();
    EXPECT_GT(test::CountColor(img, clLime, QRect(area.left(), 0, 10, 24)), 0);  // starts at the left edge
    // This strip lies over the cancel button, where text running past its area would show.
    EXPECT_EQ(test::CountColor(img, clLime, QRect(area.right() + 1, 0, 500, 24)), 0);
}

// A strip of a window: the help button gives way to a text that would not fit beside it and
// comes back when the text is short again; a bar without the option keeps its button.
TEST_F(HintBarTest, TheHelpButtonGivesWayToALongTextWhenAskedTo) {
    // Help and cancel leave 240 - 80 - 80 = 80 pixels, too few for the long text; without help
    // there are 158.
    bar.resize(240, 24);
    bar.show();
    const std::string dlugi = "Prawy klik - zaznaczanie";
    bar.SetTextCenter(dlugi);
    EXPECT_TRUE(bar.HelpButtonWidget()->isVisible()) << "without the option the bar keeps its own layout";
    const int przed = bar.TextArea().width();

    bar.SetHelpGivesWay(true);
    EXPECT_FALSE(bar.HelpButtonWidget()->isVisible());
    EXPECT_EQ(bar.TextArea().width(), przed + 75 + 3);
    EXPECT_EQ(bar.TextArea().left(), 2);

    bar.SetTextCenter("OK");
    EXPECT_TRUE(bar.HelpButtonWidget()->isVisible());
    bar.ShowTimedHint(dlugi, 0, 5000);
    EXPECT_FALSE(bar.HelpButtonWidget()->isVisible()) << "a timed hint counts as the text";
    // The hint has run out, so the short centre text decides again.
    timer.Advance(5000);
    EXPECT_TRUE(bar.HelpButtonWidget()->isVisible());
    // Beside the help button the text would start at 80 and end at 120 - 2 - 78 = 40, so not even
    // "OK" has room.
    bar.resize(120, 24);
    EXPECT_FALSE(bar.HelpButtonWidget()->isVisible()) << "narrowed further";
    bar.SetHelpButton(false);
    bar.resize(500, 24);
    EXPECT_FALSE(bar.HelpButtonWidget()->isVisible()) << "a bar without the button never shows it";
}

}  // namespace
}  // namespace lurax
