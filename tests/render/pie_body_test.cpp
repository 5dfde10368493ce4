#include "render/pie_body.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "render/geometry.h"
#include "render_fixture.h"
#include "tests/support/builtin_chart.h"

namespace {

// The start-up's chart with the built-in shares.
using chart::h;
using chart::rx;
using chart::ry;
using chart::xc;
using chart::yc;
constexpr int background = 50;  // not the line colour 0, so outlines show against it

class PieBodyTest : public rendertest::RenderTest {
  protected:
    void SetUp() override { fresh(background); }

    void draw(int k) { diagrammawithoutpart1(chart, k); }

    // Turn positions where slice i starts and ends.
    double start(int i) const {
        double s = 0;
        for (int j = 0; j < i; ++j) s += chart.share[j];
        return s;
    }
    double end(int i) const { return start(i) + chart.share[i]; }

    // The nearest pixel to the point at turn position p, f of the way out from the
    // centre, dy pixels lower.
    static int probe(double p, double f, int dy) {
        const double t = 2 * pie::pi * p;
        return kit::pixel(static_cast<int>(std::lround(xc + f * rx * std::cos(t))),
                          static_cast<int>(std::lround(yc - f * ry * std::sin(t) + dy)));
    }

    // Pixels in the view outside the pie's bounding box that no longer show background.
    static int outsidethepie() {
        int changed = 0;
        for (int y = 20; y <= 459; ++y)
            for (int x = 20; x <= 619; ++x)
                if ((x < xc - rx || x > xc + rx || y < yc - ry || y > yc + ry + h) &&
                    kit::pixel(x, y) != background)
                    ++changed;
        return changed;
    }

