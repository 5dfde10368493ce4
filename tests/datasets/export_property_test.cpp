// The export of a pull-out over generated data sets: every slice that has a share, the
// thinnest included, is exported held out, and the picture is the one the in-process
// driver draws of that slice's hold, but for the pointer the driver shows at the pie's
// centre. The runner finds the slice on the screen by its colour alone, so this holds it
// to the geometry of every kind of data set, and to slices too thin for the pie to show.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "furniture/font_file.h"
#include "tests/support/chart_check.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

// Each slice's held picture, as the driver shows it.
class Holds : public chart::Visitor {
  public:
    void held(int k, const std::uint8_t* screen) override {
        pictures[k].assign(screen, screen + chart::screenbytes);
    }
    std::map<int, chart::Screen> pictures;
};

// Where exported and drawn differ, outside the pointer's image at the pie's centre (hot
// spot (319, 239): the image covers (318, 237) to (333, 260)), or where the export shows
// the pointer's white (no slice has colour 15) inside it: "" when nowhere.
std::string difference(const IndexedImage& exported, const chart::Screen& drawn) {
    if (exported.width != 640 || exported.height != 480) return "not a picture of the screen";
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int e = exported.at(x, y), d = drawn[static_cast<std::size_t>(y) * 640 + x];
            if (x >= 318 && x <= 333 && y >= 237 && y <= 260) {
                if (e == 15)
                    return "the pointer's white at (" + std::to_string(x) + ", " +
                           std::to_string(y) + ")";
                continue;
            }
            if (e != d)
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       std::to_string(e) + ", drawn " + std::to_string(d);
        }
    return {};
}

TEST(ExportProperty, EverySliceWithAShareExportsAsItsHold) {
    Font font;
    ASSERT_TRUE(readfontfile(fontfilepath(), &font));
    std::mt19937_64 rng(20250101);
    for (int d = 0; d < 30; ++d) {
        const std::vector<double> values = chart::randomvalues(rng);
        SCOPED_TRACE(chart::valuestext(values));
        Holds holds;
        ASSERT_TRUE(chart::drawchart(values, holds, &font, "chart"));
        for (const auto& [k, drawn] : holds.pictures) {
            RunSetup setup;
            setup.script = false;
            setup.args = {"--data",   "chart.csv", "--shot",
                          "held.png", "--pullout", std::to_string(k + 1)};
            setup.prepare = [&values](const std::string& dir) {
                std::ofstream csv(fs::path(dir) / "chart.csv", std::ios::binary);
                for (std::size_t i = 0; i < values.size(); ++i) {
                    char value[40];
                    std::snprintf(value, sizeof value, "%.17g", values[i]);
                    csv << "s" << i + 1 << "," << value << "\n";
                }
                return true;
            };
            const HeadlessRun run = runheadless("", setup);
            ASSERT_EQ(run.status, 0) << "slice " << k + 1 << ": " << run.errors;
            EXPECT_EQ(difference(shot(run, "held.png"), drawn), "") << "slice " << k + 1;
        }
    }
}

}  // namespace
