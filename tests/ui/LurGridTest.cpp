// The string grid: alignment letters, rows that cannot be selected, the add-a-row event,
// wheel and scroll bar moving the selection, the row operations windows use, and the double
// click as Enter. Twenty rows of 20 pixels in a view 105 pixels high: five rows fit whole.
#include "support/WidgetProbe.h"
#include "ui/grid/LurGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include <any>
#include <memory>
#include <set>
#include <string>

namespace lurax {
namespace {

class LurGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid = std::make_unique<TLurGrid>();
        grid->SetColCount(4);
        grid->SetRowCount(20);
        grid->SetDefaultRowHeight(20);
        grid->SetOptions(grid->Options() | goRowSelect);
        for (int r = 0; r < 20; ++r) grid->SetCells(0, r, std::to_string(r));
        grid->OnSelectCell = [this](QObject*, int, int row, bool& can) { can = !blocked.count(row); };
        grid->OnGetRowsRange = [this](QObject*, int& first, int& last) {
            ++rangeAsked;
            first = rangeFirst;
            last = rangeLast;
        };
        grid->OnDodajWiersz = [this](QObject*) { ++added; };
        grid->resize(300, 105);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }

    void Key(int key) { QTest::keyClick(grid.get(), Qt::Key(key)); }

    std::unique_ptr<TLurGrid> grid;
    std::set<int> blocked;
    int rangeAsked = 0, rangeFirst = 0, rangeLast = 19, added = 0;
};

// The first and last columns of dark pixels inside a cell's rectangle.
std::pair<int, int> InkColumns(const QImage& img, TGridRect r) {
    int first = -1, last = -1;
    for (int x = r.Left; x < r.Right; ++x)
        for (int y = r.Top; y < r.Bottom; ++y)
            if (qGray(img.pixel(x, y)) < 128) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST_F(LurGridTest, AlignmentLettersRightAlignThreePixelsFromTheEdge) {
    grid->SetColsAlignment("lLr");  // three letters for four columns, any case
    for (int c = 1; c < 4; ++c) grid->SetCells(c, 1, "8888");
    const QImage img = test::Shot(*grid->viewport());
    const TGridRect r2 = grid->CellRect(2, 1), r3 = grid->CellRect(3, 1), r1 = grid->CellRect(1, 1);
    const auto [first2, last2] = InkColumns(img, r2);
    EXPECT_LE(last2, r2.Right - 4);
    EXPECT_GE(last2, r2.Right - 6);
    EXPECT_GT(first2, r2.Left + 10);
    // The column without a letter keeps the platform's text at left + 2, as "L" does.
    for (TGridRect r : {r1, r3}) {
        const int first = InkColumns(img, r).first;
        EXPECT_GE(first, r.Left + 2);
        EXPECT_LE(first, r.Left + 4);
    }
}

TEST_F(LurGridTest, AutoRowHeightWrapsTextWiderThanItsCell) {
    grid->SetColsAlignment("L");
    grid->SetRowHeights(1, 80);
    grid->SetCells(0, 1, "aaaa bbbb cccc dddd");
    auto inkRows = [&] {
        const QImage img = test::Shot(*grid->viewport());
        const TGridRect r = grid->CellRect(0, 1);
        int top = -1, bottom = -1;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    if (top < 0) top = y;
                    bottom = y;
                    break;
                }
        return bottom - top;
    };
    const int oneLine = inkRows();
    grid->SetAutoRowHeight(true);
    EXPECT_GT(inkRows(), 2 * oneLine);
}

TEST_F(LurGridTest, TabReachesTheGridOnlyWhenWanted) {
    QWidget window;
    auto* g = new TLurGrid(&window);
    auto* next = new QWidget(&window);
    next->setFocusPolicy(Qt::StrongFocus);
    next->setGeometry(0, 110, 50, 20);
    g->setGeometry(0, 0, 200, 100);
    int tabs = 0;
    g->OnKeyDown = [&](QObject*, int& key, TShiftState) { tabs += key == Qt::Key_Tab; };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (bool want : {false, true}) {
        g->SetWantTab(want);
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Tab);
        EXPECT_EQ(tabs, want ? 1 : 0);
        EXPECT_EQ(g->hasFocus(), want);
    }
}

TEST_F(LurGridTest, DownOnTheLastSelectableRowAsksForANewRow) {
    struct Case {
        int start;
        std::set<int> blocked;
        int row;
        int added;
    } cases[] = {
        {19, {}, 19, 1},
        {2, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 2, 1},
        {2, {3}, 4, 0},
    };
    for (const Case& c : cases) {
        blocked.clear();
        grid->SetRow(c.start);
        blocked = c.blocked;
        added = 0;
        Key(Qt::Key_Down);
        EXPECT_EQ(grid->Row(), c.row) << c.start;
        EXPECT_EQ(added, c.added) << c.start;
    }
}