    const Chart chart = chart::builtinchart();
};

TEST_F(PieBodyTest, NoSlicesDrawNothingAtAll) {
    const auto before = screencopy();
    draw(0);
    EXPECT_TRUE(screencopy() == before);
    EXPECT_TRUE(lines().empty());
}

TEST_F(PieBodyTest, EveryLeadingPartLeavesNoScratchColourAndStaysInItsBox) {
    for (int k = 1; k <= 8; ++k) {
        fresh(background);
        draw(k);
        EXPECT_EQ(countof(20), 0) << "k = " << k;
        EXPECT_EQ(countof(21), 0) << "k = " << k;
        EXPECT_EQ(outsidethepie(), 0) << "k = " << k;
        for (int i = 0; i < k; ++i)
            EXPECT_EQ(probe((start(i) + end(i)) / 2, 0.5, 0), chart.color[i])
                << "top face of slice " << i << ", k = " << k;
    }
}

// The end face turns towards the viewer while the drawn part ends strictly between the
// back (2s = 0.5) and the front (2s = 1.5): k = 1 to 6. It is the only step that draws
// the axis edge, and it fills from just left of the axis at half height.
TEST_F(PieBodyTest, TheEndFaceIsDrawnExactlyForOneToSixSlices) {
    for (int k = 1; k <= 8; ++k) {
        fresh(background);
        draw(k);
        const bool face = k <= 6;
        EXPECT_EQ(countlines(20, xc, yc, xc, yc + h), face ? 1 : 0) << "k = " << k;
        EXPECT_EQ(countlines(0, xc, yc, xc, yc + h), face ? 1 : 0) << "k = " << k;
        if (face) {
            EXPECT_EQ(kit::pixel(xc - 1, yc + h / 2), chart.color[k - 1]) << "k = " << k;
        } else {
            // Slice 6's wall lies over the axis at (319, 280): no black axis edge there.
            EXPECT_EQ(kit::pixel(xc, 280), chart.color[6]) << "k = " << k;
        }
    }
}

TEST_F(PieBodyTest, TheLeftSilhouetteIsDrawnOnceTheLeftmostPointIsReached) {
    for (int k = 1; k <= 8; ++k) {
        fresh(background);
        draw(k);
        const int expected = k >= 3 ? 1 : 0;  // 2s = 1.0417 from k = 3 on
        EXPECT_EQ(countlines(20, xc - rx, yc, xc - rx, yc + h), expected) << "k = " << k;
        EXPECT_EQ(countlines(0, xc - rx, yc, xc - rx, yc + h), expected) << "k = " << k;
        EXPECT_EQ(kit::pixel(244, 264), k >= 3 ? 0 : background) << "k = " << k;
    }
}

// Without slice 7 (330 to 360 degrees) the start face of slice 0 shows through the gap,
// right of the axis and above the radius at 330 degrees; with it, that is slice 7's top.
TEST_F(PieBodyTest, TheStartFaceShowsThroughTheGapOfTheMissingLastSlice) {
    draw(7);
    EXPECT_EQ(kit::pixel(380, 245), chart.color[0]);
    EXPECT_EQ(kit::pixel(390, 280), chart.color[0]);
    fresh(background);
    draw(8);
    EXPECT_EQ(kit::pixel(380, 245), chart.color[7]);
    EXPECT_EQ(kit::pixel(390, 280), chart.color[7]);
    int startface = 0;  // colour 1 is also slice 0's, which lies wholly above the centre row
    for (int y = yc + 1; y < yc + h; ++y)
        for (int x = xc + 1; x < xc + rx; ++x) startface += kit::pixel(x, y) == chart.color[0];
    EXPECT_EQ(startface, 0);
}

TEST_F(PieBodyTest, TheWholePieShowsEverySliceWhereTheGeometrySays) {
    draw(8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(probe((start(i) + end(i)) / 2, 0.5, 0), chart.color[i]) << "top of " << i;
    for (int i = 3; i < 8; ++i)  // the slices ending in the front half, at mid height
        EXPECT_EQ(probe((start(i) + end(i)) / 2, 1.0, h / 2), chart.color[i]) << "wall of " << i;
    // Slice 2 ends 7.5 degrees past the leftmost point: its sliver of wall belongs to
    // slice 3, whose wall starts right of the left silhouette.
    EXPECT_EQ(kit::pixel(245, 270), chart.color[3]);
    // The outlines at the lowest point of the front, with the wall between. Every chord
    // end of slice 6's top arc lies just short of 270 degrees, less than 30 below the
    // centre, so the top arc's lowest row is 268. The rim arcs start at 180 degrees and
    // one chord starts at 270 after 500 steps, so the rim reaches row 239 + 30 + 50.
    EXPECT_EQ(kit::pixel(319, 268), 0);
    EXPECT_EQ(kit::pixel(319, 269), chart.color[6]);
    EXPECT_EQ(kit::pixel(319, 319), 0);
    EXPECT_EQ(kit::pixel(319, 320), background);
    EXPECT_EQ(kit::pixel(319, 300), chart.color[6]);
    EXPECT_EQ(kit::pixel(319, 209), 0);  // the back of the top face
    EXPECT_EQ(kit::pixel(319, 208), background);
    EXPECT_EQ(countof(20) + countof(21), 0);
}

// Slice 2 ends at 1.0417 half-turns: its top point is (244.6, 242.9) and its rim point
// 50 lower, in the left silhouette's column. Below 1.045 it gets no wall in the first
// pass; above 1 it gets its vertical edge in the second.
TEST_F(PieBodyTest, SliceTwoGetsItsVerticalEdgeOnlyInTheSecondPass) {
    draw(8);
    EXPECT_EQ(countlines(0, 244, 242, 244, 292), 1);
    EXPECT_EQ(countlines(20, 244, 242, 244, 292), 0);
    EXPECT_EQ(countlines(20, 265, 260, 265, 310), 1);  // slice 3's, at 1.25 half-turns
    for (int i = 0; i < 2; ++i) {                      // slices 0 and 1 lie at the back
        const pie::Point top = pie::toppoint(chart, end(i));
        EXPECT_EQ(countlines(0, top.x, top.y, top.x, top.y + h), 0) << "slice " << i;
    }
}

// Thresholds taken at their exact values, on a wide pie (rx = 200) so that a vertical
// edge at 1.045 half-turns lies well right of the left silhouette. The vertical edge at
// exactly 1 half-turn is the left silhouette itself, which steps 4 and 8 draw once each.
TEST_F(PieBodyTest, ThresholdsAtTheirExactValues) {
    struct Case {
        const char* what;
        double first;  // slice 0's share; slice 1 has the rest
        int k;
        int endfaces;         // axis edges in 20
        int edges20, edges0;  // lines down slice 0's end in 20 and in the line colour
    };
    const Case cases[] = {
        {"2s = 0.5", 0.25, 1, 0, 0, 0},
        {"2s = 1.5", 0.75, 1, 0, 1, 1},
        {"E = 1.045", 0.5225, 2, 0, 0, 1},
        {"E = 1.046", 0.523, 2, 0, 1, 1},
        {"E = 1", 0.5, 2, 0, 1, 1},
        {"2s = 1.4", 0.7, 1, 1, 2, 2},  // the end face's edge lies on slice 0's end too
    };
    constexpr int wide = 200;
    for (const Case& c : cases) {
        fresh(background);
        Chart wider = chart::withshares({c.first, 1 - c.first});
        wider.rx = wide;
        diagrammawithoutpart1(wider, c.k);
        const pie::Point top = pie::toppoint(wider, c.first);
        const pie::Point rim = pie::rimpoint(wider, c.first);
        EXPECT_EQ(countlines(20, xc, yc, xc, yc + h), c.endfaces) << c.what;
        EXPECT_EQ(countlines(20, top.x, top.y, rim.x, rim.y), c.edges20) << c.what;
        EXPECT_EQ(countlines(0, top.x, top.y, rim.x, rim.y), c.edges0) << c.what;
        EXPECT_EQ(countof(20) + countof(21), 0) << c.what;
    }
}

// Slice ends between 1.045 and about 1.052 half-turns on rx = 75 put the vertical edge in
// the left silhouette's column and the wall's seed one pixel outside the pie; such a
// slice's sliver joins the next wall piece and nothing paints the view beyond the pie.
TEST_F(PieBodyTest, AnEndJustPastTheLeftmostPointStaysInsideThePie) {
    struct Case {
        const char* what;
        Chart shares;
    };
    const Case cases[] = {
        {"end at 1.05 half-turns", chart::withshares({0.525, 0.475})},
        {"end at 1.0515 half-turns", chart::withshares({0.3, 0.22575, 0.47425})},
    };
    for (const Case& c : cases) {
        for (int k = 1; k <= c.shares.n; ++k) {
            fresh(background);
            diagrammawithoutpart1(c.shares, k);
            EXPECT_EQ(outsidethepie(), 0) << c.what << ", k = " << k;
            EXPECT_EQ(countof(20) + countof(21), 0) << c.what << ", k = " << k;
        }
        // The last slice's wall reaches from the left silhouette, over the sliver.
        EXPECT_EQ(kit::pixel(245, 270), chart.color[c.shares.n - 1]) << c.what;
    }
}

// The pie drawn with the shortcuts against the pie drawn on the plain paths (arcs chord by
// chord, fills searched), for every k, on the start-up's view and on views that cut the
// pie.
TEST_F(PieBodyTest, TheShortcutsDrawThePieExactlyAsThePlainPaths) {
    const kit::View views[] = {{20, 20, 619, 459}, {20, 20, 300, 250}, {260, 230, 619, 459}};
    auto picture = [&](bool keep, int k, const kit::View& v) {
        PlainPaths plain(!keep);
        fresh(background);  // a reset kit has nothing kept
        setview(v.x1, v.y1, v.x2, v.y2);
        draw(k);
        draw(k);  // again, now from what was kept
        return screencopy();
    };
    for (const kit::View& v : views)
        for (int k = 0; k <= 8; ++k)
            EXPECT_TRUE(picture(true, k, v) == picture(false, k, v))
                << "k = " << k << ", view " << v.x1 << ", " << v.y1;
}

}  // namespace
