#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "tests/platform/kit/kit_fixture.h"

namespace {

struct LineCase {
    const char* name;
    int dx1, dy1, dx2, dy2;  // ends, relative to (300, 200)
    Pixels expected;         // worked out by hand from the decision rule, relative too
};

Pixels shifted(const Pixels& p, int ox, int oy) {
    Pixels out;
    for (auto [x, y] : p) out.insert({x + ox, y + oy});
    return out;
}

class LineTable : public KitTest, public testing::WithParamInterface<LineCase> {};

TEST_P(LineTable, SamePixelsFromEitherEnd) {
    const LineCase& c = GetParam();
    const Pixels want = shifted(c.expected, 300, 200);
    drwline(1, 1, 300 + c.dx1, 200 + c.dy1, 300 + c.dx2, 200 + c.dy2);
    EXPECT_EQ(pixelsof(1), want) << "forward";
    kit::reset();
    res640();
    drwline(1, 1, 300 + c.dx2, 200 + c.dy2, 300 + c.dx1, 200 + c.dy1);
    EXPECT_EQ(pixelsof(1), want) << "reversed";
}

INSTANTIATE_TEST_SUITE_P(
    Octants, LineTable,
    testing::Values(
        LineCase{"point", 0, 0, 0, 0, {{0, 0}}},
        LineCase{"horizontal", 0, 0, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        LineCase{"vertical", 0, 0, 0, -3, {{0, 0}, {0, -1}, {0, -2}, {0, -3}}},
        LineCase{"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        LineCase{"antidiagonal", 0, 0, -3, 3, {{0, 0}, {-1, 1}, {-2, 2}, {-3, 3}}},
        LineCase{"shallow down", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        LineCase{"shallow up", 0, 0, 5, -2, {{0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, -2}, {5, -2}}},
        LineCase{"steep right", 0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        LineCase{"steep left", 0, 0, -2, 5, {{0, 0}, {0, 1}, {-1, 2}, {-1, 3}, {-2, 4}, {-2, 5}}},
        // Walked from the right end these two would step at the other place.
        LineCase{"uneven shallow", 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        LineCase{"uneven steep", 1, 0, 0, 4, {{1, 0}, {1, 1}, {0, 2}, {0, 3}, {0, 4}}}),
    [](const testing::TestParamInfo<LineCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// The lines drawn are the lines traced (kit::traceline, which the renderer's kept arcs
// trace too), pixel for pixel, whatever their slope, length and place on the screen.
TEST_F(KitTest, DrawnLinesAreTheTracedLines) {
    std::mt19937 rng(7);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int i = 0; i < 500; ++i) {
        const int reach = uniform(0, 3) == 0 ? 639 : 20;
        const int x1 = uniform(0, 639), y1 = uniform(0, 479);
        const int x2 = std::clamp(x1 + uniform(-reach, reach), 0, 639);
        const int y2 = std::clamp(y1 + (uniform(0, 4) == 0 ? 0 : uniform(-reach, reach)), 0, 479);
        Pixels traced;
        kit::traceline(x1, y1, x2, y2, [&traced](int x, int y) { traced.insert({x, y}); });
        drwfillbox(1, 0, 0, 0, 639, 479);
        drwline(1, 1, x1, y1, x2, y2);
        ASSERT_EQ(pixelsof(1), traced) << x1 << " " << y1 << " " << x2 << " " << y2;
    }
}

TEST_F(KitTest, LineCutAtViewportUsesTruncatedIntercepts) {
    setview(10, 0, 20, 479);
    // Enters x = 10 at y = 3.33 and leaves x = 20 at y = 6.67: the cut ends are (10, 3) and
    // (20, 6), and Bresenham between them gives these eleven pixels.
    const Pixels want{{10, 3}, {11, 3}, {12, 4}, {13, 4}, {14, 4}, {15, 5},
                      {16, 5}, {17, 5}, {18, 5}, {19, 6}, {20, 6}};
    drwline(1, 1, 0, 0, 30, 10);
    EXPECT_EQ(pixelsof(1), want);
    kit::reset();
    res640();
    setview(10, 0, 20, 479);
    drwline(1, 1, 30, 10, 0, 0);
    EXPECT_EQ(pixelsof(1), want);
}

TEST_F(KitTest, LineAtSixteenBitExtremes) {
    drwline(1, 1, -32768, -32768, 32767, 32767);  // y = x: from (0, 0) to (479, 479)
    Pixels diagonal;
    for (int i = 0; i < 480; ++i) diagonal.insert({i, i});
    EXPECT_EQ(pixelsof(1), diagonal);

    // Enters x = 0 at y = 239.5 and leaves x = 639 at y = 244.2: one pixel a column, rows
    // 239 to 244, ends on the cut points.
    drwline(1, 2, -32768, 0, 32767, 479);
    const Pixels shallow = pixelsof(2);
    EXPECT_EQ(shallow.size(), 640u);
    EXPECT_TRUE(shallow.count({0, 239}));
    EXPECT_TRUE(shallow.count({639, 244}));
    for (auto [x, y] : shallow) EXPECT_TRUE(y >= 239 && y <= 244) << x << "," << y;

    // x + y = -1 passes beside the screen's corner.
    drwline(1, 3, -32768, 32767, 32767, -32768);
    EXPECT_EQ(countof(3), 0);
    drwline(1, 4, INT_MIN, 240, INT_MAX, 240);
    EXPECT_TRUE(onlyrect(4, 0, 240, 639, 240));
}

TEST_F(KitTest, LineWhollyOutsideViewportDrawsNothing) {
    setview(100, 100, 200, 200);
    drwline(1, 1, 0, 0, 99, 300);     // left of it
    drwline(1, 1, 0, 150, 150, -10);  // cuts the corner region outside
    drwline(1, 1, 201, 201, 400, 201);
    EXPECT_EQ(countof(1), 0);
    EXPECT_FALSE(kit::takechanged());
}

TEST_F(KitTest, LineOnlyModeOneDrawsAndOnlyLowByteOfColour) {
    drwline(0, 1, 0, 0, 10, 0);
    drwline(2, 1, 0, 0, 10, 0);
    EXPECT_EQ(countof(1), 0);
    drwline(1, 0x305, 0, 0, 10, 0);
    EXPECT_EQ(countof(5), 11);
    EXPECT_TRUE(kit::takechanged());
}

std::vector<std::vector<int>> hooked;

TEST_F(KitTest, LineHookSeesArgumentsBeforeCutting) {
    hooked.clear();
    kit::setlinehook([](int c, int x1, int y1, int x2, int y2) {
        hooked.push_back({c, x1, y1, x2, y2});
    });
    setview(20, 20, 619, 459);
    drwline(1, 7, -5, 30, 700, 40);
    kit::setlinehook(nullptr);
    drwline(1, 7, 0, 0, 1, 1);
    EXPECT_EQ(hooked, (std::vector<std::vector<int>>{{7, -5, 30, 700, 40}}));
}

}  // namespace
