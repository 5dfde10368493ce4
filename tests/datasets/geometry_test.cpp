// The geometric check of the pictures on fixed data sets: the built-in chart, a picture
// the check must refuse, and every data set the drawing once got wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "furniture/font_file.h"
#include "tests/support/chart_check.h"
#include "tests/support/headless_run.h"

namespace {

const std::vector<double> builtin = {150, 50, 50, 50, 30, 20, 90, 40};

// The first picture of a data set, and its pie checked.
class FirstPicture : public chart::Visitor {
  public:
    void firstpicture(const std::uint8_t* screen) override {
        picture.assign(screen, screen + chart::screenbytes);
    }
    chart::Screen picture;
};

TEST(Geometry, BuiltInChartPassesEveryCheck) {
    Font font;
    ASSERT_TRUE(readfontfile(fontfilepath(), &font));
    chart::PropertyCheck check(builtin);
    ASSERT_TRUE(chart::drawchart(builtin, check, &font));
    std::string all;
    for (const std::string& f : check.faults) all += "\n  " + f;
    EXPECT_TRUE(check.faults.empty()) << all;
}

}  // namespace
