#include "tests/kit/kit_fixture.h"

namespace {

constexpr int border = 21, fill = 20;

TEST_F(KitTest, FillStopsAtBorderAndPaintsOverOtherColours) {
    drwbox(1, border, 100, 100, 200, 150);
    drwline(1, 0, 110, 110, 190, 140);  // black lines inside do not stop it
    drwfillbox(1, 9, 120, 105, 130, 109);
    fillarea(150, 125, border, fill);
    EXPECT_TRUE(onlyrect(fill, 101, 101, 199, 149));
    EXPECT_EQ(countof(border), 2 * 101 + 2 * 49);
    EXPECT_EQ(countof(0), 640 * 480 - 101 * 51);
}

TEST_F(KitTest, FillStopsAtItsOwnColour) {
    drwbox(1, border, 100, 100, 200, 150);
    drwline(1, fill, 150, 101, 150, 149);  // splits the box in two
    fillarea(120, 125, border, fill);
    EXPECT_TRUE(onlyrect(fill, 101, 101, 150, 149));
    EXPECT_EQ(kit::pixel(151, 125), 0);
}

TEST_F(KitTest, EightConnectedLineIsClosedBarrier) {
    // A diamond of diagonal lines: neighbours only corner to corner along the sides.
    drwline(1, border, 300, 200, 340, 240);
    drwline(1, border, 340, 240, 300, 280);
    drwline(1, border, 300, 280, 260, 240);
    drwline(1, border, 260, 240, 300, 200);
    fillarea(300, 240, border, fill);
    for (auto [x, y] : pixelsof(fill)) ASSERT_LT(std::abs(x - 300) + std::abs(y - 240), 40);
    EXPECT_EQ(countof(fill), 2 * 39 * 40 + 1);  // |dx| + |dy| <= 39
}

TEST_F(KitTest, FillStopsAtViewportEdges) {
    setview(50, 60, 100, 90);
    fillarea(70, 70, border, fill);
    EXPECT_TRUE(onlyrect(fill, 50, 60, 100, 90));
}

TEST_F(KitTest, FillNoOps) {
    drwbox(1, border, 100, 100, 200, 150);
    setview(20, 20, 619, 459);
    fillarea(10, 10, border, fill);    // seed outside the viewport
    fillarea(100, 120, border, fill);  // seed on the border
    drwline(1, fill, 150, 120, 150, 120);
    kit::takechanged();
    fillarea(150, 120, border, fill);  // seed already in the fill colour
    EXPECT_EQ(countof(fill), 1);
    EXPECT_FALSE(kit::takechanged());
}

TEST_F(KitTest, FillOfWholeInnerArea) {
    setview(20, 20, 619, 459);
    fillarea(319, 239, border, fill);
    EXPECT_EQ(countof(fill), 264000);
    EXPECT_TRUE(onlyrect(fill, 20, 20, 619, 459));
}

TEST_F(KitTest, FillThroughCombOfManyRuns) {
    // Border in every odd column below row 0: one run on row 0 opens onto 320 columns.
    for (int x = 1; x < 640; x += 2) drwline(1, border, x, 1, x, 479);
    fillarea(0, 0, border, fill);
    EXPECT_EQ(countof(fill), 640 + 320 * 479);
    EXPECT_EQ(kit::pixel(638, 479), fill);
}

}  // namespace

// A kept region answers a fill that must stay in a box: made when the region lies in it,
// left out when it reaches beyond; with nothing kept the kit says it does not know.
TEST_F(KitTest, FillKeptWithinABox) {
    drwbox(1, border, 100, 100, 200, 150);
    EXPECT_FALSE(kit::fillkeptwithin(150, 125, border, fill, {0, 0, 639, 479}));
    fillarea(150, 125, border, fill);  // searched, and kept
    EXPECT_TRUE(kit::fillkeptwithin(150, 125, border, 9, {101, 101, 199, 148}));
    EXPECT_EQ(countof(9), 0) << "row 149 lies outside the box";
    EXPECT_TRUE(kit::fillkeptwithin(150, 125, border, 9, {101, 101, 199, 149}));
    EXPECT_TRUE(onlyrect(9, 101, 101, 199, 149));
    drwline(1, 0, 100, 120, 100, 120);  // the border opens: the kept region no longer holds
    EXPECT_FALSE(kit::fillkeptwithin(150, 125, border, 7, {0, 0, 639, 479}));
    EXPECT_EQ(countof(7), 0);
}
