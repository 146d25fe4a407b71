// The grid header: its own column lines, spans, gaps, two-line and turned captions, the
// colours derived from one, resizing by the mouse, the auto-size column, clicks and the
// first/last buttons.
#include "support/WidgetProbe.h"
#include "core/Exceptions.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <memory>

namespace lurax {
namespace {

// Sizes the header before showing it and waits until its window is exposed, so that the pixels and
// mouse positions used later belong to a laid-out widget. The caller owns the result. A timeout
// marks the test as failed but still returns the header.
std::unique_ptr<TGridHeader> Header(std::vector<std::string> columns, int width = 400, int height = 30) {
    auto h = std::make_unique<TGridHeader>();
    h->SetColumns(std::move(columns));
    h->resize(width, height);
    h->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(h.get()));
    return h;
}

// Rows (or columns) of a region holding dark pixels: the first and the last.
std::pair<int, int> InkSpan(const QImage& img, QRect area, bool rows) {
    // -1 means nothing found yet, so an area without a dark pixel gives {-1, -1}.
    int first = -1, last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(img.pixel(x, y)) < 100) {
                const int at = rows ? y : x;
                // Pixels come row by row, so when columns are wanted a later row can hold a
                // smaller x. The minimum has to be compared each time, not taken from the first
                // hit.
                if (first < 0 || at < first) first = at;
                last = std::max(last, at);
            }
    return {first, last};
}

// The width is the number before the first comma, with blanks around it allowed. With no comma, or
// with no number before it ("x1" or nothing), the width falls back to 100. The caption is what
// follows the comma, or the whole line if there is none.
TEST(GridHeaderModel, OwnLinesGiveWidthsAndCaptions) {
    struct Case {
        const char* line;
        int width;
        const char* caption;
    } cases[] = {
        {"125,Symbol", 125, "Symbol"}, {" 300 ,Nazwa", 300, "Nazwa"}, {"50,l.norm", 50, "l.norm"},
        {"Nazwa", 100, "Nazwa"},       {"x1,Opis", 100, "Opis"},      {",Pusta", 100, "Pusta"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeaderLineWidth(c.line), c.width) << c.line;
        EXPECT_EQ(HeaderLineCaption(c.line), c.caption) << c.line;
    }
    // Just the number is replaced, so a further comma survives in the caption; a line without a
    // width comes back unchanged.
    EXPECT_EQ(HeaderLineWithWidth("125,Symbol,x", 80), "80,Symbol,x");
    EXPECT_EQ(HeaderLineWithWidth("Nazwa", 80), "Nazwa");

    auto h = Header({"125,Symbol", "300,Nazwa", "50,l.norm", "Nazwa"});
    EXPECT_EQ(h->ColCount(), 4);
    EXPECT_EQ(h->GetColWidth(0), 125);
    EXPECT_EQ(h->GetColWidth(3), 100);
    // One separator pixel per column comes on top of the widths: 4 + 575 = 579.
    EXPECT_EQ(h->GetTotalWidth(), 4 + 125 + 300 + 50 + 100);
    // Column 1 starts at 126, after 125 pixels and a separator. The rectangle holds edges, not a
    // size, and lies 2 pixels inside the column: 128 to 424 across.
    EXPECT_EQ(h->ColRect(1), (TGridRect{2 + 126, 2, 300 - 2 + 126, 27}));
}

