/*
 * Holds the header's arithmetic apart from any widget: parsing of the "width,caption" lines, hit
 * tests, merging of captions, sizing rules and shades. Callers fill THeaderColumns with the
 * current widths, and THeaderSizing answers from that snapshot without changing it, so the caller
 * has to store the new width itself.
 */
#include "ui/grid/GridHeaderModel.h"

#include "core/ext_Tekst.h"

#include <algorithm>
#include <charconv>

namespace lurax {

int HeaderLineWidth(const std::string& line) {
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos) return 100;
    const std::string number = Trim(line.substr(0, comma));
    int width = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), width);
    // The whole trimmed text must be a number: "120,Name" gives 120, while "12x,Name" falls back
    // to 100.
    if (number.empty() || ec != std::errc() || end != number.data() + number.size()) return 100;
    return width;
}

std::string HeaderLineCaption(const std::string& line) {
    const std::size_t comma = line.find(',');
    return comma == std::string::npos ? line : line.substr(comma + 1);
}

std::string HeaderLineWithWidth(const std::string& line, int width) {
    const std::size_t comma = line.find(',');
    // A line with no comma has no place for a width and stays as it is.
    if (comma == std::string::npos) return line;
    return std::to_string(width) + line.substr(comma);
}

int THeaderColumns::OffsetOf(int col) const {
    int x = 0;
    for (int i = 0; i < col && i < Count(); ++i) x += LineWidth + Width(i);
    return x;
}

int THeaderColumns::ColAt(int x) const {
    int left = Left;
    for (int i = 0; i < Count(); ++i) {
        const int right = left + LineWidth + Width(i);
        if (x >= left && x < right) return i;
        left = right;
    }
    return -1;
}

int THeaderColumns::ColBorderAt(int x) const {
    // In that example any x from 50 to 53 catches the border of column 0. Beyond the last column
    // c2 is -1, which lets its right border be caught too.
    const int c1 = ColAt(x - 3), c2 = ColAt(x + 1);
    return c1 < c2 || c2 == -1 ? c1 : -1;
}

std::vector<THeaderCell> HeaderCells(const THeaderColumns& columns, const std::vector<std::string>& captions) {
    std::vector<THeaderCell> cells;
    int x = columns.Left;
    for (int i = 0; i < columns.Count(); ++i) {
        THeaderCell cell{i, x, columns.LineWidth + columns.Width(i),
                         i < static_cast<int>(captions.size()) ? captions[static_cast<std::size_t>(i)] : std::string()};
        // Each leading "_" takes in one more column, whose own caption is dropped: "__Sum" spans
        // three. The outer loop's index moves along.
        while (!cell.Caption.empty() && cell.Caption[0] == '_' && i + 1 < columns.Count()) {
            cell.Caption.erase(0, 1);
            ++i;
            cell.W += columns.LineWidth + columns.Width(i);
        }
        x += cell.W;
        cells.push_back(std::move(cell));
    }
    return cells;
}

bool THeaderSizing::Sizable(int col) const {
    if (col < 0 || col >= Columns.Count()) return false;
    if (AutoSize < 0) return true;
    if (col == Columns.Count() - 1) return false;
    return !(col >= AutoSize && Columns.Width(col + 1) <= 0);
}

int THeaderSizing::SizedBy(int borderCol) const {
    if (borderCol < 0) return -1;
    // Right of the auto-size column a border sizes the column after it, which then gives its
    // width to (or takes it from) the auto-size column on its left.
    const int col = AutoSize >= 0 && borderCol >= AutoSize ? borderCol + 1 : borderCol;
    return col < Columns.Count() ? col : -1;
}

int THeaderSizing::NewWidth(int col, int delta) const {
    if (AutoSize >= 0 && AutoSize < Columns.Count()) {
        // Right of the auto-size column, dragging a border right narrows the column.
        if (col > AutoSize) delta = -delta;
        delta = std::min(delta, Columns.Width(AutoSize) - kHeaderMinColWidth);
    }
    return std::max(kHeaderMinColWidth, Columns.Width(col) + delta);
}

int THeaderSizing::AutoSizeWidth(int clientWidth) const {
    // With a client width of 300, a total of 280 and an auto-size column of 100, the others take
    // 180 and 120 is left.
    const int others = Columns.TotalWidth() - Columns.Width(AutoSize);
    return std::max(0, clientWidth - others);
}

TColor ShadeColor(TColor rgb, int steps) {
    // Each step is a sixth of the way to black or white: 192 becomes 128 at -2 and 212 at 2.
    auto channel = [steps](int c) { return steps < 0 ? c + steps * (c / 6) : c + steps * ((255 - c) / 6); };
    return RGB(channel(rgb & 0xFF), channel((rgb >> 8) & 0xFF), channel((rgb >> 16) & 0xFF));
}

THeaderShades HeaderShades(TColor rgb) {
    return {ShadeColor(rgb, 0), ShadeColor(rgb, -2), ShadeColor(rgb, 2),
            ShadeColor(rgb, 2), ShadeColor(rgb, -2), ShadeColor(rgb, 3)};
}

}  // namespace lurax
