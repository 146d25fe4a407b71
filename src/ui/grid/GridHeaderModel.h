// The arithmetic of the grid header without any widget: column widths and captions kept in
// its own lines, the cells a paint draws (captions spanning columns, gaps), hit tests of
// columns and their borders, resizing a column by the mouse, the auto-size column, and the
// shades derived from one base colour.
// Plain C++; any thread.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <string>
#include <vector>

namespace lurax {

// Lines of a header without a grid: "width,caption"; a line without a comma (or with a width
// that is not a number) has width 100 and is all caption.
int HeaderLineWidth(const std::string& line);
std::string HeaderLineCaption(const std::string& line);
// The line with a new width before its comma; a line without a comma stays as it is.
std::string HeaderLineWithWidth(const std::string& line, int width);

// The columns as the header sees them: widths, the width of the line after each, and where
// the first starts (the grid's border).
struct THeaderColumns {
    std::vector<int> Widths;
    int LineWidth = 1;
    int Left = 0;

    int Count() const { return static_cast<int>(Widths.size()); }
    int Width(int col) const { return Widths[static_cast<std::size_t>(col)]; }
    // The sum of (line width + width) over all columns (over the columns before `col`).
    int TotalWidth() const { return OffsetOf(Count()); }
    int OffsetOf(int col) const;
    // The column under x, -1 when none (spans are not merged).
    int ColAt(int x) const;
    // The column whose right border lies at x, -1 when none.
    int ColBorderAt(int x) const;
};

// One cell of a paint: the first column, its x, its width (spanned columns included) and its
// caption with the span marks removed.
struct THeaderCell {
    int Col = 0;
    int X = 0;
    int W = 0;
    std::string Caption;
};
// Captions starting with "_" take the next column into their cell (one per "_").
std::vector<THeaderCell> HeaderCells(const THeaderColumns& columns, const std::vector<std::string>& captions);

// Resizing a column by the mouse, with `autoSize` the column that takes up the remaining
// width (-1 = none).
struct THeaderSizing {
    const THeaderColumns& Columns;
    int AutoSize = -1;

    // Whether the border of `col` may be dragged.
    bool Sizable(int col) const;
    // The column a drag of the border of `col` resizes, -1 when none.
    int SizedBy(int borderCol) const;
    // The new width of `col` after the mouse moved by `delta`.
    int NewWidth(int col, int delta) const;
    // The auto-size column's width that makes the columns fill `clientWidth`.
    int AutoSizeWidth(int clientWidth) const;
};

constexpr int kHeaderMinColWidth = 4;

// The six cell colours derived from one base colour (an RGB value).
struct THeaderShades {
    TColor Color, ColorDark, ColorLight, ColorSelected, ColorSelDark, ColorSelLight;
};
// Each channel moved by `steps` sixths of its distance to white (positive) or black.
TColor ShadeColor(TColor rgb, int steps);
THeaderShades HeaderShades(TColor rgb);

}  // namespace lurax
