#include "ui/BalloonGeometry.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

TEST(BalloonGeometry, SizeFromTextsAndCloseArea) {
    // nothing but the cross: 20 x 20 plus the close area
    TBalloonGeometry g = ComputeBalloonGeometry({{}, {}, true, 0, 0});
    EXPECT_EQ(g.W, 30);
    EXPECT_EQ(g.H, 20);
    EXPECT_EQ(g.CrossCentre, QPoint(8, 20));
    EXPECT_EQ(g.ClickArea, QRect(5, 17, 6, 6));
    g = ComputeBalloonGeometry({{}, {}, false, 0, 0});
    EXPECT_EQ(QSize(g.W, g.H), QSize(20, 20));
    // a title alone sits at (20, 20); the body goes under it with 4 pixels between
    g = ComputeBalloonGeometry({{100, 18}, {}, false, 0, 0});
    EXPECT_EQ(g.TitleRect, QRect(20, 20, 100, 18));
    EXPECT_TRUE(g.BodyRect.isNull());
    g = ComputeBalloonGeometry({{100, 18}, {200, 40}, false, 0, 0});
    EXPECT_EQ(g.BodyRect, QRect(20, 42, 200, 40));
    EXPECT_EQ(QSize(g.W, g.H), QSize(240, 102));
    // a close text puts the cross under the body and makes the balloon 12 pixels taller
    g = ComputeBalloonGeometry({{100, 18}, {200, 40}, true, 90, 0});
    EXPECT_EQ(g.CrossCentre, QPoint(218, 92));
    EXPECT_EQ(g.H, 82 + 32);
    EXPECT_EQ(g.CloseTextPos, QPoint(218 - 90 - 6, 86));
    EXPECT_EQ(g.ClickArea, QRect(QPoint(122, 86), QPoint(220, 94)));
    // without a beak the balloon is centred on its anchor
    EXPECT_EQ(g.Offset, QPoint(g.W / 2, g.H / 2));
}

struct BeakCase {
    int placement;
    QPoint b, p0, p1, tip;
};

TEST(BalloonGeometry, BeakForEveryPlacement) {
    // a 240 x 102 balloon: W' = 239, H' = 101, mx = 120, my = 51
    const BeakCase cases[] = {
        {1, {0, 51}, {13, 43}, {13, 59}, {2, 51}},         {2, {0, 30}, {13, 30}, {13, 44}, {2, 30}},
        {3, {0, 72}, {13, 58}, {13, 72}, {2, 72}},         {4, {239, 51}, {226, 43}, {226, 59}, {237, 51}},
        {5, {239, 30}, {226, 30}, {226, 44}, {237, 30}},   {6, {239, 72}, {226, 58}, {226, 72}, {237, 72}},
        {7, {30, 0}, {30, 13}, {44, 13}, {30, 2}},         {8, {120, 0}, {112, 13}, {128, 13}, {120, 2}},
        {9, {210, 0}, {196, 13}, {210, 13}, {210, 2}},     {10, {30, 101}, {30, 88}, {44, 88}, {30, 99}},
        {11, {120, 101}, {112, 88}, {128, 88}, {120, 99}}, {12, {210, 101}, {196, 88}, {210, 88}, {210, 99}},
    };
    for (const BeakCase& c : cases) {
        const TBalloonGeometry g = ComputeBalloonGeometry({{100, 18}, {200, 40}, false, 0, c.placement});
        ASSERT_TRUE(g.HasBeak);
        EXPECT_EQ(g.B, c.b) << c.placement;
        EXPECT_EQ(g.P0, c.p0) << c.placement;
        EXPECT_EQ(g.P1, c.p1) << c.placement;
        EXPECT_EQ(g.Tip, c.tip) << c.placement;
        EXPECT_EQ(g.Offset, c.b) << c.placement;  // the beak lands on the anchor
        // the window's beak shape is widened by 4 across the beak and reaches the edge
        const QPoint ef = c.placement <= 6 ? QPoint(0, 4) : QPoint(4, 0);
        EXPECT_EQ(g.RegionBeak, QPolygon({c.p0 - ef, c.p1 + ef, c.b + ef / 2, c.b - ef / 2})) << c.placement;
    }
}

