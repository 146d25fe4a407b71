// Where the cells of a grid lie on its client area and where each scrolling operation puts
// the view: fixed rows and columns at the top and left, then the rows from `TopRow` and the
// columns from `LeftCol`. Every answer costs a binary search over the axes' prefix sums, so
// a grid of any size paints and hit-tests only what is on screen.
// Plain C++ (no display needed); any thread, one layout per thread.
#pragma once

#include "ui/grid/GridAxis.h"

#include <cstdint>

namespace lurax {

struct TGridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const TGridRect&) const = default;
};

class TGridLayout {
public:
    TGridAxis Rows, Cols;
    int FixedRows = 0, FixedCols = 0;
    int TopRow = 0, LeftCol = 0;
    int ClientWidth = 0, ClientHeight = 0;

    int RowCount() const { return Rows.Count(); }
    int ColCount() const { return Cols.Count(); }
    // Pixels taken by the fixed rows (columns) and the lines after them.
    int FixedHeight() const { return static_cast<int>(Rows.Start(FixedRows)); }
    int FixedWidth() const { return static_cast<int>(Cols.Start(FixedCols)); }

    // Client position of a row's top (a column's left) with the current view; rows scrolled
    // away above the view give positions above the fixed rows.
    std::int64_t RowTop(int row) const { return RowTopAt(row, TopRow); }
    std::int64_t RowTopAt(int row, int top) const;
    std::int64_t ColLeft(int col) const;
    // The row (column) under a client position, -1 outside the client or past the last one.
    int RowAt(int y) const;
    int ColAt(int x) const;
    // The cell's rectangle on the client, empty when the cell is not on screen.
    TGridRect CellRect(int col, int row) const;
    // The cell under a client point and the point's offset inside it; false when either is
    // missing (then the missing index is -1).
    bool CellAtPos(int x, int y, int& dy, int& dx, int& col, int& row) const;

    // Rows from `TopRow` whose cell and following line fit in the client, as the platform
    // grid counts them for paging.
    int VisibleRowCount() const;
    int LastFullyVisibleRow() const { return TopRow + VisibleRowCount() - 1; }
    // The last row with at least one pixel on screen (-1 when none).
    int LastVisibleRow() const;
    // Pixels of the row inside the client area (0 for a row scrolled away).
    int VisibleHeight(int row) const;
    // The highest top row that still fills the client down to the last row.
    int MaxTopRow() const;
    int MaxLeftCol() const;
    // Top rows limited to the scrollable rows (the platform grid allows blank space below
    // the last row when a program sets the top row itself).
    int ClampTopRow(int top) const;

    // The top row after each scrolling operation of the grids:
    // the row fully visible (unchanged when it is), moving as little as possible;
    int TopForMakeRowVisible(int row) const;
    // the row's top at or just above client y, filling the view down to the last row;
    int TopForScrollRowToY(int row, int y) const;
    // the row and its line on screen after a key moved onto it (the platform's rule).
    int TopToShowRow(int row) const;
};

}  // namespace lurax
