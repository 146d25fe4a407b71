/*
 * Converts between cell indices and client pixels, and works out which top row a scrolling
 * operation leads to. Fixed rows and columns sit at their plain axis start; the others are shifted
 * by the start of TopRow or LeftCol, and the hit tests undo the same shift. Nothing here changes
 * the layout: the scrolling functions return a top row, which takes effect once the caller stores
 * it in TopRow.
 */
#include "ui/grid/GridLayout.h"

#include <algorithm>
#include <limits>

namespace lurax {

std::int64_t TGridLayout::RowTopAt(int row, int top) const {
    if (row < FixedRows) return Rows.Start(row);
    // With rows starting every 21 px, one fixed row and top 3, row 4 lies at 21 + 84 - 63 = 42.
    return FixedHeight() + Rows.Start(row) - Rows.Start(top);
}

std::int64_t TGridLayout::ColLeft(int col) const {
    if (col < FixedCols) return Cols.Start(col);
    return FixedWidth() + Cols.Start(col) - Cols.Start(LeftCol);
}

int TGridLayout::RowAt(int y) const {
    if (y < 0 || y >= ClientHeight) return -1;
    const int fixed = FixedHeight();
    if (y < fixed) return Rows.IndexAt(y);
    // The reverse of RowTopAt: in that layout y 45 becomes 45 - 21 + 63 = 87, which falls in row
    // 4.
    return Rows.IndexAt(y - fixed + Rows.Start(TopRow));
}

int TGridLayout::ColAt(int x) const {
    if (x < 0 || x >= ClientWidth) return -1;
    const int fixed = FixedWidth();
    if (x < fixed) return Cols.IndexAt(x);
    return Cols.IndexAt(x - fixed + Cols.Start(LeftCol));
}

TGridRect TGridLayout::CellRect(int col, int row) const {
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return {};
    // Scrolled-away cells are refused by index, since their computed position can fall on top of
    // the fixed cells.
    if ((row >= FixedRows && row < TopRow) || (col >= FixedCols && col < LeftCol)) return {};
    const std::int64_t top = RowTop(row), left = ColLeft(col);
    if (top >= ClientHeight || left >= ClientWidth) return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + Cols.Size(col)),
            static_cast<int>(top + Rows.Size(row))};
}

bool TGridLayout::CellAtPos(int x, int y, int& dy, int& dx, int& col, int& row) const {
    col = ColAt(x);
    row = RowAt(y);
    dx = col >= 0 ? x - static_cast<int>(ColLeft(col)) : 0;
    dy = row >= 0 ? y - static_cast<int>(RowTop(row)) : 0;
    return col >= 0 && row >= 0;
}

int TGridLayout::VisibleRowCount() const {
    if (TopRow >= RowCount()) return 0;
    // Row r fits when the end of its line, Start(r + 1), lies inside the client.
    const std::int64_t limit = Rows.Start(TopRow) + ClientHeight - FixedHeight();
    // With a limit of 142 and rows every 21 px, the last start inside is 126, the end of row 5, so
    // top 3 shows three rows.
    const int lastEnd = std::min(Rows.LastStartAtOrBefore(limit), RowCount());
    return std::max(0, lastEnd - TopRow);
}

int TGridLayout::LastVisibleRow() const {
    if (RowCount() == 0) return -1;
    const int r = RowAt(ClientHeight - 1);
    // No row is hit when the rows end above the bottom edge, and then the last row is the lowest
    // one showing.
    return r >= 0 ? r : RowCount() - 1;
}

int TGridLayout::VisibleHeight(int row) const {
    if (row >= FixedRows && row < TopRow) return 0;
    const std::int64_t top = RowTop(row);
    const std::int64_t bottom = std::min<std::int64_t>(top + Rows.Size(row), ClientHeight);
    return static_cast<int>(std::max<std::int64_t>(0, bottom - std::max<std::int64_t>(top, 0)));
}

int TGridLayout::MaxTopRow() const {
    if (RowCount() <= FixedRows) return FixedRows;
    const std::int64_t room = ClientHeight - FixedHeight();
    // For an extent of 210 and 79 px of room, the first start at or after 131 is 147, so row 7 is
    // the highest top.
    const int first = Rows.FirstStartAtOrAfter(Rows.Extent() - room);
    return std::clamp(first, FixedRows, RowCount() - 1);
}

int TGridLayout::MaxLeftCol() const {
    if (ColCount() <= FixedCols) return FixedCols;
    const std::int64_t room = ClientWidth - FixedWidth();
    const int first = Cols.FirstStartAtOrAfter(Cols.Extent() - room);
    return std::clamp(first, FixedCols, ColCount() - 1);
}

int TGridLayout::ClampTopRow(int top) const { return std::clamp(top, FixedRows, std::max(FixedRows, RowCount() - 1)); }

int TGridLayout::TopForMakeRowVisible(int row) const {
    if (row < FixedRows || VisibleHeight(row) == Rows.Size(row)) return TopRow;
    // A row above the view becomes the top itself. When no whole row fits, the second term is the
    // row, which then also becomes the top.
    int top = std::max(std::min(TopRow, row), row - 2 * VisibleRowCount());
    if (row > top) {
        // The first top at which the row's bottom is inside the client; a row taller than the
        // view stops at its own top instead of scrolling out of sight.
        const std::int64_t need = FixedHeight() + Rows.Start(row) + Rows.Size(row) - ClientHeight;
        top = std::max(top, std::min(Rows.FirstStartAtOrAfter(need), row));
    }
    return ClampTopRow(top);
}

int TGridLayout::TopForScrollRowToY(int row, int y) const {
    row = ClampTopRow(row);
    // The row's top lies at y or above while Start(top) >= key.
    const std::int64_t key = FixedHeight() + Rows.Start(row) - y;
    int top = row;
    if (Rows.Start(row) >= key) top = std::max(FixedRows, Rows.FirstStartAtOrAfter(key) - 1);
    // The search began one row early, so this step settles it: for row 5 and y 50 the key is 76,
    // top 3 puts the row at 63, and top 4 puts it at 42.
    if (y < RowTopAt(row, top)) ++top;
    return ClampTopRow(std::min(top, MaxTopRow()));
}

int TGridLayout::TopToShowRow(int row) const {
    if (row < FixedRows) return TopRow;
    if (row < TopRow) return row;
    if (row <= LastFullyVisibleRow()) return TopRow;
    // Start(row + 1) takes in the line after the row, which TopForMakeRowVisible leaves out.
    const std::int64_t need = FixedHeight() + Rows.Start(row + 1) - ClientHeight;
    return ClampTopRow(std::min(Rows.FirstStartAtOrAfter(need), row));
}

}  // namespace lurax
