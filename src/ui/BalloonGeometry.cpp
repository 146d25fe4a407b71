/*
 * Works out where the parts of a balloon and an arrow's head lie, as functions of their arguments
 * with no shared state. ComputeBalloonGeometry places the texts, sizes the balloon around them,
 * lets the close cross enlarge it and adds the beak last, since the beak depends on the final
 * width and height. The grid functions give points on or beside a control that can serve as its
 * anchor.
 */
#include "ui/BalloonGeometry.h"

#include <algorithm>
#include <cmath>

namespace lurax {
namespace {

enum class Side { Left, Right, Top, Bottom };

// Meant for 1 to 12: 0 would come out as Left, so PlaceBeak asks after it has checked the range.
Side SideOf(int placement) {
    return placement <= 3 ? Side::Left : placement <= 6 ? Side::Right : placement <= 9 ? Side::Top : Side::Bottom;
}

// Step 4: the beak at the side and place the placement (1 to 12) names; the balloon's
// offset is its tip, else its centre.
void PlaceBeak(TBalloonGeometry& g, int p) {
    const int w1 = g.W - 1, h1 = g.H - 1, mx = g.W / 2, my = g.H / 2;
    g.HasBeak = p >= 1 && p <= 12;
    if (g.HasBeak) {
        struct Row {
            QPoint b, d0, d1;
        };
        // Each row holds the edge point and the offsets of the two base corners, 13 pixels
        // inwards. Placement 7 gives (30, 0) with corners (30, 13) and (44, 13).
        const Row rows[12] = {
            {{0, my}, {13, -8}, {13, 8}},    {{0, 30}, {13, 0}, {13, 14}},    {{0, g.H - 30}, {13, -14}, {13, 0}},
            {{w1, my}, {-13, -8}, {-13, 8}}, {{w1, 30}, {-13, 0}, {-13, 14}}, {{w1, g.H - 30}, {-13, -14}, {-13, 0}},
            {{30, 0}, {0, 13}, {14, 13}},    {{mx, 0}, {-8, 13}, {8, 13}},    {{g.W - 30, 0}, {-14, 13}, {0, 13}},
            {{30, h1}, {0, -13}, {14, -13}}, {{mx, h1}, {-8, -13}, {8, -13}}, {{g.W - 30, h1}, {-14, -13}, {0, -13}},
        };
        const Row& r = rows[p - 1];
        g.B = r.b;
        g.P0 = r.b + r.d0;
        g.P1 = r.b + r.d1;
        const Side side = SideOf(p);
        // Widens the region along the edge, by 4 pixels at the base and 2 at the tip. For
        // placement 1 with my = 50 the corners (13, 42) and (13, 58) move to (13, 38) and (13,
        // 62), and the tip spans (0, 48) to (0, 52).
        const QPoint ef = side == Side::Left || side == Side::Right ? QPoint(0, 4) : QPoint(4, 0);
        g.RegionBeak = QPolygon({g.P0 - ef, g.P1 + ef, g.B + ef / 2, g.B - ef / 2});
        const QPoint inwards = side == Side::Left    ? QPoint(2, 0)
                               : side == Side::Right ? QPoint(-2, 0)
                               : side == Side::Top   ? QPoint(0, 2)
                                                     : QPoint(0, -2);
        g.Tip = g.B + inwards;
        g.Offset = g.B;
    } else {
        g.Offset = QPoint(g.W / 2, g.H / 2);
    }
}

}  // namespace

TBalloonGeometry ComputeBalloonGeometry(const TBalloonInput& in) {
    TBalloonGeometry g;
    // 1. Text rectangles at (20, 20); the body goes under the title.
    if (!in.Title.isEmpty()) g.TitleRect = QRect(QPoint(20, 20), in.Title);
    if (!in.Body.isEmpty()) {
        g.BodyRect = QRect(QPoint(20, 20), in.Body);
        if (!g.TitleRect.isNull()) g.BodyRect.translate(0, in.Title.height() + 4);
    }
    // 2. Size from the larger right and bottom edges (exclusive edges; 0 without texts).
    int a = 0, b = 0;
    for (const QRect& r : {g.TitleRect, g.BodyRect})
        if (!r.isNull()) {
            // QRect::right() is one less than left() + width(). A 100 x 18 title over a 200 x 40
            // body gives a = 220, b = 82 and a balloon of 240 x 102.
            a = std::max(a, r.left() + r.width());
            b = std::max(b, r.top() + r.height());
        }
    g.W = a + 20;
    g.H = b + 20;
    // 3. The close cross, with its text under the body or at the top right without one.
    if (in.CloseButton) {
        g.HasClose = true;
        if (in.CloseTextWidth > 0) {
            g.CrossCentre = QPoint(a - 2, b + 10);
            g.H = b + 32;
            g.CloseTextPos = QPoint(g.CrossCentre.x() - in.CloseTextWidth - 6, g.CrossCentre.y() - 6);
            // QRect built from two points includes both, hence the minus one.
            g.ClickArea = QRect(g.CloseTextPos, g.CrossCentre + QPoint(3, 3) - QPoint(1, 1));
        } else {
            g.CrossCentre = QPoint(a + 8, 20);
            g.W = a + 30;
            g.ClickArea = QRect(g.CrossCentre - QPoint(3, 3), g.CrossCentre + QPoint(3, 3) - QPoint(1, 1));
        }
    }
    PlaceBeak(g, in.Placement);
    return g;
}

// The second corner tested lies one past the last pixel: in an area 100 wide, a balloon at its
// left edge may be at most 99 wide.
bool BalloonFits(QPoint topLeft, QSize size, const QRect& area) {
    return area.contains(topLeft) && area.contains(topLeft + QPoint(size.width(), size.height()));
}

// Columns run left, middle, right, but rows run middle, top, bottom: 0 is the left middle, 4 the
// top middle, 8 the bottom right corner.
QPoint ControlGridPoint(QSize size, int pos) {
    const int col = pos % 3, row = pos / 3;
    const int x = col == 0 ? 0 : col == 1 ? size.width() / 2 : size.width();
    const int y = row == 0 ? size.height() / 2 : row == 1 ? 0 : size.height();
    return {x, y};
}

QPoint AnchorGridPoint(QSize size, int pos) {
    QPoint pt = ControlGridPoint(size, pos);
    const int col = pos % 3, row = pos / 3;
    if (col == 0) pt.rx() -= 4;
    if (col == 2) pt.rx() += 4;
    if (row == 1) pt.ry() -= 4;
    if (row == 2) pt.ry() += 4;
    return pt;
}

// atan covers -90 to 90 degrees, so an arrow going left gets 180 added; a vertical one is set
// apart to avoid dividing by zero. Y grows downwards, so 90 points down. From (0, 0) to (100, 0)
// with length 10 and angle 30 the head points are (91, 5) and (91, -5).
TArrowHead ComputeArrowHead(QPoint start, QPoint end, int headLength, double headAngleDeg) {
    constexpr double kPi = 3.14159265358979323846;
    const int dx = end.x() - start.x(), dy = end.y() - start.y();
    double d;
    if (dx == 0) d = dy > 0 ? 90.0 : -90.0;
    else {
        d = std::atan(double(dy) / dx) * 180.0 / kPi;
        if (dx < 0) d += 180.0;
    }
    auto back = [&](double angle) {
        const double r = angle * kPi / 180.0;
        return end - QPoint(int(std::lround(headLength * std::cos(r))), int(std::lround(headLength * std::sin(r))));
    };
    return {d, back(d - headAngleDeg), back(d + headAngleDeg)};
}

}  // namespace lurax
