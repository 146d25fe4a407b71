// The page viewer: its arithmetic per zoom level and key, and the widget offscreen (pixels,
// click-zoom, adding pages, wheel).
#include "print/EmfUklad.h"
#include "print/qt/EmfViewer.h"

#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace lurax {
namespace {

using Z = TEmfZoomLevel;

// Heights pin down the rounding order. At zoomPageAvg the width 573.29 is first rounded to 573,
// and 573 * 297/210 = 810.4 gives 810; working from the unrounded width would give 811. At
// zoomPageH the height is the given value and the width is derived from it, 790 * 210/297 = 558.6,
// so 559.
TEST(ViewerLayout, PageSizeRangesAndPositionPerZoomLevel) {
    struct Case {
        Z zoom;
        int pw, ph, hmax, hpos;
    };
    // W 600, H 800, margins 5 + 5 mm; r = 210/297.
    for (const Case& c : {Case{Z::zoomPageH, 559, 790, 0, 0},      // PH = H - 10
                          Case{Z::zoomPageAvg, 573, 810, 0, 0},    // (790 r + 588) / 2
                          Case{Z::zoomPageW, 588, 832, 0, 0},      // W - 12
                          Case{Z::zoomTextW, 624, 883, 34, 18},    // 600 / (1 - 10/210) - 6; 624 * 5/210 + 3
                          Case{Z::zoomExtra1, 800, 1131, 210, 0},  // W * 4/3
                          Case{Z::zoomExtra3, 1200, 1697, 610, 0}}) {
        TUkladPodgladu u;
        u.W = 600, u.H = 800, u.Strony = 3, u.Zoom = c.zoom;
        u.Uklad(false);
        EXPECT_EQ(u.PW, c.pw) << int(c.zoom);
        EXPECT_EQ(u.PH, c.ph) << int(c.zoom);
        // The sideways range is PW + 10 - W, floored at zero: 624 + 10 - 600 = 34, while 588 + 10
        // - 600 = -2 becomes 0.
        EXPECT_EQ(u.HMax, c.hmax) << int(c.zoom);
        EXPECT_EQ(u.HPos, c.hpos) << int(c.zoom);
        // A page takes its height plus 10 px of gap, and the window height comes off the total: at
        // zoomPageH 3 * 800 - 800 = 1600.
        EXPECT_EQ(u.VMax, 3 * (c.ph + 10) - 800) << int(c.zoom);
    }
}

TEST(ViewerLayout, ZoomKeepsTheShareOfTheRangeAndMarginsRefitTextWidth) {
    TUkladPodgladu u;
    u.W = 600, u.H = 800, u.Strony = 10, u.Zoom = Z::zoomPageW;
    u.Uklad(false);
    // Half of 10 * 842 - 800 = 7620 is 3810. After the zoom change the same half of 7200 is 3600,
    // so the position is carried over as a share of the range and not in pixels.
    u.UstawV(u.VMax / 2);
    u.Zoom = Z::zoomPageH;
    u.Uklad(true);
    EXPECT_EQ(u.VMax, 7200);
    EXPECT_NEAR(u.VPos, u.VMax / 2, 1);
    EXPECT_EQ(u.PageNr(), 5);  // 3600 + 400 - 5 lies on the fifth page of 800

    u.Zoom = Z::zoomTextW;
    // With 5 mm left on the right, the text is 210 - 50 - 5 = 155 mm wide.
    u.MargLeft = 50;
    u.Uklad(true);
    // Integer division cuts 812.9 down to 812, so the + 1 restores the rounding: 807.
    EXPECT_EQ(u.PW, 600 * 210 / 155 - 6 + 1);        // Round(812.9) - 6
    // Adding 105, half the divisor, rounds to nearest: 40455 / 210 = 192, plus 3 gives 195.
    EXPECT_EQ(u.HPos, (u.PW * 50 + 105) / 210 + 3);  // the text starts at the left edge
}

TEST(ViewerKeys, KeypadAndNavigationKeys) {
    using A = TAkcjaKlawiszaPodgladu;
    struct Case {
        int key;
        bool keypad, ctrl;
        A a;
    };
    // The keypad flag decides for digits and the asterisk, which do nothing on the main keys, but
    // plus and minus zoom from either place. Ctrl turns Home and End from the ends of the document
    // to the left and right edges.
    for (const Case& c : {Case{Qt::Key_PageUp, false, false, A::EkranWyzej},
                          Case{Qt::Key_9, true, false, A::EkranWyzej},
                          Case{Qt::Key_3, true, false, A::EkranNizej},
                          Case{Qt::Key_Home, false, false, A::Poczatek},
                          Case{Qt::Key_7, true, false, A::Poczatek},
                          Case{Qt::Key_1, true, false, A::Koniec},
                          Case{Qt::Key_8, true, false, A::Wyzej},
                          Case{Qt::Key_2, true, false, A::Nizej},
                          Case{Qt::Key_4, true, false, A::Lewo},
                          Case{Qt::Key_Right, false, false, A::Prawo},
                          Case{Qt::Key_Asterisk, true, false, A::SzerokoscStrony},
                          Case{Qt::Key_Plus, true, false, A::Powieksz},
                          Case{Qt::Key_Minus, true, false, A::Pomniejsz},
                          Case{Qt::Key_Period, true, false, A::PokazStrone},
                          Case{Qt::Key_Slash, true, false, A::WysokoscStrony},
                          Case{Qt::Key_End, false, true, A::PrawaKrawedz},
                          Case{Qt::Key_Home, false, true, A::LewaKrawedz},
                          Case{Qt::Key_9, false, false, A::Brak},
                          Case{Qt::Key_Plus, false, false, A::Powieksz},
                          Case{Qt::Key_Minus, false, false, A::Pomniejsz},
                          Case{Qt::Key_Asterisk, false, false, A::Brak},
                          Case{Qt::Key_Down, true, false, A::Nizej}})
        EXPECT_EQ(AkcjaKlawisza(c.key, c.keypad, c.ctrl), c.a) << std::hex << c.key << ' ' << c.keypad;
}

std::vector<std::shared_ptr<const TStronaWydruku>> Strony(int n) {
    std::vector<std::shared_ptr<const TStronaWydruku>> s;
    for (int i = 0; i < n; ++i) s.push_back(std::make_shared<TStronaWydruku>(794, 1111));
    return s;
}

// The viewer is a widget built with the fixture, before SetUp runs, so a QApplication must exist
// by then.
struct Viewer : ::testing::Test {
    TEmfViewer v;
    void SetUp() override {
        v.resize(616, 800);  // W 600 beside the bar
        // The red page number would disturb the pixel checks; the marker test switches it back on.
        v.ShowPageNr = false;
        v.show();
    }
    void Dodaj(int n) {
        for (const auto& s : Strony(n)) v.DodajStrone(s);
    }
};

// The last point is the far corner of the 600 x 800 view. The page number stays 1 even with
// nothing to show.
TEST_F(Viewer, NoPagesIsPlainGreyAndPageOne) {
    const QImage& b = v.Bufor();
    for (QPoint p : {QPoint(0, 0), QPoint(300, 400), QPoint(599, 799)}) EXPECT_EQ(b.pixel(p), qRgb(192, 192, 192));
    EXPECT_EQ(v.PageNr(), 1);
}

TEST_F(Viewer, SheetShadowAndBackgroundAtPageHeight) {
    Dodaj(2);
    v.SetZoomLevel(Z::zoomPageH);
    const TUkladPodgladu& u = v.Uklad();
    // (600 - 559) / 2 = 20, so the sheet covers columns 20 to 578 and the shadow is probed at 581.
    const int lewa = (600 - u.PW) / 2;
    const QImage& b = v.Bufor();
    EXPECT_EQ(b.pixel(2, 400), qRgb(192, 192, 192));
    EXPECT_EQ(b.pixel(lewa + 10, 400), qRgb(255, 255, 255));
    EXPECT_EQ(b.pixel(lewa + u.PW + 2, 400), qRgb(0, 0, 0));  // shadow
    EXPECT_EQ(b.pixel(lewa + 10, 2), qRgb(192, 192, 192));    // 5 px above the page
    EXPECT_EQ(b.pixel(lewa + 10, 5), qRgb(255, 255, 255));
    EXPECT_EQ(u.PH, 790);
}

// The page marker sits in the top margin, or in the bottom one when the top is too narrow
// for it: over the first line it hid what the user checks in the preview.
TEST_F(Viewer, PageMarkerStaysOutOfThePrintedLines) {
    v.ShowPageNr = true;
    Dodaj(1);
    v.SetZoomLevel(Z::zoomPageH);
    // With no room in either margin the marker goes back to the top, as the last case expects.
    struct Przypadek {
        int gorny, dolny;
        bool uGory;
    } przypadki[] = {{20, 20, true}, {0, 20, false}, {0, 0, true}};
    for (const Przypadek& c : przypadki) {
        v.SetMarg(3, c.gorny);
        v.SetMarg(4, c.dolny);
        const TUkladPodgladu& u = v.Uklad();
        const int lewa = (600 - u.PW) / 2;
        // Counts reddish pixels in a band of rows across the sheet. The bounds are loose because
        // smoothed edges blend red with white: an even mix has green and blue near 127.
        auto czerwone = [&](int od, int wys) {
            int n = 0;
            for (int y = od; y < od + wys; ++y)
                for (int x = lewa; x < lewa + u.PW; ++x) {
                    const QRgb c = v.Bufor().pixel(x, y);  // anti-aliased red text
                    n += qRed(c) > 200 && qGreen(c) < 160 && qBlue(c) < 160;
                }
            return n;
        };
        EXPECT_EQ(czerwone(5, 14) > 0, c.uGory) << c.gorny << "/" << c.dolny;
        // The lower band is the last 14 rows of the sheet, 781 to 794 for a height of 790.
        EXPECT_EQ(czerwone(5 + u.PH - 14, 14) > 0, !c.uGory) << c.gorny << "/" << c.dolny;
    }
}

TEST_F(Viewer, ClickOnPageThreeZoomsInKeepingTheSpot) {
    Dodaj(5);
    v.SetZoomLevel(Z::zoomPageH);
    v.SetPageNr(3);
    const QPoint p(300, 600);
    const TPozycjaStrony przed = v.PunktStrony(p);
    // Positions count pages from zero, so 2.5 to 3.0 is the lower half of page three. The click
    // has to land there for the comparison below to mean anything.
    ASSERT_GT(przed.Pozycja, 2.5);
    ASSERT_LT(przed.Pozycja, 3.0);
    QTest::mouseClick(&v, Qt::LeftButton, {}, p);
    EXPECT_EQ(v.ZoomLevel(), Z::zoomPageAvg);
    const TPozycjaStrony po = v.PunktStrony(p);
    // 0.002 of a page 810 px high is about 1.6 px, room for the rounding of the scroll position.
    EXPECT_NEAR(po.Pozycja, przed.Pozycja, 0.002);
    QTest::mouseClick(&v, Qt::RightButton, {}, p);
    EXPECT_EQ(v.ZoomLevel(), Z::zoomPageH);
}

TEST_F(Viewer, AddingPagesKeepsTheViewUnlessARememberedPositionWaits) {
    Dodaj(4);
    v.SetPageNr(2);
    const int vpos = v.Uklad().VPos;
    Dodaj(2);
    EXPECT_EQ(v.Uklad().VPos, vpos);

    v.SetPageNr(4);
    const double poz = v.PunktStrony(QPoint(300, 400)).Pozycja;
    // Must come before Wyczysc, while the pages that define the position are still there.
    v.ZapamietajPozycje();
    v.Wyczysc();
    Dodaj(2);
    // Two pages do not reach the remembered place, so the view waits on the first one.
    EXPECT_EQ(v.PageNr(), 1);
    Dodaj(2);  // the fourth page holds the remembered place
    EXPECT_NEAR(v.PunktStrony(QPoint(300, 400)).Pozycja, poz, 0.01);
}

TEST_F(Viewer, WheelKeysAndCopy) {
    Dodaj(6);
    // An angle delta of -120 is one wheel notch towards the user; it scrolls down 90 px. sendEvent
    // delivers at once, so the position can be read on the next line.
    QWheelEvent w(QPointF(100, 100), QPointF(100, 100), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(&v, &w);
    EXPECT_EQ(v.Uklad().VPos, 90);
    QTest::keyClick(&v, Qt::Key_End);
    EXPECT_EQ(v.Uklad().VPos, v.Uklad().VMax);
    // No zoom level was set here: the test relies on the viewer starting one step below zoomTextW.
    QTest::keyClick(&v, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(v.ZoomLevel(), Z::zoomTextW);
    QTest::keyClick(&v, Qt::Key_Right);  // sideways only from the first extra level
    // The range here is 34, so the key had room to move the view; an unchanged 18 shows it was
    // ignored.
    EXPECT_EQ(v.Uklad().HPos, 18);

    TEmfViewer kopia;
    // The same size as the source, so that equal scroll positions give equal page numbers.
    kopia.resize(616, 800);
    kopia.Kopiuj(v, false);
    EXPECT_EQ(kopia.IloscStron(), 6);
    EXPECT_EQ(kopia.Strona(0), v.Strona(0));
    EXPECT_EQ(kopia.ZoomLevel(), Z::zoomTextW);
    EXPECT_EQ(kopia.PageNr(), v.PageNr());
    // Emptying the copy must leave the source's six pages in place.
    kopia.UsunStrony();
    EXPECT_EQ(kopia.IloscStron(), 0);
    EXPECT_EQ(v.IloscStron(), 6);
}

}  // namespace
}  // namespace lurax
