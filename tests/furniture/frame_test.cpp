#include "furniture/frame.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/furniture/screen_fixture.h"

namespace {

using furnituretest::ScreenTest;
using furnituretest::textbit;

// The program's title in code page 866: 59 characters.
const std::string sugartitle =
    "\x84\xa8\xa0\xa3\xe0\xa0\xac\xac\xa0\x20\xa4\xae\xab\xa8\x20\xe0\xeb\xad\xaa\xa0\x20"
    "\xe0\xa0\xa7\xab\xa8\xe7\xad\xeb\xe5\x20\xe1\xe2\xe0\xa0\xad\x20\xaf\xae\x20\xaf\xe0"
    "\xae\xa8\xa7\xa2\xae\xa4\xe1\xe2\xa2\xe3\x20\xe1\xa0\xe5\xa0\xe0\xa0";

struct FrameCase {
    const char* what;
    int x1, y1, x2, y2, h;
    std::string title;
    int titlex;  // where the title's first cell starts; -1: no part of it is drawn
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.what;
}

// Pixel (dx, dy) of the close box, counted from its top-left corner (0..15 each way), is
// black: the outline, or one of the X's four 45-degree lines.
bool closeboxblack(int dx, int dy) {
    if (dx == 0 || dx == 15 || dy == 0 || dy == 15) return true;
    return dy == dx           // the diagonal
           || dy == dx + 1    // one row below it
           || dy == 14 - dx   // one row above the anti-diagonal
           || dy == 15 - dx;  // the anti-diagonal
}

int framepixel(const FrameCase& c, int x, int y) {
    if (x < c.x1 || x > c.x2 || y < c.y1 || y > c.y2) return 0;  // as res640 left it
    const int dx = x - c.x1 - 3;
    const int dy = y - c.y1 - 3;
    if (dx >= 0 && dx <= 15 && dy >= 0 && dy <= 15) return closeboxblack(dx, dy) ? 0 : 102;
    if (c.titlex >= 0) {
        const int bit = textbit(c.title.c_str(), c.titlex, c.y1 + 3, x, y);
        if (bit >= 0) return bit == 1 ? 0 : 100;
    }
    const bool inner = x >= c.x1 + c.h && x <= c.x2 - c.h && y >= c.y1 + c.h && y <= c.y2 - c.h;
    return inner ? 0 : 100;
}

class FrameTest : public ScreenTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameTest, DrawsBandInnerAreaTitleAndCloseBox) {
    const FrameCase& c = GetParam();
    ramka(furnituretest::windowchart(c.x1, c.y1, c.x2, c.y2, c.h, c.title));
    EXPECT_TRUE(screenis([&](int x, int y) { return framepixel(c, x, y); }));
}

// x = (x1 + h + x2 - 8 L) / 2 in 16-bit unsigned arithmetic, the half dropped.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameTest,
    ::testing::Values(
        // (659 - 472) / 2 = 93: cells over columns 93..564, rows 3..18.
        FrameCase{"startup", 0, 0, 639, 479, 20, sugartitle, 93},
        // (100 + 25 + 400 - 16) / 2 = 254; the close box keeps its offsets, not the band's.
        FrameCase{"offsetwindow", 100, 50, 400, 300, 25, "AB", 254},
        // 82 characters: (659 - 656) / 2 = 1, cut at the screen's right edge.
        FrameCase{"widerthanwindow", 0, 0, 639, 479, 20, std::string(82, '\x8e'), 1},
        // 83 characters: 659 - 664 wraps to 65531, x = 32765, far right of the screen.
        FrameCase{"wraps", 0, 0, 639, 479, 20, std::string(83, '\x8e'), -1},
        FrameCase{"emptytitle", 0, 0, 639, 479, 20, "", -1}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.what); });

// The facts of the start-up's frame stated on their own, as a reader checks them.
class StartupFrameTest : public ScreenTest {};

TEST_F(StartupFrameTest, BandEdgesAndCloseBoxPixelSets) {
    ramka(furnituretest::windowchart(0, 0, 639, 479, 20, sugartitle));
    for (int i = 0; i < 640; ++i) {
        ASSERT_EQ(kit::pixel(i, 19), 100) << i;
        ASSERT_EQ(kit::pixel(i, 460), 100) << i;
        ASSERT_EQ(kit::pixel(i, 479), 100) << i;
    }
    for (int i = 20; i < 460; ++i) {
        ASSERT_EQ(kit::pixel(0, i), 100) << i;
        ASSERT_EQ(kit::pixel(19, i), 100) << i;
        ASSERT_EQ(kit::pixel(20, i), 0) << i;
        ASSERT_EQ(kit::pixel(619, i), 0) << i;
        ASSERT_EQ(kit::pixel(620, i), 100) << i;
        ASSERT_EQ(kit::pixel(639, i), 100) << i;
    }
    // Beside the title's cells only the frame colour shows.
    for (int y = 3; y <= 18; ++y) {
        EXPECT_EQ(kit::pixel(92, y), 100) << y;
        EXPECT_EQ(kit::pixel(565, y), 100) << y;
    }
    // The X's four lines, pixel k of each, are black; of the 14 x 14 pixels inside the
    // outline they cover 14 + 13 + 13 + 14 less the two where strokes cross, (10, 10)
    // and (10, 11), so 196 - 52 = 144 show the close-box colour.
    for (int k = 0; k <= 15; ++k) {
        EXPECT_EQ(kit::pixel(3 + k, 3 + k), 0) << k;
        EXPECT_EQ(kit::pixel(3 + k, 18 - k), 0) << k;
        if (k == 15) continue;
        EXPECT_EQ(kit::pixel(3 + k, 4 + k), 0) << k;
        EXPECT_EQ(kit::pixel(3 + k, 17 - k), 0) << k;
    }
    int fill = 0;
    for (int y = 3; y <= 18; ++y) {
        EXPECT_EQ(kit::pixel(3, y), 0);
        EXPECT_EQ(kit::pixel(18, y), 0);
        EXPECT_EQ(kit::pixel(y, 3), 0);
        EXPECT_EQ(kit::pixel(y, 18), 0);
        for (int x = 3; x <= 18; ++x) fill += kit::pixel(x, y) == 102 ? 1 : 0;
    }
    EXPECT_EQ(fill, 144);
}

}  // namespace
