// The seeded property test: generated data sets of 1 to 12 slices, each drawn with its
// first picture and every pull-out, every frame checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "furniture/font_file.h"
#include "tests/support/chart_check.h"
#include "tests/support/headless_run.h"

namespace {

TEST(Property, EveryGeneratedDataSetDrawsSoundly) {
    Font font;
    ASSERT_TRUE(readfontfile(fontfilepath(), &font));
    const char* count = std::getenv("PIECHART_PROPERTY_SETS");
    const int sets = count != nullptr ? std::atoi(count) : 2000;
    std::mt19937_64 rng(20240611);
    int failed = 0;
    for (int d = 0; d < sets; ++d) {
        const std::vector<double> values = chart::randomvalues(rng);
        chart::PropertyCheck check(values);
        ASSERT_TRUE(chart::drawchart(values, check, &font)) << chart::valuestext(values);
        if (check.faults.empty()) continue;
        if (++failed > 40) continue;
        std::string all;
        for (const std::string& f : check.faults) all += "\n  " + f;
        ADD_FAILURE() << "data set " << d << ": " << chart::valuestext(values) << all;
    }
    EXPECT_EQ(failed, 0) << "of " << sets << " data sets";
}

}  // namespace
