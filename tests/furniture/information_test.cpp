#include "furniture/information.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/furniture/screen_fixture.h"

namespace {

using furnituretest::ScreenTest;
using furnituretest::textbit;

const char* const kuba = "\x8a\xe3\xa1\xa0";                           // 4 characters
const char* const indonesia = "\x88\xad\xa4\xae\xad\xa5\xa7\xa8\xef";  // 9 characters
constexpr int before = 55;                                             // the screen under the bar

class InformationTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        drwfillbox(1, before, 0, 0, 639, 479);
    }
};

// A chart whose slice 0 has this name and colour, in this window (the bar uses x1, x2 and
// y2 of it), on the background 0.
Chart barchart(const char* name, int color, int x1, int x2, int y2) {
    Chart chart;
    chart.x1 = x1, chart.x2 = x2, chart.y2 = y2;
    std::strncpy(chart.name[0], name, namebytes - 1);
    chart.color[0] = color;
    chart.color[backgroundslot] = 0;
    return chart;
}

// The event loop's bar: (20, 439) to (619, 459), the name's cells from (25, 444), whose
// 16 rows end on row 459, the bar's last.
int barpixel(const char* name, int fill, int x, int y) {
    if (x < 20 || x > 619 || y < 439 || y > 459) return before;
    const int bit = textbit(name, 25, 444, x, y);
    if (bit >= 0) return bit == 1 ? 0 : fill;
    return fill;
}

TEST_F(InformationTest, ShowFillsBarAndWritesNameInBlack) {
    information(barchart(kuba, 3, 0, 639, 479), 0, true);
    EXPECT_TRUE(screenis([](int x, int y) { return barpixel(kuba, 3, x, y); }));
    // The cells' last row is the bar's last row: the glyph rows 15 show on row 459.
    int black = 0;
    for (int x = 25; x < 25 + 32; ++x) black += kit::pixel(x, 459) == 0 ? 1 : 0;
    EXPECT_GT(black, 0);
}

TEST_F(InformationTest, ShowOverAnEarlierBarLeavesNothingOfIt) {
    information(barchart(indonesia, 2, 0, 639, 479), 0, true);
    information(barchart(kuba, 7, 0, 639, 479), 0, true);
    EXPECT_TRUE(screenis([](int x, int y) { return barpixel(kuba, 7, x, y); }));
}

TEST_F(InformationTest, EraseFillsTheBarWithTheBackground) {
    information(barchart(indonesia, 2, 0, 639, 479), 0, true);
    information(barchart("", 9, 0, 639, 479), 0, false);  // the name and colour go unused
    EXPECT_TRUE(screenis(
        [](int x, int y) { return x >= 20 && x <= 619 && y >= 439 && y <= 459 ? 0 : before; }));
}

TEST_F(InformationTest, OffsetsAreFixedWhateverTheWindow) {
    information(barchart(kuba, 5, 100, 500, 300), 0, true);  // bar (120, 260) to (480, 280)
    EXPECT_TRUE(screenis([](int x, int y) {
        if (x < 120 || x > 480 || y < 260 || y > 280) return before;
        const int bit = textbit(kuba, 125, 265, x, y);
        return bit == 1 ? 0 : 5;
    }));
}

}  // namespace
