/*
 * Checks the calculations that place and size the edit fields' helper windows and that widen a
 * field to its mask. The functions take plain numbers and rectangles and return positions, so the
 * tests need no window, and text widths come from small lambdas instead of a font. The balloon's
 * text takes the longest path: it is split into lines, the lines are sorted into kinds, marker
 * lines are parsed, and each marker becomes a set of points to draw. The texts from
 * NormaPodpowiedz go through the same steps, which ties the hints to the layout.
 */
#include "core/CpLiteral.h"
#include "ui/edit/EditGeometry.h"
#include "ui/edit/LurNorma.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// The balloon is 200 by 50. Too far right, it moves to 1024 - 200 - 2 = 822. Under a field at y
// 672 it would end at 672 + 20 + 50 = 742, just 26 above the screen's bottom, and stays; at 673 it
// goes above, to 673 - 50 - 1 = 622. On the second screen the right edge is 1824, which gives
// 1622.
TEST(EditGeometry, ErrorBalloonGoesUnderTheFieldAndFlipsAtTheScreenEdges) {
    const QRect screen(0, 0, 1024, 768);
    const QSize size(200, 50);
    struct Case {
        QRect edit;
        QPoint expected;
        const char* why;
    };
    const Case cases[] = {
        {{100, 100, 80, 20}, {100, 120}, "under the bottom-left corner"},
        {{900, 100, 80, 20}, {822, 120}, "shifted left to 2 pixels inside the right edge"},
        {{100, 700, 80, 20}, {100, 649}, "above the field near the bottom"},
        {{950, 700, 60, 20}, {822, 649}, "both"},
        {{100, 672, 80, 20}, {100, 692}, "bottom exactly 26 pixels above the screen's: stays under"},
        {{100, 673, 80, 20}, {100, 622}, "one pixel lower: above"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorPopupPos(screen, c.edit, size), c.expected) << c.why;
    // A second screen to the right counts from its own edges.
    EXPECT_EQ(ErrorPopupPos(QRect(1024, 0, 800, 600), QRect(1750, 100, 40, 20), size), QPoint(1622, 120));
}

TEST(EditGeometry, BalloonLinesMarkersAndSize) {
    const std::vector<std::string> lines = SplitErrorLines("Brak symbolu katalogu !"_cp + NormaPodpowiedz(false));
    // An assertion, because the lines are read by index below.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[3], " X999-99-99-99-99");
    EXPECT_EQ(lines.back(), "");  // the hint ends with "|"
    const std::vector<TErrorLineKind> kinds = ClassifyErrorLines(lines);
    EXPECT_EQ(kinds[0], TErrorLineKind::Text);
    EXPECT_EQ(kinds[3], TErrorLineKind::Code);
    for (size_t i = 4; i < 10; ++i) EXPECT_EQ(kinds[i], TErrorLineKind::Marker) << i;

    struct Case {
        const char* line;
        int start, length;
        const char* caption;
    };
    // A marker line holds a start column, a length and a caption. A start that is no number
    // becomes 0 without spoiling the rest, and missing parts become 0 or an empty caption.
    const Case markers[] = {
        {"   1 4 katalog", 1, 4, "katalog"},
        {"  12 2 kolumna", 12, 2, "kolumna"},
        {"  x1 2 abc", 0, 2, "abc"},
        {"  1", 1, 0, ""},
        {"  ", 0, 0, ""},
    };
    for (const Case& c : markers) {
        const TErrorMarker m = ParseErrorMarker(c.line);
        EXPECT_EQ(m.Start, c.start) << c.line;
        EXPECT_EQ(m.Length, c.length) << c.line;
        EXPECT_EQ(m.Caption, c.caption) << c.line;
    }

    // Text 7 pixels a character, code 8: later code lines are measured as the code line,
    // a space and their caption.
    const QSize size = ErrorPopupSize(
        {"Brak", " X999", "   1 4 katalog"}, [](const std::string& s) { return int(s.size()) * 7; },
        [](const std::string& s) { return int(s.size()) * 8; }, 14);
    // The widest line is the marker's: five characters of code, a space and seven of caption make
    // 13, times 8 is 104, against 28 for the plain text. The margins add 10 to the width and 4 to
    // the height.
    EXPECT_EQ(size, QSize(13 * 8 + 10, 3 * 14 + 4));
}

TEST(EditGeometry, SchemaBracketsHangUnderTheirColumns) {
    const int w = 8, codeLength = 17, lh = 14, firstTop = 60;
    const TMarkerGeometry g = ComputeMarkerGeometry({1, 4, "katalog"}, w, codeLength, firstTop, firstTop, lh);
    EXPECT_EQ(g.BracketFrom, QPoint(14, 60));  // under columns 1..4, drawn from x = 5
    // The columns run from 5 + 1 * 8 = 13 to 5 + 5 * 8 = 45, and the bracket is one pixel shorter
    // at each end: 14 to 44. The line down starts in its middle, at 29.
    EXPECT_EQ(g.BracketTo, QPoint(44, 60));
    EXPECT_EQ(g.DownFrom, QPoint(29, 60));
    EXPECT_EQ(g.DownTo, QPoint(29, 60 + 7 + 2));
    EXPECT_EQ(g.ArmTo, QPoint(17 * 8 + 8, 69));
    EXPECT_EQ(g.Caption, QPoint(18 * 8 + 5, 61));
    // Every part of the norm layout: the line down leaves its own bracket, and lower
    // markers reach further down.
    const std::vector<std::string> lines = SplitErrorLines(NormaPodpowiedz(true));
    int row = 0, lastDown = 0;
    for (const std::string& l : lines) {
        // Only lines with two leading spaces are markers; the text, the code and empty lines have
        // no geometry.
        if (l.size() < 2 || l[0] != ' ' || l[1] != ' ') continue;
        const TErrorMarker m = ParseErrorMarker(l);
        // The top of the brackets stays the same for all rows, while the row's own top moves down
        // by one line height each time.
        const TMarkerGeometry k = ComputeMarkerGeometry(m, w, 18, firstTop, firstTop + row++ * lh, lh);
        EXPECT_GE(k.DownFrom.x(), k.BracketFrom.x()) << l;
        EXPECT_LE(k.DownFrom.x(), k.BracketTo.x()) << l;
        EXPECT_GT(k.DownTo.y(), lastDown) << l;
        EXPECT_GT(k.ArmTo.x(), k.BracketTo.x()) << l;
        lastDown = k.DownTo.y();
    }
    // Makes sure that the loop really met the markers and did not pass by skipping every line.
    EXPECT_EQ(row, 7);
}

TEST(EditGeometry, OperandWindowCoversTheField) {
    const QRect screen(0, 0, 1024, 768), edit(100, 100, 60, 20);  // centre (130, 110)
    const QSize window(160, 39), l1(62, 22);
    const QPoint l1Pos(8, 8);
    // The label inside the window is centred on the field: its middle is 8 + 31 = 39 from the
    // window's left edge, so x is 130 - 39 = 91. The border kind changes only y.
    EXPECT_EQ(KalkPos(screen, edit, window, l1Pos, l1, false, 0, TEditBorder::None), QPoint(91, 92));
    EXPECT_EQ(KalkPos(screen, edit, window, l1Pos, l1, false, 0, TEditBorder::Single), QPoint(91, 91));
    EXPECT_EQ(KalkPos(screen, edit, window, l1Pos, l1, false, 0, TEditBorder::Single3D), QPoint(91, 88));
    EXPECT_EQ(KalkPos(screen, edit, window, l1Pos, l1, true, 2, TEditBorder::None), QPoint(91, 99));
    // Centring would put the window at 1005 - 39 = 966, where it would not fit, so it is moved
    // left to end at the screen's edge.
    EXPECT_EQ(KalkPos(screen, QRect(990, 100, 30, 20), window, l1Pos, l1, false, 0, TEditBorder::None).x(), 1024 - 160);
}

TEST(EditGeometry, FieldsWidenToTheirMask) {
    const QRect r(50, 10, 100, 20);
    // The mask needs 120 where 96 is available, so the field grows by 24. Right-aligned fields
    // grow to the left and keep their right edge, also when the left edge stops at 0: 0 + 150
    // equals 50 + 100.
    EXPECT_EQ(FitWidthToMaskBounds(r, 96, 120, taLeftJustify), QRect(50, 10, 124, 20));
    EXPECT_EQ(FitWidthToMaskBounds(r, 96, 120, taRightJustify), QRect(26, 10, 124, 20));
    EXPECT_EQ(FitWidthToMaskBounds(r, 96, 200, taRightJustify), QRect(0, 10, 150, 20));  // left edge not below 0
    EXPECT_EQ(FitWidthToMaskBounds(r, 96, 120, taCenter), r);
    EXPECT_EQ(FitWidthToMaskBounds(r, 96, 96, taLeftJustify), r);
}

}  // namespace
}  // namespace lurax
