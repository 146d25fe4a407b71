// The arithmetic of child windows: fitting into the client area, centring, default and
// half rectangles, the frame's hit test and the limits of a dragged edge.
#include "ui/FormGeometry.h"
#include "ui/vcl/VclTypes.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

const QRect kClient(0, 0, 800, 600);

TEST(FormGeometry, KeepInClientShrinksBeforeItMoves) {
    const TSizeLimits lim{300, 0, 200, 0};
    struct Case {
        QRect in, out;
    } cases[] = {
        // 100 too low: shrinks to the minimum height (250 -> 200), the other 50 by moving up.
        {{10, 450, 300, 250}, {10, 400, 300, 200}},
        // 100 too far right with 40 to spare: shrinks 40, moves 60.
        {{560, 0, 340, 200}, {500, 0, 300, 200}},
        // above the top: shrinks from the bottom, then moves down.
        {{0, -30, 300, 210}, {0, 0, 300, 200}},
        {{-20, 0, 400, 200}, {0, 0, 380, 200}},
        // inside: untouched.
        {{100, 100, 300, 200}, {100, 100, 300, 200}},
    };
    for (const Case& c : cases) EXPECT_EQ(KeepInClient(c.in, kClient, lim), c.out) << c.in.x() << "," << c.in.y();
}

TEST(FormGeometry, CentringDefaultsAndHalves) {
    // Zero width and height take the whole area.
    EXPECT_EQ(CenterRect(kClient, 0, 0, {300, 0, 200, 0}, 0), kClient);
    EXPECT_EQ(CenterRect(kClient, 300, 200, {300, 0, 200, 0}, 0), QRect(250, 200, 300, 200));
    // Limits and the start panel's shift; the corner never leaves the area.
    EXPECT_EQ(CenterRect(kClient, 100, 100, {300, 400, 200, 0}, 40), QRect(210, 200, 300, 200));
    EXPECT_EQ(CenterRect(kClient, 900, 100, {0, 0, 0, 0}, 0).topLeft(), QPoint(0, 250));
    // No remembered bounds and no default size: two thirds by three quarters, centred.
    EXPECT_EQ(DefaultRect({}, kClient, 0, 0), QRect(133, 75, 533, 450));
    EXPECT_EQ(DefaultRect({}, kClient, 300, 900), QRect(250, 0, 300, 600));
    EXPECT_EQ(DefaultRect({5, 6, 300, 200}, kClient, 0, 0), QRect(5, 6, 300, 200));
    EXPECT_EQ(HalfRect(kClient, 1), QRect(0, 0, 400, 600));
    EXPECT_EQ(HalfRect(kClient, 2), QRect(400, 0, 400, 600));
    EXPECT_EQ(HalfRect(kClient, 3), QRect(0, 0, 800, 300));
    EXPECT_EQ(HalfRect(kClient, 4), QRect(0, 300, 800, 300));
    EXPECT_EQ(HalfRect(kClient, 0), kClient);
}

TEST(FormGeometry, FrameHitTestOfRingCornersAndCaption) {
    const QSize size(300, 200);
    const QRect caption(4, 4, 292, 21);
    struct Case {
        QPoint p;
        int hit;
    } cases[] = {
        {{50, 10}, htCaption},    {{1, 1}, htTopLeft},    {{9, 2}, htTopLeft},         {{2, 9}, htTopLeft},
        {{50, 1}, htTop},         {{295, 2}, htTopRight}, {{2, 100}, htLeft},          {{297, 100}, htRight},
        {{2, 195}, htBottomLeft}, {{150, 198}, htBottom}, {{298, 198}, htBottomRight}, {{150, 100}, htClient},
        {{10, 3}, htTop},         {{289, 3}, htTop},      {{290, 3}, htTopRight},
    };
    for (const Case& c : cases) EXPECT_EQ(FrameHitTest(c.p, size, caption, 4), c.hit) << c.p.x() << "," << c.p.y();
}

TEST(FormGeometry, RestrictedHitTests) {
    constexpr int border = 18;
    const TSizeLimits free{300, 0, 200, 0}, fixedW{300, 300, 200, 0}, fixedBoth{300, 300, 200, 200};
    struct Case {
        int hit;
        bool maximized;
        TSizeLimits lim;
        int dock;
        bool active;
        int want;
    } cases[] = {
        {htCaption, false, free, 0, true, htCaption},
        {htCaption, true, free, 0, true, border},  // no moving a maximized window
        {htLeft, false, fixedW, 0, true, border},  // fixed width: no side edges
        {htTop, false, fixedW, 0, true, htTop},
        {htTopLeft, false, fixedW, 0, true, htTopLeft},  // corners size the free dimension
        {htTopLeft, false, fixedBoth, 0, true, border},
        {htCaption, false, free, 1, true, border},  // docked: no moving
        {htRight, false, free, 1, true, htRight},   // only the inner edge
        {htLeft, false, free, 1, true, border},
        {htLeft, false, free, 2, true, htLeft},
        {htBottom, false, free, 3, true, htBottom},
        {htTop, false, free, 4, true, htTop},
        {htRight, false, free, 1, false, border},  // inactive docked: nothing at all
        {htClient, false, free, 1, false, htClient},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RestrictHitTest(c.hit, c.maximized, c.lim, c.dock, c.active), c.want) << c.hit << " dock " << c.dock;
}

TEST(FormGeometry, SizingLimitsOfDraggedEdgesAndDockPartners) {
    const TSizeLimits own{300, 500, 200, 0};
    QRect r = DragRect({100, 100, 400, 300}, htRight, {-200, 0});
    ApplySizingLimits(r, htRight, own);
    EXPECT_EQ(r, QRect(100, 100, 300, 300));  // right edge stops at the minimum width
    r = DragRect({100, 100, 400, 300}, htLeft, {-300, 0});
    ApplySizingLimits(r, htLeft, own);
    EXPECT_EQ(r, QRect(0, 100, 500, 300));  // left edge stops at the maximum width
    r = DragRect({100, 100, 400, 300}, htTopLeft, {50, 150});
    ApplySizingLimits(r, htTopLeft, own);
    EXPECT_EQ(r, QRect(150, 200, 350, 200));  // the top stops at the minimum height
    EXPECT_EQ(DragRect({10, 10, 300, 200}, htCaption, {5, -3}), QRect(15, 7, 300, 200));

    // Beside a partner with a minimum width of 300 in an 800-wide area, the left window may
    // grow to 500 at most; a partner's maximum raises this window's minimum.
    const TSizeLimits partner{300, 600, 200, 0};
    const TSizeLimits docked = DockedLimits({300, 0, 200, 0}, &partner, 1, {800, 600});
    EXPECT_EQ(docked.MaxWidth, 500);
    EXPECT_EQ(docked.MinWidth, 300);  // max(300, 800 - 600)
    EXPECT_EQ(DockedLimits({0, 0, 0, 0}, &partner, 2, {800, 600}).MinWidth, 200);
    EXPECT_EQ(DockedLimits({300, 0, 200, 0}, &partner, 3, {800, 600}).MaxHeight, 600 - 200);
    EXPECT_EQ(DockedLimits(own, nullptr, 1, {800, 600}).MaxWidth, 500);
}

}  // namespace
}  // namespace lurax
