#include "furniture/legend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string>

#include "tests/furniture/screen_fixture.h"
#include "tests/support/builtin_chart.h"

namespace {

using furnituretest::ScreenTest;
using furnituretest::textbit;

// The start-up's labels of the built-in data set.
const auto& startlabels = chart::labels;

// Slice colours 1..12 and a background colour that is not the screen's, so the test sees
// exactly which pixels the labels' cells set.
constexpr int colors[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 100, 102, 40};
constexpr int before = 55;  // the screen under the legend

struct LegendCase {
    const char* what;
    int x1, y1, n;
};

void PrintTo(const LegendCase& c, std::ostream* os) {
    *os << c.what;
}

// Which label owns (x, y): the last one whose top lies at or above y and whose cells
// reach it, so in the two rows two labels share the lower one's top rows win.
int legendpixel(const LegendCase& c, int x, int y) {
    for (int i = c.n - 1; i >= 0; --i) {
        const int bit = textbit(startlabels[i], c.x1 + 25, c.y1 + 23 + 14 * i, x, y);
        if (bit >= 0) return bit == 1 ? colors[i] : colors[15];
    }
    return before;
}

// The legend's chart: the window's corner at (x1, y1), n slices with the start-up's labels
// and the colours above.
Chart legendchart(int x1, int y1, int n) {
    Chart chart;
    chart.x1 = x1, chart.y1 = y1, chart.n = n;
    std::copy(std::begin(colors), std::end(colors), chart.color);
    std::memcpy(chart.label, startlabels, sizeof startlabels);
    return chart;
}

class LegendTest : public ScreenTest, public ::testing::WithParamInterface<LegendCase> {};

TEST_P(LegendTest, LabelsInSliceColoursAndNothingElse) {
    const LegendCase& c = GetParam();
    drwfillbox(1, before, 0, 0, 639, 479);
    writingofprocents(legendchart(c.x1, c.y1, c.n));
    EXPECT_TRUE(screenis([&](int x, int y) { return legendpixel(c, x, y); }));
}

INSTANTIATE_TEST_SUITE_P(
    Legends, LegendTest,
    ::testing::Values(LegendCase{"startup", 0, 0, 8}, LegendCase{"offsetwindow", 100, 200, 3},
                      LegendCase{"none", 0, 0, 0}, LegendCase{"negative", 0, 0, -1}),
    [](const ::testing::TestParamInfo<LegendCase>& info) { return std::string(info.param.what); });

// The start-up's legend stated as plain facts: tops at 23, 37, ..., 121 from x = 25, nine
// characters to column 96; in rows 37 and 38 label 1 shows its top rows, not label 0's
// last ones.
class StartupLegendTest : public ScreenTest {};

TEST_F(StartupLegendTest, TopsAndSharedRows) {
    drwfillbox(1, before, 0, 0, 639, 479);
    writingofprocents(legendchart(0, 0, 8));
    const int tops[8] = {23, 37, 51, 65, 79, 93, 107, 121};
    for (int i = 0; i < 8; ++i) {
        const int top = tops[i];
        for (int x = 25; x <= 96; ++x) {
            const int got = kit::pixel(x, top);
            const bool set = furnituretest::glyphbit(
                static_cast<unsigned char>(startlabels[i][(x - 25) / 8]), 0, (x - 25) % 8);
            ASSERT_EQ(got, set ? i + 1 : 40) << "label " << i << " column " << x;
        }
        EXPECT_EQ(kit::pixel(24, top), before);
        EXPECT_EQ(kit::pixel(97, top), before);
    }
    EXPECT_EQ(kit::pixel(25, 22), before);
    EXPECT_EQ(kit::pixel(25, 137), before);  // label 7's last row is 136
    // Label 0's last two rows, 37 and 38, belong to label 1: no pixel of slice 0's colour
    // is left there. Label 7 has no successor: its glyph row 15 is on row 136.
    for (int x = 25; x <= 96; ++x) {
        EXPECT_NE(kit::pixel(x, 37), 1) << x;
        EXPECT_NE(kit::pixel(x, 38), 1) << x;
        const bool set = furnituretest::glyphbit(
            static_cast<unsigned char>(startlabels[7][(x - 25) / 8]), 15, (x - 25) % 8);
        EXPECT_EQ(kit::pixel(x, 136), set ? 8 : 40) << x;
    }
}

}  // namespace