TEST(BalloonGeometry, PlacementsNearScreenEdges) {
    // A 240 x 102 balloon on an 800 x 600 screen. Near each edge only the placements that
    // open away from the edge fit, and the balloon is never moved off its anchor.
    const QRect screen(0, 0, 800, 600);
    struct Edge {
        const char* name;
        QPoint anchor;
        std::vector<int> fit;
    };
    const Edge edges[] = {
        {"left", {5, 300}, {1, 2, 3}},
        {"right", {795, 300}, {4, 5, 6}},
        {"top", {400, 5}, {7, 8, 9}},
        {"bottom", {400, 595}, {10, 11, 12}},
        {"top-left corner", {5, 5}, {}},
        {"top-left, room below and right", {40, 40}, {2, 7}},
        {"bottom-right, room above and left", {760, 560}, {6, 12}},
    };
    for (const Edge& e : edges)
        for (int placement = 0; placement <= 12; ++placement) {
            const TBalloonGeometry g = ComputeBalloonGeometry({{100, 18}, {200, 40}, false, 0, placement});
            const QPoint topLeft = e.anchor - g.Offset;
            if (placement > 0) {
                EXPECT_EQ(topLeft + g.B, e.anchor);
            }
            const bool fits = BalloonFits(topLeft, QSize(g.W - 1, g.H - 1), screen);
            const bool expected = std::find(e.fit.begin(), e.fit.end(), placement) != e.fit.end();
            EXPECT_EQ(fits, expected) << e.name << " placement " << placement;
        }
}

TEST(BalloonGeometry, ControlGridAndAnchorPoints) {
    const QSize button(80, 24);
    EXPECT_EQ(ControlGridPoint(button, 0), QPoint(0, 12));
    EXPECT_EQ(ControlGridPoint(button, 4), QPoint(40, 0));
    EXPECT_EQ(ControlGridPoint(button, 8), QPoint(80, 24));
    EXPECT_EQ(AnchorGridPoint(button, 0), QPoint(-4, 12));
    EXPECT_EQ(AnchorGridPoint(button, 2), QPoint(84, 12));
    EXPECT_EQ(AnchorGridPoint(button, 4), QPoint(40, -4));
    EXPECT_EQ(AnchorGridPoint(button, 7), QPoint(40, 28));  // bottom centre, 4 below
    EXPECT_EQ(AnchorGridPoint(button, 1), QPoint(40, 12));  // the middle stays
}

TEST(ArrowGeometry, HeadPointsBackAlongTheLine) {
    // straight down: direction +90, both head points above the end
    TArrowHead h = ComputeArrowHead({50, 10}, {50, 100}, 10, 30);
    EXPECT_DOUBLE_EQ(h.Direction, 90.0);
    EXPECT_EQ(h.Head1, QPoint(45, 91));
    EXPECT_EQ(h.Head2, QPoint(55, 91));
    // straight up: -90, head points below the end
    h = ComputeArrowHead({50, 100}, {50, 10}, 10, 30);
    EXPECT_DOUBLE_EQ(h.Direction, -90.0);
    EXPECT_GT(h.Head1.y(), 10);
    EXPECT_GT(h.Head2.y(), 10);
    // to the left: 180 degrees, head to the right of the end
    h = ComputeArrowHead({100, 50}, {10, 50}, 10, 30);
    EXPECT_DOUBLE_EQ(h.Direction, 180.0);
    EXPECT_EQ(h.Head1.x(), 19);
    EXPECT_EQ(h.Head2.x(), 19);
}

}  // namespace
}  // namespace lurax