// A leading underscore joins a column with the empty caption after it: two columns become one cell
// of 101 + 51 = 152 pixels, and the underscore is not shown. Hit tests still see three columns.
// From the left edge at 2, column 0 covers 2..102 with its separator at 102; the border answers
// there and up to 105, although 105 already belongs to column 1.
TEST(GridHeaderModel, SpansJoinColumnsAndHitTestsDoNot) {
    THeaderColumns c{{100, 50, 80}, 1, 2};
    const auto cells = HeaderCells(c, {"_Poziom stawek robocizny", "", "Stawka"});
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].Col, 0);
    EXPECT_EQ(cells[0].X, 2);
    EXPECT_EQ(cells[0].W, 101 + 51);
    EXPECT_EQ(cells[0].Caption, "Poziom stawek robocizny");
    EXPECT_EQ(cells[1].Col, 2);
    EXPECT_EQ(cells[1].X, 2 + 152);
    struct Case {
        int x, col, border;
    } cases[] = {
        {1, -1, -1},  {2, 0, -1},  {101, 0, -1}, {102, 0, 0},   {105, 1, 0},
        {106, 1, -1}, {234, 2, 2}, {235, -1, 2}, {238, -1, -1},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.ColAt(k.x), k.col) << k.x;
        EXPECT_EQ(c.ColBorderAt(k.x), k.border) << k.x;
    }
}

// Dark is two thirds of each channel here (180 gives 120) and light lies 84 above dark (120 + 84 =
// 204). The selected face takes the light colour, so its own light edge has to be paler still.
TEST(GridHeader, ColoursFromOneBaseColour) {
    auto h = Header({"60,A", "60,B"});
    h->SetColor(RGB(60, 120, 180));
    EXPECT_EQ(h->ColorDark(), RGB(40, 80, 120));
    EXPECT_EQ(h->ColorLight(), RGB(124, 164, 204));
    EXPECT_EQ(h->ColorSelected(), RGB(124, 164, 204));
    EXPECT_EQ(h->ColorSelDark(), RGB(40, 80, 120));
    EXPECT_EQ(h->ColorSelLight(), RGB(156, 186, 216));
    // The selected column's top-left edge: dark when pressed, light when raised.
    h->SetSelected(1);
    // Column 1 starts at x 61, after 60 pixels and a separator, so this reads one pixel inside its
    // left edge. The next line reads the same place in the unselected column 0.
    EXPECT_EQ(test::PixelAt(test::Shot(*h), 61 + 1, 10), h->ColorSelDark());
    EXPECT_EQ(test::PixelAt(test::Shot(*h), 1, 10), h->ColorLight());
    h->SetSelectedDown(false);
    EXPECT_EQ(test::PixelAt(test::Shot(*h), 61 + 1, 10), h->ColorSelLight());
    EXPECT_EQ(test::PixelAt(test::Shot(*h), 61 + 10, 15), h->ColorSelected());
}

TEST(GridHeader, GapsTwoLinesAndTurnedCaptions) {
    auto h = Header({"100,Transport", "100,Transport|do 10 km", "40,~", "20,Transportowanie"}, 400, 120);
    h->SetColorBack(clTeal);
    const QImage img = test::Shot(*h);
    const QRect gap(203, 0, 40, 119);  // x 202 is the separator of the cell before
    EXPECT_EQ(test::CountColor(img, clTeal, gap), gap.width() * gap.height());
    // Both areas stay 3 pixels inside their cells, so that the cell edges do not count as ink.
    // They cover y 3..115, whose middle is the 59 used below.
    const auto [top1, bottom1] = InkSpan(img, QRect(3, 3, 96, 113), true);
    const auto [top2, bottom2] = InkSpan(img, QRect(104, 3, 96, 113), true);
    EXPECT_LT(top2, 59);  // a line in each half
    EXPECT_GT(bottom2, 59);
    EXPECT_GT(bottom2 - top2, 2 * (bottom1 - top1));
    // The narrow tall cell turns its caption: taller than wide.
    const QRect narrow(244, 2, 17, 114);
    const auto [yTop, yBottom] = InkSpan(img, narrow, true);
    const auto [xLeft, xRight] = InkSpan(img, narrow, false);
    EXPECT_GT(yBottom - yTop, 3 * (xRight - xLeft));
}

