// The arithmetic of child windows inside the host's client area, without widgets: size
// limits, centring, default and half rectangles, keeping a window inside the area, the
// frame's hit test and the limits applied while an edge is dragged. Rectangles are QRect
// values; the arithmetic works on left/top/right/bottom with right and bottom exclusive
// (right = x + width). Any thread.
#pragma once

#include <QPoint>
#include <QRect>
#include <Qt>

namespace lurax {

// A zero minimum or maximum means "no limit".
struct TSizeLimits {
    int MinWidth = 0, MaxWidth = 0, MinHeight = 0, MaxHeight = 0;
};

// The size a window takes: raised to the minimum, then lowered to the maximum.
QSize ClampSize(QSize size, const TSizeLimits& lim);

// The rectangle shrunk before moved to fit `client` (the minimum size is kept).
QRect KeepInClient(QRect r, QRect client, const TSizeLimits& lim);

// Centred over `area`; width or height 0 take the area's; the limits apply; `shiftX` moves
// it left; the corner is kept inside the area's top-left.
QRect CenterRect(QRect area, int width, int height, const TSizeLimits& lim, int shiftX);

// `normal` when not empty, else centred in `client` at the default size (0: two thirds of
// the width, three quarters of the height).
QRect DefaultRect(QRect normal, QRect client, int defWidth, int defHeight);

// Dock sides: 0 none, 1 left, 2 right, 3 top, 4 bottom half.
QRect HalfRect(QRect client, int side);
int OppositeSide(int side);

// The frame's answer for a point of a window of `size` whose caption lies at `caption` and
// whose frame ring is `ring` pixels wide; htClient elsewhere.
int FrameHitTest(QPoint p, QSize size, QRect caption, int ring);
// The answer reduced by the window's state: no moving while maximized, no sizing along a
// fixed dimension, only the inner edge of an active docked window.
int RestrictHitTest(int hit, bool maximized, const TSizeLimits& lim, int dockSide, bool active);
bool IsSizingHit(int hit);
Qt::CursorShape CursorForHit(int hit);

// The limits of a window docked beside `partner` (none: its own) in a client area of `client`.
TSizeLimits DockedLimits(const TSizeLimits& own, const TSizeLimits* partner, int dockSide, QSize client);
// The proposed rectangle of a drag at `hit` limited for the dragged edges.
void ApplySizingLimits(QRect& r, int hit, const TSizeLimits& lim);
// The rectangle after the mouse moved by `delta` from the start of a drag at `hit`.
QRect DragRect(QRect start, int hit, QPoint delta);

}  // namespace lurax
