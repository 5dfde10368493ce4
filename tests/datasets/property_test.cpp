// The seeded property test: generated data sets of 1 to 12 slices (plain values, zeros,
// tiny shares, one dominant slice, equal slices, boundaries on exactly 90, 180 and 270
// degrees), each drawn in-process with its first picture and every pull-out, and every
// frame checked (chart::PropertyCheck says what). Eight shards of 300 data sets, so CTest
// runs them side by side; PIECHART_PROPERTY_SETS sets the number per shard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "furniture/font_file.h"
#include "tests/support/chart_check.h"
#include "tests/support/headless_run.h"

namespace {

constexpr int shards = 8;

class Property : public ::testing::TestWithParam<int> {};

TEST_P(Property, EveryGeneratedDataSetDrawsSoundly) {
    Font font;
    ASSERT_TRUE(readfontfile(fontfilepath(), &font));
    const char* count = std::getenv("PIECHART_PROPERTY_SETS");
    const int sets = count != nullptr ? std::atoi(count) : 300;
    std::mt19937_64 rng(20240611 + GetParam());
    int failed = 0;
    for (int d = 0; d < sets; ++d) {
        const std::vector<double> values = chart::randomvalues(rng);
        chart::PropertyCheck check(values);
        ASSERT_TRUE(chart::drawchart(values, check, &font)) << chart::valuestext(values);
        if (check.faults.empty()) continue;
        if (++failed > 10) continue;
        std::string all;
        for (const std::string& f : check.faults) all += "\n  " + f;
        ADD_FAILURE() << "data set " << d << ": " << chart::valuestext(values) << all;
    }
    EXPECT_EQ(failed, 0) << "of " << sets << " data sets";
}

INSTANTIATE_TEST_SUITE_P(Shard, Property, ::testing::Range(0, shards));

}  // namespace
