#include "render/sector.h"

#include <cmath>

#include "render/geometry.h"
#include "render_fixture.h"
#include "tests/support/builtin_chart.h"

namespace {

using chart::rx;
using chart::ry;
using chart::xc;
using chart::yc;

// Whether pixel (x, y) lies in the sector from a1 to a2 (radians) with room to spare: at
// most 85% of the way out, and more than two pixels from either radius.
bool wellinside(int x, int y, double a1, double a2) {
    const double u = (x - xc) / static_cast<double>(rx), v = (yc - y) / static_cast<double>(ry);
    if (u * u + v * v > 0.85 * 0.85) return false;
    double a = std::atan2(v, u);
    if (a < 0) a += 2 * pie::pi;
    if (a < a1 || a > a2) return false;
    auto awayfrom = [&](double t) {  // distance from the radius at angle t, in pixels
        const double ex = rx * std::cos(t), ey = -ry * std::sin(t);
        return std::abs(ex * (y - yc) - ey * (x - xc)) / std::hypot(ex, ey);
    };
    return awayfrom(a1) > 2 && awayfrom(a2) > 2;
}

// Every pixel well inside the sector shows color.
int wrongpixelsinside(double n1, double n2, int color) {
    int wrong = 0;
    for (int y = yc - ry; y <= yc + ry; ++y)
        for (int x = xc - rx; x <= xc + rx; ++x)
            if (wellinside(x, y, n1 * pie::pi, n2 * pie::pi) && kit::pixel(x, y) != color) ++wrong;
    return wrong;
}

class SectorTest : public rendertest::RenderTest {};

TEST_F(SectorTest, FillsWithItsColourAndOutlinesInTheLineColour) {
    myfillsector(0.0, 0.625, {xc, yc, rx, ry}, 5, 0);
    EXPECT_EQ(wrongpixelsinside(0.0, 0.625, 5), 0);
    EXPECT_EQ(kit::pixel(340, 226), 5);  // half way out along 56 degrees, the middle angle
    EXPECT_EQ(kit::pixel(330, 239), 0);  // the start radius runs along the centre row
    EXPECT_EQ(kit::pixel(250, 200), 0);  // outside: nothing else changed
    EXPECT_EQ(countof(20) + countof(21), 0);
}

// A single fill in the slice colour would stop at pixels already in that colour and
// leave the rest of the sector as it was.
TEST_F(SectorTest, AnAreaThatAlreadyShowsTheColourEndsUniform) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;  // the part painted in the sector's colour beforehand
    };
    const Case cases[] = {
        {"wholly", 20, 20, 619, 459},
        {"a column across the middle", 300, 150, 302, 300},
        {"a row across it", 20, 225, 619, 226},
        {"a corner block", 320, 200, 360, 238},
    };
    for (const Case& c : cases) {
        fresh(50);
        drwfillbox(1, 5, c.x1, c.y1, c.x2, c.y2);
        drwline(1, 9, 290, 200, 340, 236);  // another colour, which the fills paint over
        myfillsector(0.0, 0.625, {xc, yc, rx, ry}, 5, 0);
        EXPECT_EQ(wrongpixelsinside(0.0, 0.625, 5), 0) << c.what;
        EXPECT_EQ(countof(20) + countof(21), 0) << c.what;
    }
}

TEST_F(SectorTest, DrawingAgainWithTheSameArgumentsChangesNothing) {
    const double sectors[][2] = {{0.0, 0.625}, {1.0417, 1.25}, {1.8333, 2.0}, {0.0, 2.0}};
    for (const auto& s : sectors) {
        fresh(50);
        myfillsector(s[0], s[1], {xc, yc, rx, ry}, 6, 0);
        const auto once = screencopy();
        myfillsector(s[0], s[1], {xc, yc, rx, ry}, 6, 0);
        EXPECT_TRUE(screencopy() == once) << s[0] << " to " << s[1];
    }
}

// The pie body outlines every top face in 20 first and then in its line colour.
TEST_F(SectorTest, AnOutlineOfTwentyIsCoveredByTheNextLineColour) {
    myfillsector(1.0417, 1.25, {xc, yc, rx, ry}, 4, 20);
    EXPECT_GT(countof(20), 0);
    myfillsector(1.0417, 1.25, {xc, yc, rx, ry}, 4, 0);
    EXPECT_EQ(countof(20) + countof(21), 0);
    EXPECT_EQ(wrongpixelsinside(1.0417, 1.25, 4), 0);
}

// Below 5 degrees the arc draws nothing; the chord between the radii's ends closes the
// outline, so the fills stay inside the sector's corner of the view.
TEST_F(SectorTest, ASectorNarrowerThanFiveDegreesStaysInside) {
    // On a large ellipse the radii of a 4.5 degree sector lie pixels apart at the seed.
    struct Case {
        double n1, n2;
        int rx, ry;
    };
    const Case cases[] = {{0.45, 0.475, 200, 150},
                          {1.3, 1.325, 250, 200},
                          {0.3, 0.3 + 1.0 / 36, 75, 30},
                          {0.7, 0.7, 75, 30},
                          {1.96, 2.0, 75, 30}};
    for (const Case& c : cases) {
        fresh(50);
        myfillsector(c.n1, c.n2, {xc, yc, c.rx, c.ry}, 6, 0);
        int outside = 0;
        for (int y = 20; y <= 459; ++y)
            for (int x = 20; x <= 619; ++x)
                if ((x < xc - c.rx || x > xc + c.rx || y < yc - c.ry || y > yc + c.ry) &&
                    kit::pixel(x, y) != 50)
                    ++outside;
        EXPECT_EQ(outside, 0) << c.n1 << " to " << c.n2;
        EXPECT_EQ(countof(20) + countof(21), 0) << c.n1 << " to " << c.n2;
        EXPECT_LT(countof(6), 2000) << c.n1 << " to " << c.n2;
    }
}

}  // namespace
