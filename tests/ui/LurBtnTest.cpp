/*
 * Pins how a button is laid out, clicked and painted. The layout tests call the geometry
 * calculation directly, giving it size, margin, icon, pressed state and text height as numbers, so
 * they need no window. The others drive a real TLurBtn inside a parent window, by PerformClick,
 * mouse events or Alt keys, and watch OnClick. The look test compares screenshots taken before and
 * after a state change, and its cap rectangle is the one the stacked layout gives for 120 x 33.
 */
#include "support/WidgetProbe.h"
#include "ui/LurBtn.h"

#include <gtest/gtest.h>

#include <QTest>

namespace lurax {
namespace {

// The picture is the 22 x 17 key cap. Centred, it starts at (120 - 22) / 2 = 49; in the 24 high
// button at (24 - 17) / 2 = 3, rounded down; in the 20 wide one at (20 - 22) / 2 = -1, so it
// sticks out by a pixel on both sides.
TEST(LurBtnLayout, KindFollowsTheButtonsShape) {
    // 120 x 33: key cap above the centred caption
    auto l = ComputeLurBtnLayout({120, 33}, 2, false, {}, false, 13);
    EXPECT_EQ(l.Kind, TLurBtnLayout::Stacked);
    EXPECT_EQ(l.Picture, QRect(49, 2, 22, 17));
    EXPECT_EQ(l.Text, QRect(1, 33 - 13 - 2, 118, 13 + 2 - 1));
    // 24 high: caption right of the cap, left-aligned after 2 x margin + cap width
    l = ComputeLurBtnLayout({120, 24}, 2, false, {}, false, 13);
    EXPECT_EQ(l.Kind, TLurBtnLayout::SideBySide);
    EXPECT_EQ(l.Picture, QRect(2, 3, 22, 17));
    EXPECT_EQ(l.Text.left(), 26);
    EXPECT_FALSE(l.CentreText);
    // 20 x 60: vertical, picture at the bottom, text ending above it
    l = ComputeLurBtnLayout({20, 60}, 2, false, {}, false, 13);
    EXPECT_EQ(l.Kind, TLurBtnLayout::Vertical);
    EXPECT_EQ(l.Picture, QRect(-1, 60 - 17 - 2, 22, 17));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The text ends at 39,
    // which is 60 less the cap's 17 and two margins of 2.
    EXPECT_EQ(l.Text.bottom() + 1, 60 - 17 - 4);
    // pressed look moves both by one pixel
    const auto p = ComputeLurBtnLayout({120, 33}, 2, false, {}, true, 13);
    EXPECT_EQ(p.Picture, QRect(50, 3, 22, 17));
    EXPECT_EQ(p.Text.topLeft(), QPoint(2, 33 - 13 - 2 + 1));
}

TEST(LurBtnLayout, NegativeMarginAndOwnIcon) {
    // margin -2: no picture, caption from the left edge and centred
    auto l = ComputeLurBtnLayout({120, 24}, -2, false, {}, false, 13);
    EXPECT_TRUE(l.Picture.isEmpty());
    EXPECT_EQ(l.Text.left(), 0);
    EXPECT_TRUE(l.CentreText);
    // own icon without a picture: the caption starts at the margin
    l = ComputeLurBtnLayout({120, 24}, 3, true, {}, false, 13);
    EXPECT_TRUE(l.Picture.isEmpty());
    EXPECT_EQ(l.Text.left(), 3);
    l = ComputeLurBtnLayout({120, 24}, 3, true, {16, 16}, false, 13);
    // The icon sits at (24 - 16) / 2 = 4 from the top, and the caption follows at margin + icon +
    // margin = 3 + 16 + 3 = 22.
    EXPECT_EQ(l.Picture, QRect(3, 4, 16, 16));
    EXPECT_EQ(l.Text.left(), 22);
    // With no picture below it, the vertical caption gives up a single margin: 60 - 2 = 58.
    l = ComputeLurBtnLayout({20, 60}, 2, true, {}, false, 13);
    EXPECT_EQ(l.Text.bottom() + 1, 58);
}

TEST(LurBtn, KolorIsClampedAndClicksNeedAVisibleEnabledButton) {
    QWidget w;
    TLurBtn b(&w);
    b.SetKolor(7);
    EXPECT_EQ(b.Kolor(), 4);
    b.SetKolor(-1);
    EXPECT_EQ(b.Kolor(), 0);

    int clicks = 0;
    b.OnClick = [&](QObject* s) {
        EXPECT_EQ(s, &b);
        ++clicks;
    };
    b.PerformClick();  // the window is not shown yet
    EXPECT_EQ(clicks, 0);
    w.show();
    b.PerformClick();
    EXPECT_EQ(clicks, 1);
    b.setEnabled(false);
    b.PerformClick();
    // The button gets its own flag back first, so the next refusal can come from the parent alone.
    b.setEnabled(true);
    w.setEnabled(false);  // a disabled parent disables it too
    b.PerformClick();
    EXPECT_EQ(clicks, 1);
}

// The handler runs inside the mouse release, and its exception must not pass out through Qt's
// event delivery. Both flags have to drop although the handler did not return normally. The
// pointer has not left the button, so the click itself must clear Hot.
TEST(LurBtn, HotAndPressedAreClearedAfterAClickThatFails) {
    QWidget w;
    TLurBtn b(&w);
    b.resize(100, 33);
    w.show();
    b.OnClick = [](QObject*) { throw std::runtime_error("failed"); };
    QTest::mouseMove(&b, {5, 5});
    QTest::mousePress(&b, Qt::LeftButton, {}, {5, 5});
    EXPECT_TRUE(b.Pressed());
    QTest::mouseRelease(&b, Qt::LeftButton, {}, {5, 5});  // the funnel reports the failure
    EXPECT_FALSE(b.Pressed());
    EXPECT_FALSE(b.Hot());
}

// Two buttons that answer to Alt+D and Alt+U. A click appends the button's digit, so the log shows
// which one was clicked, how often and in what order.
class LurBtnMnemonic : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 100);
        first = new TLurBtn(&window);
        second = new TLurBtn(&window);
        first->SetOpis("&Dopisz");
        second->SetOpis("&Usuń");
        first->OnClick = [this](QObject*) { log += "1"; };
        second->OnClick = [this](QObject*) { log += "2"; };
        window.show();
        window.activateWindow();
        // The keys go to the window and not to a button, so it must be active; if it is not, this
        // fatal check skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The preference is static and may hold a lambda that captures this fixture, so it must not
    // outlive the test.
    void TearDown() override { TLurBtn::SetMnemonicPreference(nullptr); }
    QWidget window;
    TLurBtn* first = nullptr;
    TLurBtn* second = nullptr;
    std::string log;
};

