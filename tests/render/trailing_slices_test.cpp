#include "render/trailing_slices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/render/pie_fixture.h"

namespace {

using namespace pullouttest;

// Which of the frame's lines the piece after slice k ends with, in black.
struct TrailingCase {
    int k;
    bool leftsilhouette, wholefrontrim, rimfromgap, verticalatgap, cutface;
    std::vector<std::vector<int>> cutfacepixels;  // inside the cut face at the gap
};

// The built-in data set: the gap closes in the back-left quarter for k = 0, 1 (U = 0.625,
// 0.8333), in the front-left quarter for k = 2 to 5 (U = 1.0417 to 1.4583) and in the
// front-right quarter for k = 6 (U = 1.8333), where the cut face at the start of slice 7,
// from the axis to turn position 0.9167, shows in slice 7's colour.
const TrailingCase trailingcases[] = {
    {0, true, true, false, false, false, {}},
    {1, true, true, false, false, false, {}},
    {2, false, false, true, true, false, {}},
    {3, false, false, true, true, false, {}},
    {4, false, false, true, true, false, {}},
    {5, false, false, true, true, false, {}},
    {6, false, false, true, true, true, {{320, 264}, {350, 260}, {350, 280}, {380, 290}}},
};

class TrailingSlicesTest : public PieTest, public ::testing::WithParamInterface<TrailingCase> {};

// The top-face point of slice i half way out along its middle angle.
std::vector<int> facemiddle(const Shares& s, int i) {
    const double m = (2 * s.start(i) + s.percent[i]) * pi;
    return {static_cast<int>(xc + rx / 2.0 * std::cos(m)),
            static_cast<int>(yc - ry / 2.0 * std::sin(m))};
}

TEST_P(TrailingSlicesTest, DrawsTheSlicesAfterTheGapAndTheFrameTheGapLeaves) {
    const TrailingCase& c = GetParam();
    const Shares s;
    const double U = 2 * s.start(c.k + 1);
    paintview(50);  // whatever the pull-out's clear left; it shows where nothing is drawn
    LineRecorder lines;
    diagrammawithoutpart2(builtinchart(), c.k);

    const int gx = static_cast<int>(xc + rx * std::cos(U * pi));
    const int gtop = static_cast<int>(yc - ry * std::sin(U * pi));
    const int grim = static_cast<int>((yc - ry * std::sin(U * pi)) + h);
    EXPECT_TRUE(lines.has({0, xc + rx, yc, xc + rx, yc + h})) << "right silhouette";
    EXPECT_EQ(lines.has({0, xc - rx, yc, xc - rx, yc + h}), c.leftsilhouette);
    EXPECT_EQ(lines.has(firstchord(0, pi, xc, yc + h)), c.wholefrontrim);
    EXPECT_EQ(lines.has(firstchord(0, U * pi, xc, yc + h)), c.rimfromgap);
    EXPECT_EQ(lines.has({0, gx, gtop, gx, grim}), c.verticalatgap);
    EXPECT_EQ(lines.has({0, xc, yc, xc, yc + h}), c.cutface) << "axis edge";
    EXPECT_EQ(lines.has({0, xc, yc + h, gx, grim}), c.cutface) << "lower edge at the gap";

    EXPECT_EQ(countof(20), 0);
    EXPECT_EQ(countof(21), 0);
    // Nothing outside the pie's box; inside it the gap keeps what was there.
    for (int y = 20; y <= 459; ++y) {
        for (int x = 20; x <= 619; ++x) {
            if (x < xc - rx || x > xc + rx || y < yc - ry || y > yc + ry + h) {
                ASSERT_EQ(kit::pixel(x, y), 50) << x << ", " << y;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        const std::vector<int> p = facemiddle(s, i);
        const int want = i > c.k ? colors[i] : (c.cutface && i == c.k ? colors[c.k + 1] : 50);
        EXPECT_EQ(kit::pixel(p[0], p[1]), want) << "top face of slice " << i;
    }
    for (const auto& p : c.cutfacepixels) {
        EXPECT_EQ(kit::pixel(p[0], p[1]), colors[c.k + 1]) << p[0] << ", " << p[1];
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltinData, TrailingSlicesTest, ::testing::ValuesIn(trailingcases),
                         [](const ::testing::TestParamInfo<TrailingCase>& info) {
                             return "k" + std::to_string(info.param.k);
                         });

// Wall pieces: with the gap in the back, slice 2's sliver past the leftmost point joins
// slice 3's wall, which ends in slice 3's colour; with the gap in front, the missing
// slice's wall keeps what was there.
TEST_F(PieTest, WallPiecesAroundTheGap) {
    struct {
        int k, x, y, want;
    } const cases[] = {
        {0, 250, 280, colors[3]}, {1, 250, 280, colors[3]}, {3, 255, 285, 50},
        {4, 278, 295, 50},        {5, 300, 293, 50},        {5, 330, 300, colors[6]},
    };
    for (const auto& c : cases) {
        paintview(50);
        diagrammawithoutpart2(builtinchart(), c.k);
        EXPECT_EQ(kit::pixel(c.x, c.y), c.want) << "k " << c.k << " at " << c.x << ", " << c.y;
    }
}

TEST_F(PieTest, NothingFollowsTheLastSlice) {
    for (int y = 20; y <= 459; ++y) drwline(1, 40 + y % 7, 20, y, 619, y);
    const std::vector<std::uint8_t> before = screencopy();
    LineRecorder lines;
    diagrammawithoutpart2(builtinchart(), n - 1);
    EXPECT_TRUE(lines.lines.empty());
    EXPECT_TRUE(screencopy() == before);
}

}  // namespace