TEST_F(LurGridTest, KeysSkipRowsThatCannotBeSelected) {
    struct Case {
        int key;
        int start;
        std::set<int> blocked;
        int row;
        int rangeAsked;
        int top;
    } cases[] = {
        {Qt::Key_Down, 1, {2}, 3, 0, 0},
        {Qt::Key_Up, 3, {2}, 1, 0, 0},
        {Qt::Key_End, 0, {19}, 18, 1, 15},
        {Qt::Key_Home, 5, {0}, 1, 1, 0},
        {Qt::Key_PageDown, 0, {4, 5}, 6, 0, 4},
        // Nothing selectable below: the row stays and the range's last row is brought in.
        {Qt::Key_PageDown, 12, {16, 17, 18, 19}, 12, 1, 15},
        // Nothing above: the range's first row becomes the top row.
        {Qt::Key_PageUp, 2, {0, 1}, 2, 1, 0},
    };
    for (const Case& c : cases) {
        blocked.clear();
        grid->SetTopRow(0);
        grid->SetRow(c.start);
        blocked = c.blocked;
        rangeAsked = 0;
        Key(c.key);
        EXPECT_EQ(grid->Row(), c.row) << c.key << " from " << c.start;
        EXPECT_EQ(rangeAsked, c.rangeAsked) << c.key << " from " << c.start;
        EXPECT_EQ(grid->TopRow(), c.top) << c.key << " from " << c.start;
    }
}

TEST_F(LurGridTest, WheelAndScrollBarMoveTheSelectionWithTheView) {
    grid->SetTopRow(3);
    grid->SetRow(5);
    QWheelEvent down(QPointF(10, 10), grid->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -240), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &down);
    EXPECT_EQ(grid->Row(), 7);
    EXPECT_EQ(grid->TopRow(), 5);  // the rows moved on, the view scrolled by two lines
    grid->WMVScroll(SB_PAGEUP, 0);
    EXPECT_EQ(grid->Row(), 3);
    grid->SetRow(0);
    grid->WMVScroll(SB_LINEUP, 0);  // on the first row: the platform's scrolling only
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(grid->TopRow(), 0);
}

TEST_F(LurGridTest, ScrollRowToThirdPutsTheRowUnderAThirdOfTheHeight) {
    grid->ScrollRowToThird(10);  // y = 105 / 3 = 35: row 10 then spans 21..40
    EXPECT_EQ(grid->TopRow(), 9);
    EXPECT_EQ(grid->Layout().RowTop(10), 21);
    grid->ScrollRowToThird(19);  // the view still ends at the last row
    EXPECT_EQ(grid->TopRow(), 15);
}

// A list filled and scrolled to its choice before its window has its size: the choice stands a
// third down once the size comes, and a choice near the top leaves the view at the top; a
// view the user scrolled or moved in between stays where the user put it.
TEST_F(LurGridTest, ScrollRowToThirdBeforeTheSizeHoldsOnceTheSizeComes) {
    struct Case {
        int row;
        bool userScrolls;
        int top;
    } cases[] = {{10, false, 9}, {1, false, 0}, {10, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        grid->resize(300, 20);
        grid->SetTopRow(0);
        grid->SetRow(c.row);
        grid->ScrollRowToThird(c.row, true);
        if (c.userScrolls) grid->SetTopRow(2);
        grid->resize(300, 105);
        QApplication::processEvents();
        EXPECT_EQ(grid->TopRow(), c.top);
        EXPECT_EQ(grid->Row(), c.row);
    }
}

TEST_F(LurGridTest, ResetLeavesOneEmptyRowOfHeightZeroAndInsertRowCopiesTheCurrentHeight) {
    grid->Reset();
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->RowHeights(0), 0);
    EXPECT_EQ(grid->Cells(0, 0), "");
    grid->InsertRow(1);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->RowHeights(1), 0);
    grid->SetRowHeights(0, 18);
    grid->SetCells(0, 0, "a");
    grid->SetCells(0, 1, "b");
    grid->InsertRow(0);  // on the current row 0: the new row takes its 18 pixels
    EXPECT_EQ(grid->RowHeights(0), 18);
    EXPECT_EQ(grid->RowHeights(2), 0);  // the old last row kept its height
    EXPECT_EQ(grid->Cells(0, 0), "");
    EXPECT_EQ(grid->Cells(0, 1), "a");
    EXPECT_EQ(grid->Cells(0, 2), "b");
    EXPECT_EQ(grid->Row(), 1);  // the current row moved down with its cells
}

