// Geometry of the balloons and of the drawn arrows, apart from any widget so that it can be
// checked exactly: the balloon's size, its text rectangles, the beak for each of the twelve
// placements, the close cross and where the balloon goes for an anchor. Any thread.
#pragma once

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>

namespace lurax {

struct TBalloonInput {
    QSize Title;  // the wrapped title's size (empty: no title)
    QSize Body;   // the wrapped body's size (empty: no body)
    bool CloseButton = true;
    int CloseTextWidth = 0;  // 0: no close text
    int Placement = 0;       // 0 no beak (centred), 1..12 side and position of the beak
};

struct TBalloonGeometry {
    int W = 0, H = 0;
    QRect TitleRect, BodyRect;  // null when that text is empty
    bool HasBeak = false;
    QPoint B, P0, P1, Tip;  // beak base point on the edge, base corners, drawn tip
    QPolygon RegionBeak;    // the beak's part of the window's shape
    bool HasClose = false;
    QPoint CrossCentre;
    QRect ClickArea;      // where a click means "close"
    QPoint CloseTextPos;  // top-left of the close text
    QPoint Offset;        // the balloon's top-left is the anchor minus this
};

constexpr int kBalloonWrapWidth = 500;

TBalloonGeometry ComputeBalloonGeometry(const TBalloonInput& in);

// True when the rectangle at `topLeft` of size `size` lies inside `area` (both corners).
bool BalloonFits(QPoint topLeft, QSize size, const QRect& area);

// A point of a control's 3 x 3 grid (Pos 0..8, see AnchorPoint) for a control of `size`.
QPoint ControlGridPoint(QSize size, int pos);
// The same point moved 4 pixels outwards (left, right, top or bottom; middles stay).
QPoint AnchorGridPoint(QSize size, int pos);

// The arrow from `start` to `end`: its direction in degrees and its two head points.
struct TArrowHead {
    double Direction;
    QPoint Head1, Head2;
};
TArrowHead ComputeArrowHead(QPoint start, QPoint end, int headLength, double headAngleDeg);

}  // namespace lurax
