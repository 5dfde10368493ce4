#include "app/shares.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "tests/support/builtin_chart.h"

namespace {

TEST(Shares, BuiltInValuesGiveTheirSharesAndNineCharacterLabels) {
    double percent[13] = {};
    std::copy(std::begin(chart::values), std::end(chart::values), percent);
    Label percents[13];
    makeshares(percent, chart::n, percents);

    const double shares[8] = {0.3125, 50 / 480.0, 50 / 480.0, 50 / 480.0,
                              0.0625, 20 / 480.0, 0.1875,     40 / 480.0};
    for (int i = 0; i < chart::n; ++i) {
        EXPECT_DOUBLE_EQ(percent[i], shares[i]) << "slice " << i;
        EXPECT_STREQ(percents[i], chart::labels[i]) << "slice " << i;
    }
}

TEST(Shares, OnlyTheFirstNEntriesAreWritten) {
    double percent[13];
    Label percents[13];
    for (double& p : percent) p = -7.0;
    std::memset(percents, 'x', sizeof percents);
    percent[0] = 1;
    percent[1] = 3;
    makeshares(percent, 2, percents);

    EXPECT_EQ(percent[0], 0.25);
    EXPECT_EQ(percent[1], 0.75);
    for (int i = 2; i < 13; ++i) {
        EXPECT_EQ(percent[i], -7.0) << i;
        for (char c : percents[i]) EXPECT_EQ(c, 'x') << i;
    }
}

TEST(Shares, AWholeShareLabelFitsWithItsZero) {
    double percent[2] = {0, 5};
    Label percents[2];
    std::memset(percents, 'x', sizeof percents);
    makeshares(percent, 2, percents);
    EXPECT_STREQ(percents[0], " 0.00000%");
    EXPECT_STREQ(percents[1], "100.00000%");
}

TEST(Shares, AShareOfNegativeZeroIsZero) {
    double percent[2] = {-0.0, 5};
    Label percents[2];
    makeshares(percent, 2, percents);
    EXPECT_FALSE(std::signbit(percent[0]));
    EXPECT_STREQ(percents[0], " 0.00000%");
}

TEST(Shares, DataSetsThatCannotBecomeSharesAreRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double big = std::numeric_limits<double>::max();
    struct Case {
        const char* what;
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

}  // namespace
