/*
 * Checks the step from raw values to pie shares and percentage labels, then the whole chart built
 * on it. The first tests call makeshares on small arrays whose results can be worked out by hand,
 * and prefill the output where untouched or unterminated entries must show. A table of data sets
 * then goes through sharesvalid alone, and the last test compares makechart's result with the
 * chart the test support code builds.
 */
#include "app/shares.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "app/layout.h"
#include "app/presentation.h"
#include "platform/kit/kit.h"
#include "tests/support/builtin_chart.h"
#include "tests/support/fresh_kit.h"

namespace {

TEST(Shares, BuiltInValuesGiveTheirSharesAndNineCharacterLabels) {
    double shares[13] = {};
    Label labels[13];
    makeshares(chart::values, chart::n, shares, labels);

    // The built-in values add up to 480, so 150 gives 150 / 480 = 0.3125. Shares with a finite
    // binary form are written as decimals, the rest as quotients.
    const double want[8] = {0.3125, 50 / 480.0, 50 / 480.0, 50 / 480.0,
                            0.0625, 20 / 480.0, 0.1875,     40 / 480.0};
    for (int i = 0; i < chart::n; ++i) {
        EXPECT_DOUBLE_EQ(shares[i], want[i]) << "slice " << i;
        EXPECT_STREQ(labels[i], chart::labels[i]) << "slice " << i;
    }
}

// The values stay as they are; of the shares and labels only the first n entries are
// written.
TEST(Shares, OnlyTheFirstNEntriesAreWritten) {
    // The 5 lies past n = 2 and must not enter the total: 1 / (1 + 3) is 0.25, while counting it
    // would give 1 / 9.
    const double values[3] = {1, 3, 5};
    double shares[13];
    Label labels[13];
    // No share can be negative, so a -7 still in place proves that the entry was not written.
    for (double& p : shares) p = -7.0;
    std::memset(labels, 'x', sizeof labels);
    makeshares(values, 2, shares, labels);

    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 3);
    EXPECT_EQ(shares[0], 0.25);
    EXPECT_EQ(shares[1], 0.75);
    for (int i = 2; i < 13; ++i) {
        EXPECT_EQ(shares[i], -7.0) << i;
        for (char c : labels[i]) EXPECT_EQ(c, 'x') << i;
    }
}

TEST(Shares, AWholeShareLabelFitsWithItsZero) {
    const double values[2] = {0, 5};
    double shares[2];
    Label labels[2];
    // With no zero bytes there beforehand, a label that lacks its terminator cannot pass by luck.
    // The longest one, 100.00000%, takes ten characters and the zero.
    std::memset(labels, 'x', sizeof labels);
    makeshares(values, 2, shares, labels);
    EXPECT_STREQ(labels[0], " 0.00000%");
    EXPECT_STREQ(labels[1], "100.00000%");
}

TEST(Shares, AShareOfNegativeZeroIsZero) {
    const double values[2] = {-0.0, 5};
    double shares[2];
    Label labels[2];
    makeshares(values, 2, shares, labels);
    // -0.0 compares equal to 0.0, so only the sign bit tells them apart; a kept sign could also
    // print as a minus in the label.
    EXPECT_FALSE(std::signbit(shares[0]));
    EXPECT_STREQ(labels[0], " 0.00000%");
}

TEST(Shares, DataSetsThatCannotBecomeSharesAreRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Finite by itself, but two of them add up to infinity, so checking each value alone would not
    // catch that case.
    const double big = std::numeric_limits<double>::max();
    struct Case {
        const char* what;
        // Room for thirteen, so the case with one slice too many still has a real value in each
        // entry; shorter lists are filled with zeros.
        double values[13];
        int n;
        bool valid;
    } cases[] = {
        {"built-in", {150, 50, 50, 50, 30, 20, 90, 40}, 8, true},
        {"one slice", {3}, 1, true},
        {"twelve slices", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 12, true},
        {"a zero among others", {0, 2}, 2, true},
        {"no slices", {1}, 0, false},
        {"negative count", {1}, -1, false},
        {"thirteen slices, one more than the colours",
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         13,
         false},
        {"negative value", {5, -1}, 2, false},
        {"not a number", {1, nan}, 2, false},
        {"infinite value", {1, inf}, 2, false},
        {"total zero", {0, 0, 0}, 3, false},
        {"total beyond the doubles", {big, big}, 2, false},
    };
    for (const Case& c : cases) EXPECT_EQ(sharesvalid(c.values, c.n), c.valid) << c.what;
}

// The start-up's chart for the built-in data set, as the tests lay it out from the
// geometry (tests/support/builtin_chart.h), down to the bits of every share and start; the
// values it was made from stay as they were.
TEST(Shares, TheStartupLaysOutTheBuiltInChart) {
    FreshKit fresh;
    res640();
    double values[8];
    std::copy(std::begin(chart::values), std::end(chart::values), values);
    const Chart made = makechart(builtintitle, chart::names, values, chart::n);
    const Chart want = chart::builtinchart();
    EXPECT_TRUE(std::equal(values, values + 8, std::begin(chart::values)));
    EXPECT_EQ(made.title, want.title);
    EXPECT_EQ((std::vector{made.x1, made.y1, made.x2, made.y2, made.w}),
              (std::vector{want.x1, want.y1, want.x2, want.y2, want.w}));
    EXPECT_EQ((std::vector{made.xc, made.yc, made.rx, made.ry, made.h}),
              (std::vector{want.xc, want.yc, want.rx, want.ry, want.h}));
    EXPECT_TRUE(std::equal(std::begin(made.color), std::end(made.color), want.color));
    // Stops the test on a mismatch, since the loop below indexes both charts by this one count.
    ASSERT_EQ(made.n, want.n);
    for (int i = 0; i < made.n; ++i) {
        EXPECT_STREQ(made.name[i], want.name[i]) << i;
        EXPECT_STREQ(made.label[i], want.label[i]) << i;
        EXPECT_EQ(made.share[i], want.share[i]) << i;
        // Starts have one entry more than slices: with n = 8 the loop covers 1 to 8, and entry 0
        // is checked after it.
        EXPECT_EQ(made.start[i + 1], want.start[i + 1]) << i;
    }
    EXPECT_EQ(made.start[0], 0.0);
}

}  // namespace
