/*
 * Computes window rectangles and frame hits as pure functions that share no state. Most rectangle
 * work converts a QRect to edges, moves single edges and converts back. A mouse drag is a chain:
 * the hit test names the part under the point, the restriction turns forbidden parts into
 * htBorder, the drag moves the edges that the hit names, and the sizing limits then correct those
 * same edges.
 */
#include "ui/FormGeometry.h"

#include "ui/vcl/VclTypes.h"

#include <algorithm>

namespace lurax {
namespace {

// Edges with exclusive right and bottom, so that the arithmetic reads as the windows do it.
struct Edges {
    int Left, Top, Right, Bottom;
    // QRect::right() and bottom() name the last pixel inside, one less than these edges, so they
    // are built from x + width and y + height instead.
    explicit Edges(QRect r) : Left(r.x()), Top(r.y()), Right(r.x() + r.width()), Bottom(r.y() + r.height()) {}
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    QRect ToQ() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
};

// A corner counts as both of its edges, so dragging one moves and limits two sides in the same
// call.
bool TopEdge(int hit) { return hit == htTop || hit == htTopLeft || hit == htTopRight; }
bool BottomEdge(int hit) { return hit == htBottom || hit == htBottomLeft || hit == htBottomRight; }
bool LeftEdge(int hit) { return hit == htLeft || hit == htTopLeft || hit == htBottomLeft; }
bool RightEdge(int hit) { return hit == htRight || hit == htTopRight || hit == htBottomRight; }

// How far a window may shrink along one axis before it has to move instead.
int Shrink(int overlap, int size, int minimum) { return std::max(0, std::min(overlap, size - minimum)); }

}  // namespace

QSize ClampSize(QSize size, const TSizeLimits& lim) {
    int w = std::max(size.width(), lim.MinWidth);
    int h = std::max(size.height(), lim.MinHeight);
    // The maximum needs its guard because a zero would collapse the size. Applied last, it wins
    // over a larger minimum.
    if (lim.MaxWidth > 0) w = std::min(w, lim.MaxWidth);
    if (lim.MaxHeight > 0) h = std::min(h, lim.MaxHeight);
    return {w, h};
}

// Each overhang p is split into s, taken off the size, and p - s, by which the window moves. With
// a client of 0..100, a window at 60..120 and a minimum height of 50, p is 20 and s is 10, so the
// window ends at 50..100.
QRect KeepInClient(QRect rect, QRect client, const TSizeLimits& lim) {
    Edges r(rect);
    const Edges c(client);
    if (r.Bottom > c.Bottom) {
        const int p = r.Bottom - c.Bottom, s = Shrink(p, r.Height(), lim.MinHeight);
        r.Bottom = c.Bottom;
        r.Top -= p - s;
    }
    if (r.Right > c.Right) {
        const int p = r.Right - c.Right, s = Shrink(p, r.Width(), lim.MinWidth);
        r.Right = c.Right;
        r.Left -= p - s;
    }
    // Top and left come after bottom and right, so they win when the minimum does not fit. A
    // window at 0..60 with minimum 50 in a client 40 high first becomes -10..40, then 0..50,
    // overhanging at the bottom.
    if (r.Top < c.Top) {
        const int p = c.Top - r.Top, s = Shrink(p, r.Height(), lim.MinHeight);
        r.Top = c.Top;
        r.Bottom += p - s;
    }
    if (r.Left < c.Left) {
        const int p = c.Left - r.Left, s = Shrink(p, r.Width(), lim.MinWidth);
        r.Left = c.Left;
        r.Right += p - s;
    }
    return r.ToQ();
}

QRect CenterRect(QRect area, int width, int height, const TSizeLimits& lim, int shiftX) {
    const Edges a(area);
    int w = width == 0 ? a.Width() : width;
    int h = height == 0 ? a.Height() : height;
    if (lim.MinWidth > 0) w = std::max(w, lim.MinWidth);
    if (lim.MaxWidth > 0) w = std::min(w, lim.MaxWidth);
    if (lim.MinHeight > 0) h = std::max(h, lim.MinHeight);
    if (lim.MaxHeight > 0) h = std::min(h, lim.MaxHeight);
    // The shift is applied before the corner is held inside the area, so it cannot push the window
    // past the left edge: 600 wide in 0..800 with a shift of 150 gives -50, which becomes 0.
    int x = (a.Left + a.Right - w) / 2 - shiftX;
    int y = (a.Top + a.Bottom - h) / 2;
    return QRect(std::max(x, a.Left), std::max(y, a.Top), w, h);
}

QRect DefaultRect(QRect normal, QRect client, int defWidth, int defHeight) {
    if (!normal.isEmpty()) return normal;
    const Edges c(client);
    // A given default is cut to the client, while 0 takes the fraction. A 900 by 800 client at the
    // origin gives 600 by 600 at (150, 100).
    const int w = defWidth == 0 ? c.Width() * 2 / 3 : std::min(defWidth, c.Width());
    const int h = defHeight == 0 ? c.Height() * 3 / 4 : std::min(defHeight, c.Height());
    return QRect((c.Left + c.Right - w) / 2, (c.Top + c.Bottom - h) / 2, w, h);
}

QRect HalfRect(QRect client, int side) {
    // Both halves use the same midpoint, so opposite sides meet without a gap even at odd sizes:
    // 801 pixels split into 400 and 401. Any other side returns the whole client.
    Edges r(client);
    switch (side) {
        case 1: r.Right = (r.Left + r.Right) / 2; break;
        case 2: r.Left = (r.Left + r.Right) / 2; break;
        case 3: r.Bottom = (r.Top + r.Bottom) / 2; break;
        case 4: r.Top = (r.Top + r.Bottom) / 2; break;
        default: break;
    }
    return r.ToQ();
}

int OppositeSide(int side) {
    switch (side) {
        case 1: return 2;
        case 2: return 1;
        case 3: return 4;
        case 4: return 3;
        default: return 0;
    }
}

int FrameHitTest(QPoint p, QSize size, QRect caption, int ring) {
    const int W = size.width(), H = size.height();
    // The caption is tested first and so wins where it overlaps the ring.
    if (caption.contains(p)) return htCaption;
    const bool inFrame = p.x() >= 0 && p.y() >= 0 && p.x() < W && p.y() < H;
    const bool inInner = p.x() >= ring && p.y() >= ring && p.x() < W - ring && p.y() < H - ring;
    if (!inFrame || inInner) return htClient;
    // Corners reach ten pixels along the edges whatever the ring's width, so with a ring of 4 the
    // point (2, 8) is still the top left corner. On the far side, x > W - 11 means the last ten
    // pixels, 190 to 199 for a width of 200.
    if (p.y() <= 9) return p.x() <= 9 ? htTopLeft : p.x() > W - 11 ? htTopRight : htTop;
    if (p.y() > H - 11) return p.x() <= 9 ? htBottomLeft : p.x() > W - 11 ? htBottomRight : htBottom;
    if (p.x() < 10) return htLeft;
    if (p.x() > W - 11) return htRight;
    return htClient;
}

int RestrictHitTest(int hit, bool maximized, const TSizeLimits& lim, int dockSide, bool active) {
    // A dimension is fixed when its minimum and maximum are equal and not zero, since two zeros
    // mean no limit.
    const bool fixedW = lim.MinWidth > 0 && lim.MinWidth == lim.MaxWidth;
    const bool fixedH = lim.MinHeight > 0 && lim.MinHeight == lim.MaxHeight;
    const bool corner = hit == htTopLeft || hit == htTopRight || hit == htBottomLeft || hit == htBottomRight;
    // A corner is blocked only when both dimensions are fixed. With one fixed it stays usable, and
    // ApplySizingLimits holds the fixed dimension.
    if ((maximized && hit == htCaption) || (fixedW && (hit == htLeft || hit == htRight)) ||
        (fixedH && (hit == htTop || hit == htBottom)) || (fixedW && fixedH && corner))
        hit = htBorder;
    if (dockSide != 0 && hit != htClient) {
        // Indexed by dock side: a window docked left can be sized only at its right edge, and so
        // on. The table holds no corners, so a docked window never sizes by one. Sides above 4 are
        // refused before the lookup.
        static constexpr int inner[] = {0, htRight, htLeft, htBottom, htTop};
        if (!active || dockSide > 4 || hit != inner[dockSide]) hit = htBorder;
    }
    return hit;
}

// Relies on the sizing codes forming one unbroken range from htLeft to htBottomRight.
bool IsSizingHit(int hit) { return hit >= htLeft && hit <= htBottomRight; }

Qt::CursorShape CursorForHit(int hit) {
    switch (hit) {
        case htLeft:
        case htRight: return Qt::SizeHorCursor;
        case htTop:
        case htBottom: return Qt::SizeVerCursor;
        case htTopLeft:
        case htBottomRight: return Qt::SizeFDiagCursor;
        case htTopRight:
        case htBottomLeft: return Qt::SizeBDiagCursor;
        default: return Qt::ArrowCursor;
    }
}

TSizeLimits DockedLimits(const TSizeLimits& own, const TSizeLimits* partner, int dockSide, QSize client) {
    TSizeLimits lim = own;
    if (!partner) return lim;
    // The partner takes what this window leaves, so its limits bound this one from the other side.
    auto derive = [](int total, int ownMin, int ownMax, int partMin, int partMax, int& outMin, int& outMax) {
        // In a client 1000 wide, a partner of at most 300 forces at least 700 here, and a partner
        // of at least 200 allows at most 800. The stricter of this and the window's own limit is
        // kept.
        if (partMax > 0) outMin = ownMin > 0 ? std::max(ownMin, total - partMax) : total - partMax;
        if (partMin > 0) outMax = ownMax > 0 ? std::min(ownMax, total - partMin) : total - partMin;
    };
    if (dockSide == 3 || dockSide == 4)
        derive(client.height(), own.MinHeight, own.MaxHeight, partner->MinHeight, partner->MaxHeight, lim.MinHeight,
               lim.MaxHeight);
    else if (dockSide == 1 || dockSide == 2)
        derive(client.width(), own.MinWidth, own.MaxWidth, partner->MinWidth, partner->MaxWidth, lim.MinWidth,
               lim.MaxWidth);
    return lim;
}

// Only the dragged edge moves and the opposite one is the anchor: with the right edge at 500 and a
// minimum width of 100, a left edge dragged to 450 returns to 400.
void ApplySizingLimits(QRect& rect, int hit, const TSizeLimits& lim) {
    Edges r(rect);
    if (BottomEdge(hit)) {
        if (lim.MinHeight > 0) r.Bottom = std::max(r.Bottom, r.Top + lim.MinHeight);
        if (lim.MaxHeight > 0) r.Bottom = std::min(r.Bottom, r.Top + lim.MaxHeight);
    }
    if (TopEdge(hit)) {
        if (lim.MinHeight > 0) r.Top = std::min(r.Top, r.Bottom - lim.MinHeight);
        if (lim.MaxHeight > 0) r.Top = std::max(r.Top, r.Bottom - lim.MaxHeight);
    }
    if (LeftEdge(hit)) {
        if (lim.MinWidth > 0) r.Left = std::min(r.Left, r.Right - lim.MinWidth);
        if (lim.MaxWidth > 0) r.Left = std::max(r.Left, r.Right - lim.MaxWidth);
    }
    if (RightEdge(hit)) {
        if (lim.MinWidth > 0) r.Right = std::max(r.Right, r.Left + lim.MinWidth);
        if (lim.MaxWidth > 0) r.Right = std::min(r.Right, r.Left + lim.MaxWidth);
    }
    rect = r.ToQ();
}

// The delta counts from the start of the drag, not from the last move, so `start` must stay the
// original rectangle. No limits apply here: pulling the right edge of a 100 pixel window left by
// 150 gives a negative width, which ApplySizingLimits corrects when a minimum is set.
QRect DragRect(QRect start, int hit, QPoint delta) {
    if (hit == htCaption) return start.translated(delta);
    Edges r(start);
    if (LeftEdge(hit)) r.Left += delta.x();
    if (RightEdge(hit)) r.Right += delta.x();
    if (TopEdge(hit)) r.Top += delta.y();
    if (BottomEdge(hit)) r.Bottom += delta.y();
    return r.ToQ();
}

}  // namespace lurax
