// Where a grid's rows lie and where each scrolling operation puts the view, on fake metrics:
// rows of 20 pixels with a 1-pixel line (21 per row) in a client 100 pixels high, so that
// four rows fit whole and a fifth shows in part.
#include "ui/grid/GridLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace lurax {
namespace {

TGridLayout Rows20(int count, int fixedRows = 0) {
    TGridLayout l;
    l.Rows.SetDefaultSize(20);
    l.Rows.SetCount(count);
    l.Cols.SetDefaultSize(64);
    l.Cols.SetCount(4);
    l.FixedRows = fixedRows;
    l.TopRow = fixedRows;
    l.ClientWidth = 300;
    l.ClientHeight = 100;
    return l;
}

std::vector<std::int64_t> Starts(const TGridAxis& a) {
    std::vector<std::int64_t> s;
    for (int i = 0; i <= a.Count(); ++i) s.push_back(a.Start(i));
    return s;
}

TEST(GridAxis, PrefixSumsFollowEveryChange) {
    TGridAxis a;
    a.SetDefaultSize(10);
    a.SetCount(4);
    EXPECT_EQ(Starts(a), (std::vector<std::int64_t>{0, 11, 22, 33, 44}));
    a.SetSize(1, 30);  // read once before, so the sums must be rebuilt from row 1
    EXPECT_EQ(Starts(a), (std::vector<std::int64_t>{0, 11, 42, 53, 64}));
    a.Insert(0, 5);
    EXPECT_EQ(Starts(a), (std::vector<std::int64_t>{0, 6, 17, 48, 59, 70}));
    a.Move(0, 4);  // sizes 10 30 10 10 5
    EXPECT_EQ(Starts(a), (std::vector<std::int64_t>{0, 11, 42, 53, 64, 70}));
    a.Erase(1);
    a.SetCount(5);  // the new one takes the default
    EXPECT_EQ(Starts(a), (std::vector<std::int64_t>{0, 11, 22, 33, 39, 50}));
    a.SetLineWidth(0);
    EXPECT_EQ(a.Extent(), 45);
}

TEST(GridAxis, PositionsFoundByBinarySearch) {
    TGridAxis a;
    a.SetDefaultSize(10);
    a.SetCount(3);
    a.SetSize(1, 0);  // a row of height 0 keeps only its line
    struct Case {
        std::int64_t pos;
        int index;
    } cases[] = {
        {-1, -1}, {0, 0}, {10, 0}, {11, 1}, {12, 2}, {22, 2}, {23, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(a.IndexAt(c.pos), c.index) << c.pos;
}

TEST(GridLayout, RowsAndCellsUnderAPoint) {
    TGridLayout l = Rows20(20, 1);
    l.TopRow = 5;
    struct Case {
        int x, y;
        int col, row, dx, dy;
    } cases[] = {
        {70, 10, 1, 0, 5, 10},                                                    // the fixed row stays at the top
        {70, 30, 1, 5, 5, 9},                                                     // then the top row
        {0, 21, 0, 5, 0, 0},    {259, 99, 3, 8, 64, 15}, {299, 50, -1, 6, 0, 8},  // right of the last column
        {70, 100, 1, -1, 5, 0},                                                   // below the client
    };
    for (const Case& c : cases) {
        int dy, dx, col, row;
        const bool inCell = l.CellAtPos(c.x, c.y, dy, dx, col, row);
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(dx, c.dx) << c.x << "," << c.y;
        EXPECT_EQ(dy, c.dy) << c.x << "," << c.y;
        EXPECT_EQ(inCell, c.row >= 0 && c.col >= 0);
    }
    EXPECT_EQ(l.VisibleRowCount(), 3);          // 79 pixels under the fixed row
    EXPECT_EQ(l.CellRect(0, 4).Empty(), true);  // scrolled away above the view
    EXPECT_EQ(l.CellRect(0, 6), (TGridRect{0, 42, 64, 62}));
}

TEST(GridLayout, MaxTopRowFillsTheViewDownToTheLastRow) {
    TGridLayout l = Rows20(20);
    EXPECT_EQ(l.MaxTopRow(), 16);  // rows 16..19 take 84 pixels, 15..19 would take 105
    l.Rows.SetSize(19, 90);
    EXPECT_EQ(l.MaxTopRow(), 19);
    l = Rows20(3);
    EXPECT_EQ(l.MaxTopRow(), 0);
}

TEST(GridLayout, MakeRowVisibleMovesAsLittleAsPossible) {
    struct Case {
        int top, row, tallRow, expected;
    } cases[] = {
        {0, 3, -1, 0},    // fully visible: nothing
        {0, 4, -1, 1},    // the partly visible fifth row comes up by one
        {10, 5, -1, 5},   // above the view: it becomes the top row
        {0, 19, -1, 16},  // far below: just enough to show it at the bottom
        {0, 2, 2, 2},     // taller than the view: shown from its top, never scrolled past
    };
    for (const Case& c : cases) {
        TGridLayout l = Rows20(20);
        if (c.tallRow >= 0) l.Rows.SetSize(c.tallRow, 150);
        l.TopRow = c.top;
        EXPECT_EQ(l.TopForMakeRowVisible(c.row), c.expected) << c.top << " " << c.row;
    }
}

TEST(GridLayout, ScrollRowToYPutsTheRowUnderY) {
    struct Case {
        int row, y, expected;
    } cases[] = {
        {10, 50, 8},   // row 10 then spans 42..61
        {10, 0, 10},   // y at the top: the row becomes the top row
        {10, 33, 9},   // row 10 spans 21..40
        {1, 50, 0},    // cannot scroll above the first row
        {19, 50, 16},  // near the end the view still ends at the last row
    };
    for (const Case& c : cases) {
        TGridLayout l = Rows20(20);
        const int top = l.TopForScrollRowToY(c.row, c.y);
        EXPECT_EQ(top, c.expected) << c.row << " " << c.y;
        l.TopRow = top;
        if (c.row != 19) {
            EXPECT_LE(l.RowTop(c.row), c.y);
        }
    }
}

TEST(GridLayout, KeyMovesShowTheRowWithItsLine) {
    TGridLayout l = Rows20(20);
    EXPECT_EQ(l.TopToShowRow(2), 0);
    EXPECT_EQ(l.TopToShowRow(4), 1);
    EXPECT_EQ(l.TopToShowRow(12), 9);
    l.TopRow = 5;
    EXPECT_EQ(l.TopToShowRow(3), 3);
}

}  // namespace
}  // namespace lurax