TEST(GridHeader, DraggingABorderStopsAtFourPixels) {
    auto h = Header({"50,A", "80,B", "50,C"});
    h->ColSizing = true;
    int stops = 0, clicks = 0;
    // A stop reported for another column adds 100, so the single count of 1 checks both the column
    // and the number of calls.
    h->OnColSizeStop = [&](QObject*, int col) { stops += col == 0 ? 1 : 100; };
    h->OnClick = [&](QObject*, int) { ++clicks; };
    // x 50 is the separator of column 0. The move to -100 asks for a negative width, which ends at
    // the minimum of 4.
    QTest::mousePress(h.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    QTest::mouseMove(h.get(), QPoint(-100, 10));
    QTest::mouseRelease(h.get(), Qt::LeftButton, Qt::NoModifier, QPoint(-100, 10));
    EXPECT_EQ(h->GetColWidth(0), 4);
    EXPECT_EQ(h->Columns()[0], "4,A");
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(clicks, 0);
    // A refusal from the start event leaves the column alone.
    h->OnColSizeStart = [](QObject*, int) { throw EAbort(); };
    // Column 0 is now 4 wide, so column 1 starts at 5 and its separator lies at 85.
    QTest::mousePress(h.get(), Qt::LeftButton, Qt::NoModifier, QPoint(4 + 1 + 80, 10));
    QTest::mouseMove(h.get(), QPoint(200, 10));
    QTest::mouseRelease(h.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    EXPECT_EQ(h->GetColWidth(1), 80);
}

// The auto-size column takes what the others leave: the room less 100 + 100 and three separators.
// Widening column 0 by 20 therefore costs column 1 the same 20, and the total stays equal to the
// room.
TEST(GridHeader, AutoSizeColumnFillsTheWidthAndGivesWayToADrag) {
    auto h = Header({"100,A", "50,B", "100,C"});
    h->ColSizing = true;
    h->SetColAutoSize(1);
    const int room = 400 - h->ScrollBarWidth();
    EXPECT_EQ(h->GetTotalWidth(), room);
    const int autoWidth = h->GetColWidth(1);
    QTest::mousePress(h.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    QTest::mouseMove(h.get(), QPoint(120, 10));
    QTest::mouseRelease(h.get(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 10));
    EXPECT_EQ(h->GetColWidth(0), 120);
    EXPECT_EQ(h->GetColWidth(1), autoWidth - 20);
    EXPECT_EQ(h->GetTotalWidth(), room);
    h->resize(500, 30);
    EXPECT_EQ(h->GetTotalWidth(), 500 - h->ScrollBarWidth());
}

TEST(GridHeader, ClicksNameTheColumnAndButtonsJumpToTheEnds) {
    auto h = Header({"100,A", "100,B"});
    // -2 tells a handler that was not called from one called with -1, which stands for a click
    // beside the columns, as at x 250.
    int left = -2, right = -2;
    h->OnClick = [&](QObject*, int col) { left = col; };
    h->OnRightClick = [&](QObject*, int col) { right = col; };
    QTest::mouseClick(h.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
    QTest::mouseClick(h.get(), Qt::RightButton, Qt::NoModifier, QPoint(250, 10));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, -1);
    int first = 0, last = 0;
    h->OnBtnFirst = [&](QObject*) { ++first; };
    h->OnBtnLast = [&](QObject*) { ++last; };
    h->BtnFirst()->click();
    h->BtnLast()->click();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);

    TLurGrid grid;
    grid.SetRowCount(30);
    grid.SetOptions(grid.Options() | goRowSelect);
    grid.resize(300, 200);
    grid.show();
    // A row away from both ends, so that each button has to move the selection.
    grid.SetRow(10);
    h->SetGrid(&grid);
    h->BtnLast()->click();
    QApplication::processEvents();
    EXPECT_EQ(grid.Row(), 29);
    h->BtnFirst()->click();
    QApplication::processEvents();
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(first, 1);  // with a grid the events stay quiet
}

}  // namespace
}  // namespace lurax
