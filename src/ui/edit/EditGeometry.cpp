/*
 * Computes line kinds, sizes and positions from plain values and keeps nothing between calls.
 * SplitErrorLines gives the lines that ClassifyErrorLines, ParseErrorMarker and ErrorPopupSize
 * take, and a parsed marker is the input of ComputeMarkerGeometry. The last three functions place
 * or widen a rectangle in the caller's coordinates. Screen edges are taken as left plus width and
 * top plus height, because QRect's right() and bottom() are one pixel less.
 */
#include "ui/edit/EditGeometry.h"

#include <algorithm>

namespace lurax {

// Empty parts are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty line.
std::vector<std::string> SplitErrorLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (;;) {
        const size_t bar = text.find('|', from);
        lines.emplace_back(text.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from));
        if (bar == std::string_view::npos) return lines;
        from = bar + 1;
    }
}

namespace {

// Two characters padded with a space; anything that is not a number reads as 0.
int TwoDigits(std::string_view line, size_t at) {
    // A short line ends here, since substr() throws when the start lies past the end.
    if (at >= line.size()) return 0;
    // At the end of the line one character may be left. Leading spaces are skipped but a trailing
    // one is not a digit: " 7" reads as 7, "7 " as 0.
    std::string_view part = line.substr(at, 2);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    if (part.empty()) return 0;
    int n = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

// For "  0503 kod" the Start is 5, the Length 3 and the Caption "kod".
TErrorMarker ParseErrorMarker(std::string_view line) {
    TErrorMarker m;
    m.Start = TwoDigits(line, 2);
    m.Length = TwoDigits(line, 4);
    if (line.size() > 7) m.Caption = std::string(line.substr(7));
    return m;
}

std::vector<TErrorLineKind> ClassifyErrorLines(const std::vector<std::string>& lines) {
    std::vector<TErrorLineKind> kinds;
    bool codeSeen = false;
    for (const std::string& l : lines) {
        if (l.empty() || l[0] != ' ') {
            kinds.push_back(TErrorLineKind::Text);
        } else if (!codeSeen) {
            codeSeen = true;
            kinds.push_back(TErrorLineKind::Code);
        } else {
            // After the code line the second character decides: "  0102 x" is a marker, " def" is
            // more code.
            kinds.push_back(l.size() > 1 && l[1] == ' ' ? TErrorLineKind::Marker : TErrorLineKind::Code);
        }
    }
    return kinds;
}

QSize ErrorPopupSize(const std::vector<std::string>& lines, const std::function<int(const std::string&)>& textWidth,
                     const std::function<int(const std::string&)>& codeWidth, int lineHeight) {
    int widest = 0;
    const std::string* codeLine = nullptr;
    for (const std::string& l : lines) {
        int w;
        if (l.empty() || l[0] != ' ') {
            w = textWidth(l);
        } else if (!codeLine) {
            codeLine = &l;
            w = codeWidth(l);
        } else {
            w = codeWidth(*codeLine + " " + (l.size() > 7 ? l.substr(7) : std::string()));
        }
        widest = std::max(widest, w);
    }
    // The 10 and the 4 leave 5 pixels at each side and 2 above and below, matching
    // ErrorLineTextPos and ErrorLineTop. Three lines of 15 pixels, the widest 100, give 110 x 49.
    return {widest + 10, int(lines.size()) * lineHeight + 4};
}

// With Start 3, Length 2, w 8, codeLength 10, tops 32 and 47 and lineHeight 15, the bracket runs
// from 30 to 44 at y 32, drops at x 37 to y 56, the arm ends at x 88 and the caption starts at
// (93, 48).
TMarkerGeometry ComputeMarkerGeometry(const TErrorMarker& m, int w, int codeLength, int firstMarkerTop, int ownLineTop,
                                      int lineHeight) {
    TMarkerGeometry g;
    const int y = firstMarkerTop;
    const int left = m.Start * w + 6, right = (m.Start + m.Length) * w + 4;
    g.BracketFrom = {left, y};
    g.BracketTo = {right, y};
    // From the bracket's middle (its columns begin at 5 + Start x w, the code line's origin).
    const int middle = ((2 * m.Start + m.Length) * w) / 2 + 5;
    const int ownMiddle = ownLineTop + lineHeight / 2 + 2;
    g.DownFrom = {middle, y};
    g.DownTo = {middle, ownMiddle};
    g.ArmFrom = {middle, ownMiddle};
    g.ArmTo = {codeLength * w + 8, ownMiddle};
    g.Caption = {(codeLength + 1) * w + 5, ownLineTop + 1};
    return g;
}

QPoint ErrorPopupPos(const QRect& screen, const QRect& edit, QSize size) {
    int x = edit.left();
    int y = edit.top() + edit.height();
    const int screenRight = screen.left() + screen.width(), screenBottom = screen.top() + screen.height();
    if (x + size.width() > screenRight - 2) x = screenRight - size.width() - 2;
    if (y + size.height() > screenBottom - 26) y = edit.top() - size.height() - 1;
    return {x, y};
}

QPoint KalkPos(const QRect& screen, const QRect& edit, QSize window, QPoint l1Pos, QSize l1Size, bool onGridEditor,
               int editTop, TEditBorder border) {
    const QPoint c(edit.left() + edit.width() / 2, edit.top() + edit.height() / 2);
    // Centre minus half of l1 minus its offset gives the window's corner: a field centred at x 140
    // with l1 60 wide at offset 10 puts the window at 100.
    int left = c.x() - l1Size.width() / 2 - l1Pos.x();
    const int screenRight = screen.left() + screen.width();
    if (left + window.width() > screenRight) left = screenRight - window.width();
    int top;
    if (onGridEditor) {
        top = c.y() - editTop - l1Pos.y() - 1;
    } else {
        top = c.y() - l1Size.height() / 2 - l1Pos.y();
        if (border == TEditBorder::None) top += 1;
        else if (border == TEditBorder::Single3D) top -= 3;
    }
    return {left, top};
}

QRect FitWidthToMaskBounds(const QRect& bounds, int clientWidth, int neededWidth, TAlignment alignment) {
    // A field that is already wide enough is not narrowed, so repeated calls do no harm.
    const int d = neededWidth - clientWidth;
    if (d < 1) return bounds;
    QRect r = bounds;
    if (alignment == taLeftJustify) {
        r.setWidth(r.width() + d);
    } else if (alignment == taRightJustify) {
        // setLeft() keeps the right edge. With d = 30 a field at x 50 moves to 20 and grows by 30;
        // one at x 10 stops at 0 and grows by 10 only.
        r.setLeft(std::max(0, r.left() - d));
    }
    return r;
}

}  // namespace lurax