TEST_F(LurGridTest, DeleteCurrentRow) {
    struct Case {
        int rows;
        int start;
        std::set<int> blocked;
        int row;
        std::string cell;
    } cases[] = {
        {1, 0, {}, 0, ""},    // the only row is cleared
        {3, 0, {}, 0, "1"},   // the first row goes, the next takes its place
        {4, 2, {1}, 0, "0"},  // the selection first goes up to a selectable row
    };
    for (const Case& c : cases) {
        blocked.clear();
        grid->SetRowCount(c.rows);
        grid->SetRow(c.start);
        blocked = c.blocked;
        grid->DeleteCurrentRow();
        EXPECT_EQ(grid->RowCount(), std::max(1, c.rows - 1)) << c.rows << " " << c.start;
        EXPECT_EQ(grid->Row(), c.row) << c.rows << " " << c.start;
        EXPECT_EQ(grid->Cells(0, grid->Row()), c.cell) << c.rows << " " << c.start;
        grid->SetRowCount(20);
        for (int r = 0; r < 20; ++r) grid->SetCells(0, r, std::to_string(r));
    }
    EXPECT_EQ(grid->Cells(0, 2), "2");
}

// Rows past the last one holding a cell keep nothing: moving, dropping and adding rows there
// still keeps every text with its row, and rows cut off come back empty.
TEST_F(LurGridTest, CellsStayWithTheirRowsWhenOnlySomeRowsHoldAny) {
    grid->Reset();
    grid->SetRowCount(50000);
    grid->SetCells(1, 3, "c");
    grid->SetObjects(2, 3, 7);
    grid->MoveRow(49999, 49000);  // among empty rows
    grid->MoveRow(40000, 1);      // an empty row from far below comes above the filled one
    EXPECT_EQ(grid->Cells(1, 4), "c");
    EXPECT_EQ(std::any_cast<int>(grid->Objects(2, 4)), 7);
    EXPECT_EQ(grid->Cells(1, 3), "");
    grid->MoveRow(4, 30000);  // the filled row goes far below
    EXPECT_EQ(grid->Cells(1, 4), "");
    EXPECT_EQ(grid->Cells(1, 30000), "c");
    grid->SetRowCount(20000);  // cut off with its row
    grid->SetRowCount(50000);
    EXPECT_EQ(grid->Cells(1, 30000), "");
    EXPECT_FALSE(grid->Objects(2, 30000).has_value());
    grid->SetCells(0, 49999, "last");
    grid->SetRow(49999);
    grid->DeleteCurrentRow();
    EXPECT_EQ(grid->RowCount(), 49999);
    EXPECT_EQ(grid->Cells(0, 49998), "");
}

TEST_F(LurGridTest, MoveRowToKeepsTheCurrentRowsPlaceOnScreen) {
    struct Case {
        int from, to;
        int row, top;
    } cases[] = {
        {2, 15, 6, 4},  // a row from above goes below: everything shifts up by one
        {15, 2, 8, 6},
        {12, 14, 7, 5},  // below the current row: nothing moves on screen
        {7, 12, 12, 5},  // the current row itself moves
    };
    for (const Case& c : cases) {
        grid->SetTopRow(5);
        grid->SetRow(7);
        const int screenTop = GridRowTop(*grid);
        grid->MoveRowTo(c.from, c.to);
        EXPECT_EQ(grid->Row(), c.row) << c.from << "->" << c.to;
        EXPECT_EQ(grid->TopRow(), c.top) << c.from << "->" << c.to;
        if (c.from != 7) {
            EXPECT_EQ(GridRowTop(*grid), screenTop);
        }
        grid->MoveRowTo(c.to, c.from);
    }
}

// A letter that picked a menu's item is released over the grid when the menu has closed:
// the release of a press the grid never saw, or an auto-repeated one, does not act here.
TEST_F(LurGridTest, OnlyTheReleaseOfAKeyPressedHereActs) {
    std::string puszczone;
    grid->OnKeyUp = [&](QObject*, int& key, TShiftState) { puszczone += char(key); };
    QTest::keyRelease(grid.get(), Qt::Key_P);
    EXPECT_EQ(puszczone, "");
    QTest::keyPress(grid.get(), Qt::Key_P);
    QKeyEvent powtorzony(QEvent::KeyRelease, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"), true);
    QCoreApplication::sendEvent(grid.get(), &powtorzony);
    EXPECT_EQ(puszczone, "");
    QTest::keyRelease(grid.get(), Qt::Key_P);
    QTest::keyRelease(grid.get(), Qt::Key_P);
    EXPECT_EQ(puszczone, "P");
}

TEST_F(LurGridTest, DoubleClickActsAsEnterWhenAsked) {
    int enters = 0, doubles = 0;
    grid->OnKeyDown = [&](QObject*, int& key, TShiftState) { enters += key == Qt::Key_Return; };
    grid->OnDblClick = [&](QObject*) { ++doubles; };
    const QPoint inRow2(10, 2 * 21 + 5);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, inRow2);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, inRow2);
    EXPECT_EQ(enters, 0);
    EXPECT_EQ(doubles, 1);
    grid->DblClickEnter = true;
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, inRow2);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(grid->Row(), 2);
}

}  // namespace
}  // namespace lurax
