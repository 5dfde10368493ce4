/*
 * Checks box outlines and filled boxes pixel by pixel, against expected pixel sets or solid
 * rectangles. Shapes drawn in one test mostly get colours of their own, so they can share a screen
 * and still be told apart. Corners may come in either order, and whatever lies beyond the viewport
 * is dropped, not moved to its edge.
 */
#include <climits>

#include "tests/platform/kit/kit_fixture.h"

namespace {

Pixels outline(int xa, int ya, int xb, int yb) {
    Pixels r;
    for (auto p : rect(xa, ya, xb, yb))
        if (p.first == xa || p.first == xb || p.second == ya || p.second == yb) r.insert(p);
    return r;
}

TEST_F(KitTest, BoxOutlineIncludesCornersInEitherOrder) {
    drwbox(1, 3, 10, 20, 15, 24);
    EXPECT_EQ(pixelsof(3), outline(10, 20, 15, 24));
    drwbox(1, 4, 115, 24, 110, 20);
    EXPECT_EQ(pixelsof(4), outline(110, 20, 115, 24));
}

TEST_F(KitTest, DegenerateBoxesAreLinesAndPoints) {
    drwbox(1, 3, 10, 20, 15, 20);
    EXPECT_TRUE(onlyrect(3, 10, 20, 15, 20));
    drwbox(1, 4, 30, 20, 30, 25);
    EXPECT_TRUE(onlyrect(4, 30, 20, 30, 25));
    drwbox(1, 5, 40, 40, 40, 40);
    EXPECT_TRUE(onlyrect(5, 40, 40, 40, 40));
}

TEST_F(KitTest, BoxCutToViewportLosesTheSidesOutside) {
    setview(20, 20, 619, 459);
    drwbox(1, 3, 0, 0, 100, 100);  // top and left sides lie outside
    // The bottom side, from the viewport's left edge on; the loop adds the right side from the
    // viewport's top, y = 20, downwards.
    Pixels want = rect(20, 100, 100, 100);
    for (int y = 20; y <= 100; ++y) want.insert({100, y});
    EXPECT_EQ(pixelsof(3), want);
}

TEST_F(KitTest, BoxesAtIntExtremes) {
    drwbox(1, 3, INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // every side beyond the screen
    EXPECT_EQ(countof(3), 0);
    drwbox(1, 4, -100000, 10, 100000, 11);
    // Rows 10 and 11 are the top and bottom sides, so the outline looks solid; its upright sides
    // lie off the screen.
    EXPECT_TRUE(onlyrect(4, 0, 10, 639, 11));
    drwbox(1, 5, INT_MIN, 100, 10, INT_MAX);  // the top and right sides show
    Pixels want = rect(0, 100, 10, 100);
    for (int y = 101; y < 480; ++y) want.insert({10, y});
    EXPECT_EQ(pixelsof(5), want);
}

TEST_F(KitTest, FillBoxCoversCornersInEitherOrderAndIsCut) {
    drwfillbox(1, 6, 12, 9, 3, 4);
    EXPECT_TRUE(onlyrect(6, 3, 4, 12, 9));
    setview(20, 20, 619, 459);
    drwfillbox(1, 7, -1000, -1000, 1000, 1000);
    EXPECT_TRUE(onlyrect(7, 20, 20, 619, 459));
    // With 0 as the first argument nothing may be drawn, though this box covers the whole
    // viewport.
    drwfillbox(0, 8, 0, 0, 639, 479);
    drwfillbox(1, 8, 620, 0, 639, 479);  // wholly outside
    EXPECT_EQ(countof(8), 0);
}

TEST_F(KitTest, FillBoxOfWholeScreen) {
    // Only the low byte of the colour reaches the screen: 0x109 & 0xFF = 9.
    drwfillbox(1, 0x109, 0, 0, 639, 479);
    EXPECT_EQ(countof(9), 640 * 480);
    EXPECT_TRUE(kit::takechanged());
}

}  // namespace