TEST_F(LurBtnMnemonic, AltLetterClicksTheButtonOnce) {
    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_U, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(log, "12");
    // Disabled and hidden are tried one at a time: the button is enabled again before it is
    // hidden.
    first->setEnabled(false);
    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    first->setEnabled(true);
    first->hide();
    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(log, "12");
}

TEST_F(LurBtnMnemonic, AmbiguousLetterGoesToThePreferredButton) {
    second->SetOpis("&Drukuj");
    // Both buttons now answer to Alt+D, and the higher number wins. The key is sent twice to show
    // that the buttons do not take turns.
    TLurBtn::SetMnemonicPreference([this](const TLurBtn* b) { return b == second ? 1 : 0; });
    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(log, "22");
}

TEST(LurBtnLook, DisabledKeyCapIsGreyAndFrameFollowsShowFrame) {
    QWidget w;
    w.setAutoFillBackground(true);
    QPalette pal = w.palette();
    pal.setColor(QPalette::Window, ToQColor(clBtnFace));
    w.setPalette(pal);
    TLurBtn b(&w);
    b.resize(120, 33);
    b.SetTyp(sbF7);
    b.SetKolor(4);
    b.SetOpis("Dopisz");
    w.show();
    QImage img = test::Shot(b);
    const QRect cap(49, 2, 22, 17);
    auto reddish = [&](const QImage& im) {
        int n = 0;
        for (int y = cap.top(); y <= cap.bottom(); ++y)
            for (int x = cap.left(); x <= cap.right(); ++x) {
                const QColor c(im.pixel(x, y));
                // The comparison adds 1 or 0, so n counts pixels whose red exceeds their green by
                // more than 60. The cap has 22 x 17 = 374 of them to test.
                n += c.red() > c.green() + 60;
            }
        return n;
    };
    EXPECT_GT(reddish(img), 50);
    EXPECT_EQ(test::PixelAt(img, 0, 0), clWhite);  // raised frame: highlight at the top left
    b.setEnabled(false);
    img = test::Shot(b);
    EXPECT_EQ(reddish(img), 0);
    EXPECT_GT(test::CountColor(img, clBtnShadow, QRect(0, 20, 120, 13)), 5);  // engraved caption
    // Inset by two pixels at the sides and the bottom to keep the frame's own light edge out of
    // the count.
    EXPECT_GT(test::CountColor(img, clBtnHighlight, QRect(2, 20, 116, 11)), 5);

    b.SetShowFrame(false);
    img = test::Shot(b);
    EXPECT_EQ(test::PixelAt(img, 0, 0), ColorToRGB(clBtnFace));
}

}  // namespace
}  // namespace lurax
