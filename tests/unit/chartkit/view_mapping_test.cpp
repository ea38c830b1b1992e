// View mapping: pixels, fit, zoom, centring, panning, wheel, scroll bars,
// and the info boxes' placement.
#include <cmath>

#include <gtest/gtest.h>

#include "chartkit/info_box_geometry.h"
#include "chartkit/view_mapping.h"

namespace {

TEST(ViewMapping, PixelsTruncateTowardZeroAndClamp) {
    EXPECT_EQ(ToPixel(2.9), 2);
    EXPECT_EQ(ToPixel(-2.9), -2);
    EXPECT_EQ(ToPixel(-0.7), 0);
    EXPECT_EQ(ToPixel(1e300), 4194304);
    EXPECT_EQ(ToPixel(-1e300), -4194304);
    EXPECT_EQ(ToPixel(std::nan("")), 0);
    ViewMapping m;
    m.posX = 100, m.scaleX = 2, m.posY = 10, m.scaleY = 3, m.posY2 = 1, m.scaleY2 = 50;
    EXPECT_EQ(PixelX(m, 110.6), 21);
    EXPECT_EQ(PixelY(m, 12), -6);
    EXPECT_EQ(PixelY2(m, 0.5), 25);
    EXPECT_DOUBLE_EQ(ValueAtPixelX(m, -20), 90);
}

TEST(ViewMapping, FitFillsTheAreaWithinTheMargins) {
    BoundingBox box{0, 700, 0, 31, 0, 10};
    const ViewMapping m = FitView(ViewMapping{}, box, 800, 400, 45, false);
    EXPECT_DOUBLE_EQ(m.scaleX, 1.0);
    EXPECT_DOUBLE_EQ(m.posX, 350);
    EXPECT_DOUBLE_EQ(m.scaleY, 10.0);
    EXPECT_DOUBLE_EQ(m.posY, 15.5);
    EXPECT_DOUBLE_EQ(m.scaleY2, 31.0);
    EXPECT_DOUBLE_EQ(m.posY2, 5);
    // The data's ends land 50 pixels in from the sides and B from top and bottom.
    EXPECT_EQ(PixelX(m, 0), -350);
    EXPECT_EQ(PixelY(m, 31), -155);
    EXPECT_EQ(PixelY(m, 0), 155);

    const ViewMapping locked = FitView(ViewMapping{}, box, 800, 400, 45, true);
    EXPECT_DOUBLE_EQ(locked.scaleX, 5.5);
    EXPECT_DOUBLE_EQ(locked.scaleY, 5.5);
}

TEST(ViewMapping, FitKeepsDirectionsWithoutExtent) {
    ViewMapping before;
    before.scaleX = 3, before.scaleY = 4, before.scaleY2 = 7, before.posX = 1, before.posY = 2,
    before.posY2 = 9;
    // No horizontal extent: the horizontal mapping stays.
    ViewMapping m = FitView(before, BoundingBox{5, 5, 0, 10, 0, 1}, 800, 400, 45, false);
    EXPECT_DOUBLE_EQ(m.scaleX, 3);
    EXPECT_DOUBLE_EQ(m.posX, 1);
    EXPECT_DOUBLE_EQ(m.scaleY, 31);
    // No vertical extent: neither vertical mapping moves.
    m = FitView(before, BoundingBox{0, 10, 2, 2, 0, 1}, 800, 400, 45, false);
    EXPECT_DOUBLE_EQ(m.scaleY, 4);
    EXPECT_DOUBLE_EQ(m.scaleY2, 7);
    EXPECT_DOUBLE_EQ(m.posY2, 9);
    // One series only (secondary extent still 0): a finite secondary scale is kept.
    m = FitView(before, BoundingBox{0, 10, 0, 10, 0, 0}, 800, 400, 45, false);
    EXPECT_DOUBLE_EQ(m.scaleY2, 7);
    EXPECT_TRUE(std::isfinite(m.scaleY2));
}

TEST(ViewMapping, ZoomChangesOnlyThePrimaryScales) {
    ViewMapping m;
    m.scaleY2 = 2.5;
    m = ZoomView(ZoomView(m, 1.1), 1.1);
    EXPECT_NEAR(m.scaleX, 1.21, 1e-12);
    EXPECT_NEAR(m.scaleY, 1.21, 1e-12);
    EXPECT_DOUBLE_EQ(m.scaleY2, 2.5);
    EXPECT_DOUBLE_EQ(m.posX, 150);
    m = ZoomView(ZoomView(m, 1 / 1.1), 1 / 1.1);
    EXPECT_NEAR(m.scaleX, 1.0, 1e-12);
}

TEST(ViewMapping, CentrePanAndWheel) {
    ViewMapping m;
    m.scaleX = 2, m.scaleY = 4, m.scaleY2 = 8, m.posX = 100, m.posY = 10, m.posY2 = 1;
    ViewMapping c = CentreView(m, 500, 100, 800, 400); // 100 right of and 100 above the centre
    EXPECT_DOUBLE_EQ(c.posX, 150);
    EXPECT_DOUBLE_EQ(c.posY, 35);
    EXPECT_DOUBLE_EQ(c.posY2, 1);

    // Dragging right and down moves the view left and up.
    ViewMapping p = PanView(m, 100, 100, 110, 120);
    EXPECT_DOUBLE_EQ(p.posX, 95);
    EXPECT_DOUBLE_EQ(p.posY, 15);
    EXPECT_DOUBLE_EQ(p.posY2, 3.5);
    // Each step is rounded to float before it is added.
    m.scaleX = 3;
    p = PanView(m, 0, 0, -1, 0);
    EXPECT_DOUBLE_EQ(p.posX, 100 + static_cast<double>(static_cast<float>(1.0 / 3)));

    m.scaleX = 2;
    ViewMapping w = WheelScroll(m, 120, true);
    EXPECT_DOUBLE_EQ(w.posX, 40);
    EXPECT_DOUBLE_EQ(w.posY, 10);
    w = WheelScroll(m, 120, false);
    EXPECT_DOUBLE_EQ(w.posY, 40);
    EXPECT_DOUBLE_EQ(w.posY2, 1);
}

TEST(ViewMapping, ScrollBarsAndScrolling) {
    BoundingBox box{0, 1000, 0, 100, 0, 0};
    ViewMapping m;
    m.scaleX = 2, m.scaleY = 4, m.posX = 500, m.posY = 50;
    const ScrollBarState s = ScrollBarsFor(m, box, 800, 400);
    EXPECT_EQ(s.virtualWidth, 2000);
    EXPECT_EQ(s.virtualHeight, 400);
    EXPECT_EQ(s.positionX, 600);
    EXPECT_EQ(s.positionY, 0);
    // Scrolling back to the same position gives the same view.
    EXPECT_DOUBLE_EQ(ScrolledToX(m, box, 800, s.positionX).posX, 500);
    EXPECT_DOUBLE_EQ(ScrolledToY(m, box, 400, s.positionY).posY, 50);
    EXPECT_DOUBLE_EQ(ScrolledToX(m, box, 800, 0).posX, 200);
}

TEST(InfoBoxGeometry, RescaleClampAndHit) {
    EXPECT_EQ(RescaledBoxPosition({100, -50}, 800, 400, 400, 200), (BoxPoint{50, -25}));
    EXPECT_EQ(RescaledBoxPosition({-51, 33}, 800, 400, 400, 200), (BoxPoint{-26, 16})); // rounded down
    EXPECT_EQ(RescaledBoxPosition({7, 9}, 0, 0, 400, 200), (BoxPoint{7, 9}));
    EXPECT_EQ(ClampBoxPosition({900, -900}, 800, 400), (BoxPoint{400, -200}));
    EXPECT_EQ(ClampBoxPosition({-10, 10}, 800, 400), (BoxPoint{-10, 10}));
    EXPECT_TRUE(InsideBox(0, 0, 0, 0, 10, 10));
    EXPECT_TRUE(InsideBox(9, 9, 0, 0, 10, 10));
    EXPECT_FALSE(InsideBox(10, 5, 0, 0, 10, 10));
    EXPECT_FALSE(InsideBox(-1, 5, 0, 0, 10, 10));
}

TEST(InfoBoxGeometry, ABoxStaysReachable) {
    // 10 pixels of a 60 x 30 box stay inside an 800 x 400 chart.
    EXPECT_EQ(ReachableBoxPosition({-5000, 5000}, 60, 30, 800, 400), (BoxPoint{-450, 190}));
    EXPECT_EQ(ReachableBoxPosition({5000, -5000}, 60, 30, 800, 400), (BoxPoint{390, -220}));
    EXPECT_EQ(ReachableBoxPosition({-50, -50}, 60, 30, 800, 400), (BoxPoint{-50, -50}));
    // A box smaller than 10 pixels stays wholly inside.
    EXPECT_EQ(ReachableBoxPosition({1000, 1000}, 4, 4, 800, 400), (BoxPoint{396, 196}));
    // Extreme positions and a chart of no size do not overflow.
    EXPECT_EQ(RescaledBoxPosition({2000000000, 1}, 1, 1, 2000000000, 1).x, 4194304);
}

} // namespace
