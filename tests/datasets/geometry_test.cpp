// The geometric check of the pictures on fixed data sets: the built-in chart, pictures the
// check must refuse, and every data set the drawing once got wrong, each drawn with its
// first picture and every pull-out and held to every check of the property test.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "furniture/font_file.h"
#include "tests/support/builtin_chart.h"
#include "tests/support/chart_check.h"
#include "tests/support/headless_run.h"

namespace {

// The built-in chart's values (builtin_chart.h, the same facts the check works from).
const std::vector<double> builtin(std::begin(chart::values), std::end(chart::values));

class FirstPicture : public chart::Visitor {
  public:
    void firstpicture(const std::uint8_t* screen) override {
        picture.assign(screen, screen + chart::screenbytes);
    }
    chart::Screen picture;
};

std::string faultsof(const std::vector<double>& values) {
    Font font;
    if (!readfontfile(fontfilepath(), &font)) return "no font";
    chart::PropertyCheck check(values);
    if (!chart::drawchart(values, check, &font)) return "refused";
    std::string all;
    for (const std::string& f : check.faults) all += "\n  " + f;
    return all;
}

TEST(Geometry, BuiltInChartPassesEveryCheck) {
    EXPECT_EQ(faultsof(builtin), "");
}

TEST(Geometry, ClassifierGivesEverySliceOfTheBuiltInChartItsPixels) {
    FirstPicture first;
    ASSERT_TRUE(chart::drawchart(builtin, first));
    const chart::PieCheck check = chart::checkpie(first.picture.data(), chart::sharesof(builtin));
    EXPECT_TRUE(check.ok()) << check.describe();
    // Every slice owns pixels the check looks at: the smallest, 15 degrees, too.
    for (std::size_t i = 0; i < builtin.size(); ++i) EXPECT_GT(check.perslice[i], 40) << i;
    // The front wall of slice 6 (from 262.5 to 330 degrees) straight below the front.
    const chart::Owner wall = chart::classify(330, 290, chart::boundsof(chart::sharesof(builtin)));
    EXPECT_EQ(wall.face, chart::Face::wall);
    EXPECT_EQ(wall.slice, 6);
}

TEST(Geometry, CheckFailsOnAPictureWithOneSliceRecoloured) {
    FirstPicture first;
    ASSERT_TRUE(chart::drawchart(builtin, first));
    for (int slice = 0; slice < 8; ++slice) {
        chart::Screen picture = first.picture;
        for (std::uint8_t& p : picture)
            if (p == slice + 1) p = 13;
        const chart::PieCheck check = chart::checkpie(picture.data(), chart::sharesof(builtin));
        EXPECT_FALSE(check.ok()) << slice;
        EXPECT_EQ(check.wrong.front().slice, slice);
    }
    // A single wrong pixel deep in slice 0's top face is enough.
    chart::Screen picture = first.picture;
    picture[225 * 640 + 330] = 5;
    EXPECT_EQ(chart::checkpie(picture.data(), chart::sharesof(builtin)).wrongcount, 1);
}

// Data sets the drawing got wrong, by kind, each with what went wrong. Every one must now
// pass every check.
struct Case {
    const char* kind;
    std::vector<double> values;
};

const Case cases[] = {
    // A first slice from 0 to beyond about 300 degrees: its wall fill started inside the
    // start face's rectangle, already in its colour, and stopped at once.
    {"first slice beyond 300 degrees", {85, 15}},
    {"first slice beyond 300 degrees", {88, 12}},
    {"first slice beyond 300 degrees", {90, 10}},
    {"first slice beyond 300 degrees", {95, 5}},
    {"first slice beyond 300 degrees", {0.206, 0.021}},
    {"first slice below 300 degrees", {80, 20}},
    {"first slice below 300 degrees", {76, 24}},
    // One slice: the same wall, and the pulled-out slice's top-face seed at the centre,
    // on its own outline.
    {"one slice", {14}},
    {"one slice", {1}},
    // Slices with share 0 painted over their neighbours' walls and top faces.
    {"zero slices", {73, 0, 0, 8}},
    {"zero slices", {61, 45, 0, 3, 0, 84, 0, 18, 25, 28, 0}},
    {"zero slices", {0, 91, 60, 99, 0, 26, 11, 3, 10, 58, 50}},
    {"zero slices", {0, 0, 92, 94, 0, 0, 0, 0, 68, 5}},
    {"zero slices", {48, 22, 0, 67, 0, 0, 97}},
    {"zero slices", {42, 0, 14, 34, 27, 0, 91, 23, 0, 80, 31}},
    // A slice of about 1 degree: its top face's fill seed lay outside it.
    {"one-degree slice", {40, 40, 55, 48, 57, 1, 63, 58}},
    // Slices under 1 degree beside larger ones: their wall seeds lay in the neighbour's
    // piece, and their pulled-out arcs drew nothing.
    {"slices under 1 degree", {40, 0.1, 11, 65, 32, 1}},
    {"slices under 1 degree", {77, 82, 9, 0.125, 60}},
    {"slices under 1 degree", {12, 34, 22, 29, 100, 82, 0.408, 25, 52}},
    {"slices under 1 degree", {47, 15, 60, 40, 0.06, 34, 89, 0.021, 68, 89, 4}},
    {"slices under 1 degree", {98, 18, 32, 0.178, 0.127, 73, 0.02, 50, 68}},
    // A wall missing: a trailing zero, a 4 % slice.
    {"one wall missing", {1, 30, 5, 39, 81, 82, 98, 0}},
    {"one wall missing", {59, 41, 32, 31, 4, 91, 8, 0, 87, 11}},
    // Found by the property test. The gap of a pulled-out slice in the back-right
    // quarter: the cut face behind it was painted over the slices before it.
    {"cut face over the slices before the gap", {10, 10, 10, 300}},
    // The gap on the front-right quarter with slices before it there.
    {"cut face over the slices before the gap", {200, 20, 20, 20, 20}},
    // A slice from exactly 270 degrees: the edge-on cut face kept its scratch edges.
    {"edge-on cut face", {16, 16, 16, 16}},
    {"edge-on cut face", {1, 1, 1, 1, 1, 1, 1, 1}},
    // Boundaries on exactly 90, 180 and 270 degrees.
    {"quarter boundaries", {16, 16, 32}},
    {"quarter boundaries", {32, 16, 16}},
    // A piece of rim under 5 degrees after the gap.
    {"short rim after the gap", {50, 49.5, 0.5}},
    // Found by the fuzzer: a last slice starting within a pixel of the full turn. Its
    // wall seed, one pixel right of its start, lay right of the pie, and the fill ran over
    // the whole view while a slice before it was pulled out.
    {"wall seed beyond the right silhouette", {594.25, 2024, 1048560, 4.0625, 524280, 0.00390625}},
    // Found by the fuzzer: a detached slice of 7 degrees whose two top radii touch, parting
    // its top face; the part by the rim got no seed.
    {"top face parted by its radii",
     {32864, 1016.03125, 1.0029296875, 2040.375, 1017.03125, 7.968505859375, 7.968505859375,
      16384}},
};

TEST(Geometry, EveryCaseOnceDrawnWrongNowPasses) {
    for (const Case& c : cases)
        EXPECT_EQ(faultsof(c.values), "") << c.kind << ": " << chart::valuestext(c.values);
}

}  // namespace
