#include "render/detached_slice.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/render/pie_fixture.h"
#include "tests/support/chart_check.h"

namespace {

using namespace pullouttest;

// The edges a detached slice can show, each by the primitive that draws it.
enum Edge {
    leftsilhouette,  // (xc - rx, yc) down to the rim
    rimfromleft,     // rim arc starting at the leftmost point
    rimfromstart,    // rim arc starting at the slice's start
    lowerstart,      // bottom centre to the rim point at the start
    verticalstart,   // rim point to top point at the start
    lowerend,        // bottom centre to the rim point at the end
    verticalend,     // rim point to top point at the end
    toparc,          // top arc starting at the slice's start
    radiusstart,     // top centre to the top point at the start
    radiusend,       // top centre to the top point at the end
    axis,            // top centre to bottom centre
    edgecount
};

const char* const edgenames[edgecount] = {"left silhouette",
                                          "rim from the leftmost point",
                                          "rim from the start",
                                          "lower edge at the start",
                                          "vertical edge at the start",
                                          "lower edge at the end",
                                          "vertical edge at the end",
                                          "top arc",
                                          "top radius at the start",
                                          "top radius at the end",
                                          "axis edge"};

Line primitive(Edge e, double ugol, double percent, int cx, int cy, int c) {
    const double a = 2 * ugol * pi, b = 2 * (ugol + percent) * pi;
    const double XA = cx + rx * std::cos(a), YA = cy - ry * std::sin(a);
    const double XB = cx + rx * std::cos(b), YB = cy - ry * std::sin(b);
    const int ax = static_cast<int>(XA), bx = static_cast<int>(XB);
    const int atop = static_cast<int>(YA), arim = static_cast<int>(YA + h);
    const int btop = static_cast<int>(YB), brim = static_cast<int>(YB + h);
    switch (e) {
        case leftsilhouette:
            return {c, cx - rx, cy, cx - rx, cy + h};
        case rimfromleft:
            return firstchord(c, pi, cx, cy + h);
        case rimfromstart:
            return firstchord(c, a, cx, cy + h);
        case lowerstart:
            return {c, cx, cy + h, ax, arim};
        case verticalstart:
            return {c, ax, arim, ax, atop};
        case lowerend:
            return {c, cx, cy + h, bx, brim};
        case verticalend:
            return {c, bx, brim, bx, btop};
        case toparc:
            return firstchord(c, a, cx, cy);
        case radiusstart:
            return {c, cx, cy, ax, atop};
        case radiusend:
            return {c, cx, cy, bx, btop};
        default:
            return {c, cx, cy, cx, cy + h};
    }
}

struct SliceCase {
    int k;
    std::set<Edge> edges;
};

// The outline steps each built-in slice takes: slice 0 ends in the back-left quarter, 1 lies
// wholly in it, 2 reaches just past the leftmost point, 3 to 5 lie in the front-left
// quarter, 6 covers the front-most point and 7 closes the turn in the front-right quarter.
const std::set<Edge> topface = {toparc, radiusstart, radiusend};
std::set<Edge> with(std::set<Edge> more) {
    more.insert(topface.begin(), topface.end());
    return more;
}
const SliceCase builtinslices[] = {
    {0, with({lowerstart, verticalstart, lowerend, verticalend, axis})},
    {1, with({lowerend, verticalend, axis})},
    {2, with({leftsilhouette, rimfromleft, lowerend, verticalend, axis})},
    {3, with({rimfromstart, verticalstart, lowerend, verticalend, axis})},
    {4, with({rimfromstart, verticalstart, lowerend, verticalend, axis})},
    {5, with({rimfromstart, verticalstart, lowerend, verticalend, axis})},
    {6, with({rimfromstart, verticalstart, verticalend})},
    {7, with({rimfromstart, lowerstart, verticalstart, verticalend, axis})},
};

class DetachedSliceTest : public PieTest, public ::testing::WithParamInterface<SliceCase> {};

// At home and pulled well out (up and to the left of home, where the pull-out never
// goes, which is no matter to the slice).
const int centres[][2] = {{319, 239}, {250, 150}};

TEST_P(DetachedSliceTest, DrawsItsVisibleEdgesTwiceScratchThenBlack) {
    const SliceCase& c = GetParam();
    const Shares s;
    for (const auto& centre : centres) {
        SCOPED_TRACE("centre " + std::to_string(centre[0]) + ", " + std::to_string(centre[1]));
        LineRecorder lines;
        detachedslice(builtinchart(), c.k, centre[0], centre[1]);
        for (int e = 0; e < edgecount; ++e) {
            const Line want =
                primitive(Edge(e), s.start(c.k), s.percent[c.k], centre[0], centre[1], 20);
            EXPECT_EQ(lines.has(want), c.edges.count(Edge(e)) == 1) << edgenames[e];
        }
        // The black outline repeats the scratch one line for line, and nothing else is
        // drawn: no scratch pixel can survive it.
        const std::vector<Line> scratch = lines.incolor(20), black = lines.incolor(0);
        ASSERT_EQ(scratch.size(), black.size());
        EXPECT_EQ(lines.lines.size(), 2 * scratch.size());
        for (std::size_t i = 0; i < scratch.size(); ++i) {
            const Line& a = scratch[i];
            const Line& b = black[i];
            ASSERT_TRUE(a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2)
                << "line " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltinSlices, DetachedSliceTest, ::testing::ValuesIn(builtinslices),
                         [](const ::testing::TestParamInfo<SliceCase>& info) {
                             return "slice" + std::to_string(info.param.k);
                         });

// A patterned picture under the slice: colours the fills must paint over, black included,
// and neither the scratch colour nor any slice colour.
int pattern(int x, int y) {
    return (x + y) % 9 == 0 ? 0 : 40 + (x / 4 + y / 3) % 6;
}

struct FillCase {
    std::string what;
    double ugol, percent;
    int color;
};

std::vector<FillCase> fillcases() {
    const Shares s;
    std::vector<FillCase> out;
    for (int k = 0; k < n; ++k) {
        out.push_back({"slice" + std::to_string(k), s.start(k), s.percent[k], colors[k]});
    }
    // From the back-right quarter round to the front-right one, past its own start face
    // on either side of it.
    out.push_back({"startrightofend", 0.1, 0.7, 9});
    out.push_back({"startleftofend", 0.2, 0.7, 9});
    return out;
}

class SliceFillTest : public PieTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(SliceFillTest, PaintsItsOwnFacesAndNothingElse) {
    const FillCase& c = GetParam();
    for (const auto& centre : centres) {
        SCOPED_TRACE("centre " + std::to_string(centre[0]) + ", " + std::to_string(centre[1]));
        for (int y = 0; y < kit::screenheight; ++y) {
            for (int x = 0; x < kit::screenwidth; ++x) drwline(1, pattern(x, y), x, y, x, y);
        }
        detachedslice(slicechart(c.ugol, c.percent, c.color), 1, centre[0], centre[1]);
        const chart::SliceArea region(c.ugol, c.percent, centre[0], centre[1]);
        int outside = 0, unpainted = 0;
        for (int y = 20; y <= 459; ++y) {
            for (int x = 20; x <= 619; ++x) {
                const int got = kit::pixel(x, y);
                ASSERT_NE(got, 20) << x << ", " << y;
                if (!region.near(x, y, 2) && got != pattern(x, y)) ++outside;
                if (region.deep(x, y, 2) && got != c.color && got != 0) ++unpainted;
            }
        }
        EXPECT_EQ(outside, 0) << "pixels changed outside the slice";
        EXPECT_EQ(unpainted, 0) << "pixels inside the slice left unpainted";
    }
}

INSTANTIATE_TEST_SUITE_P(Slices, SliceFillTest, ::testing::ValuesIn(fillcases()),
                         [](const ::testing::TestParamInfo<FillCase>& info) {
                             return info.param.what;
                         });

// A slice from the back-right quarter round past the front shows only part of its start
// face; the lines that cut that part off end on the edges they meet.
TEST_F(PieTest, PartialStartFaceEdgesEndWhereTheyMeetTheOtherEdges) {
    {
        // Start (36 degrees) right of the end (288 degrees): the start face's lower edge
        // shows from the end's vertical edge to the start's rim point.
        const double a = 0.2 * pi, b = 1.6 * pi;
        const double XA = xc + rx * std::cos(a), XB = xc + rx * std::cos(b);
        const double YA = yc - ry * std::sin(a);
        LineRecorder lines;
        detachedslice(slicechart(0.1, 0.7, 9), 1, xc, yc);
        bool found = false;
        for (const Line& l : lines.incolor(20)) {
            if (l.x1 != static_cast<int>(XB) || l.x2 != static_cast<int>(XA) ||
                l.y2 != static_cast<int>(YA + h))
                continue;
            // On the line from the bottom centre through the start's rim point.
            const double online = (yc + h) + (YA - yc) * (XB - xc) / (XA - xc);
            EXPECT_NEAR(l.y1, online, 1.0);
            found = true;
        }
        EXPECT_TRUE(found) << "no cut lower edge at the start";
    }
    {
        // Start (72 degrees) left of the end (324 degrees): the start's vertical edge
        // shows from its top point down to the top radius at the end, extended.
        const double a = 0.4 * pi, b = 1.8 * pi;
        const double XA = xc + rx * std::cos(a), XB = xc + rx * std::cos(b);
        const double YA = yc - ry * std::sin(a), YB = yc - ry * std::sin(b);
        LineRecorder lines;
        detachedslice(slicechart(0.2, 0.7, 9), 1, xc, yc);
        bool found = false;
        for (const Line& l : lines.incolor(20)) {
            if (l.x1 != static_cast<int>(XA) || l.x2 != l.x1 || l.y2 != static_cast<int>(YA))
                continue;
            const double online = yc + (YB - yc) * (XA - xc) / (XB - xc);
            EXPECT_NEAR(l.y1, online, 1.0);
            found = true;
        }
        EXPECT_TRUE(found) << "no cut vertical edge at the start";
        // Its whole lower edge is hidden behind the slice's own wall.
        EXPECT_FALSE(lines.has(primitive(lowerstart, 0.2, 0.7, xc, yc, 20)));
    }
}

// A last slice's end may come out a hair past the full turn; its end edge stays, up to the
// bound 2.00000001 in half turns.
TEST_F(PieTest, EndEdgeOfALastSliceJustPastTheFullTurn) {
    struct {
        double ugol, percent;
        bool edge;
    } const cases[] = {
        {0.9, 0.1, true},                 // 2 up to rounding
        {0.9, 0.1000000000000001, true},  // a few ulps past 2
        {0.9, 0.100000004, true},         // 2.000000008
        {0.9, 0.100000006, false},        // 2.000000012
    };
    for (const auto& c : cases) {
        LineRecorder lines;
        detachedslice(slicechart(c.ugol, c.percent, 8), 1, xc, yc);
        EXPECT_EQ(lines.has(primitive(verticalend, c.ugol, c.percent, xc, yc, 20)), c.edge)
            << c.percent;
    }
}

}  // namespace
