// Where the pop-ups of the edit controls go and how the error balloon lays out its lines,
// apart from any widget so that both can be checked exactly: the balloon under a field (or
// above it near the bottom of the screen), its size from measured lines, the brackets of a
// schema drawn in it, the operand window over a number field, and the widening of a field to
// its mask. Any thread.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

// ---- The error balloon. Its text is split at every "|"; a line beginning with a space is
// code (a fixed-width face): the first such line is the code line, every later one a marker
// "  SSNN caption" (start column and length as two-digit numbers, the caption from the 8th
// character) that brackets columns of the code line and names them.
std::vector<std::string> SplitErrorLines(std::string_view text);

struct TErrorMarker {
    int Start = 0, Length = 0;  // columns of the code line, from 1 after its leading space
    std::string Caption;
};
// A later code line read as a marker (a part that is not a number counts as 0).
TErrorMarker ParseErrorMarker(std::string_view line);

enum class TErrorLineKind { Text, Code, Marker };
std::vector<TErrorLineKind> ClassifyErrorLines(const std::vector<std::string>& lines);

// Size from the lines: `textWidth` measures a line in the text face, `codeWidth` in the code
// face; later code lines are measured as the code line, a space and their caption.
QSize ErrorPopupSize(const std::vector<std::string>& lines, const std::function<int(const std::string&)>& textWidth,
                     const std::function<int(const std::string&)>& codeWidth, int lineHeight);
// The top of line `index` inside the balloon, and where its text is drawn.
inline int ErrorLineTop(int index, int lineHeight) { return 2 + index * lineHeight; }
inline QPoint ErrorLineTextPos(int index, int lineHeight) { return {5, ErrorLineTop(index, lineHeight) + 1}; }

// The bracket of a marker: a line under its columns at Y (the top of the first marker line),
// from the bracket's middle a line down to the middle of the marker's own line, from there a
// line to the right end of the code line, and the caption beside it. `spaceWidth` is the
// width of one character of the code face, `codeLength` the code line's length.
struct TMarkerGeometry {
    QPoint BracketFrom, BracketTo;  // horizontal, at Y
    QPoint DownFrom, DownTo;        // vertical, from the bracket's middle
    QPoint ArmFrom, ArmTo;          // horizontal, to the code line's end
    QPoint Caption;                 // where the caption's text is drawn
};
TMarkerGeometry ComputeMarkerGeometry(const TErrorMarker& marker, int spaceWidth, int codeLength, int firstMarkerTop,
                                      int ownLineTop, int lineHeight);

// The balloon's top-left: under the field's bottom-left corner, moved left to stay 2 pixels
// inside the screen's right edge, and above the field when it would come closer than 26
// pixels to the screen's bottom. Rectangles in screen coordinates.
QPoint ErrorPopupPos(const QRect& screen, const QRect& edit, QSize size);

// ---- The operand window over a number field: `l1` (its first field at `l1Pos`, `l1Size`)
// must cover the field. Screen coordinates; a field on a grid cell editor lines up with the
// editor (`editTop` is the field's top inside it), else it is centred and shifted by its
// border (none: +1, 3-D: -3).
enum class TEditBorder { None, Single, Single3D };
QPoint KalkPos(const QRect& screen, const QRect& edit, QSize window, QPoint l1Pos, QSize l1Size, bool onGridEditor,
               int editTop, TEditBorder border);

// ---- Widening a field to its mask: the needed width is the average character width times
// the mask's length; left-aligned fields grow to the right, right-aligned to the left (never
// past 0), centred ones keep their size. `bounds` in the parent's coordinates.
QRect FitWidthToMaskBounds(const QRect& bounds, int clientWidth, int neededWidth, TAlignment alignment);

}  // namespace lurax
