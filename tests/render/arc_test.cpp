#include "render/arc.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

#include "render/geometry.h"
#include "render_fixture.h"

namespace {

class ArcTest : public rendertest::RenderTest {};

TEST_F(ArcTest, ChordCountsFollowTheSpan) {
    struct Case {
        double n1, n2;
        int chords;
    };
    const Case cases[] = {
        {0.0, 2.0, 1973},           // a full turn
        {1.0, 2.0, 973},            // the front half
        {0.0, 1.0 / 36, 1},         // exactly 5 degrees
        {0.0, 1.0 / 36 - 1e-9, 0},  // just below 5 degrees
        {1.0, 1.0, 0},              // nothing between start and end
        {1.5, 1.0, 0},              // a start beyond the end
    };
    // Drawn the first time, again from what was kept, and on the plain path.
    for (const Case& c : cases) {
        for (const char* way : {"worked out", "kept", "plain"}) {
            PlainPaths plain(way[0] == 'p');
            lines().clear();
            myduga(c.n1, c.n2, {319, 239, 75, 30}, 7);
            EXPECT_EQ(static_cast<int>(lines().size()), c.chords)
                << c.n1 << " to " << c.n2 << ", " << way;
        }
        EXPECT_EQ(pie::arcdraws(c.n1, c.n2), c.chords > 0) << c.n1 << " to " << c.n2;
    }
}

// The line hook sees a kept arc's chords as the plain path draws them, one line each in
// drawing order, whether the arc is worked out, drawn from what was kept, or drawn after a
// longer arc from the same start.
TEST_F(ArcTest, TheLineHookSeesTheChordsOfKeptArcs) {
    auto record = [&](double to, bool plain) {
        PlainPaths paths(plain);
        lines().clear();
        myduga(1.0, to, {319, 289, 75, 30}, 7);
        return lines();
    };
    const std::vector<rendertest::Line> half = record(2.0, true), less = record(1.7, true);
    ASSERT_EQ(half.size(), 973u);
    auto same = [](const std::vector<rendertest::Line>& a, const std::vector<rendertest::Line>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const rendertest::Line& x, const rendertest::Line& y) {
                              return x.color == y.color && x.x1 == y.x1 && x.y1 == y.y1 &&
                                     x.x2 == y.x2 && x.y2 == y.y2;
                          });
    };
    EXPECT_TRUE(same(record(2.0, false), half)) << "worked out";
    EXPECT_TRUE(same(record(2.0, false), half)) << "kept";
    EXPECT_TRUE(same(record(1.7, false), less)) << "after the longer one";
}

TEST_F(ArcTest, OneChordOfFiveDegreesJoinsTheEnds) {
    myduga(0.0, 1.0 / 36, {319, 239, 75, 30}, 7);
    ASSERT_EQ(lines().size(), 1u);
    // cos 5 deg = 0.99619, sin 5 deg = 0.08716: (319 + 74.71, 239 - 2.61).
    EXPECT_EQ(countlines(7, 394, 239, 393, 236), 1);
}

// On a radius of 10,000 pixels a chord end's angle reads to 1e-4 rad, far below the step
// of pi / 1000 between chords.
TEST_F(ArcTest, TheFirstChordStartsAtTheStartAndTheLastEndsAtOrJustBeforeTheEnd) {
    constexpr int r = 10000;
    const std::tuple<double, double> arcs[] = {{0.0, 2.0}, {1.0, 2.0},     {0.0, 1.0 / 36},
                                               {0.3, 0.9}, {0.123, 1.777}, {1.0, 1.0417}};
    for (auto [n1, n2] : arcs) {
        lines().clear();
        myduga(n1, n2, {0, 0, r, r}, 7);
        ASSERT_FALSE(lines().empty());
        auto angle = [&](int x, int y, double near) {
            double a = std::atan2(-static_cast<double>(y), static_cast<double>(x));
            while (a < near - pie::pi) a += 2 * pie::pi;
            while (a > near + pie::pi) a -= 2 * pie::pi;
            return a;
        };
        const double start = n1 * pie::pi, end = n2 * pie::pi;
        const rendertest::Line first = lines().front(), last = lines().back();
        EXPECT_NEAR(angle(first.x1, first.y1, start), start, 2e-4) << n1 << " to " << n2;
        const double lastend = angle(last.x2, last.y2, end);
        EXPECT_LE(lastend, end + 2e-4) << n1 << " to " << n2;
        EXPECT_GT(lastend, end - pie::pi / 1000 - 2e-4) << n1 << " to " << n2;
    }
}

TEST_F(ArcTest, TheFullTurnStopsAbout0Point0007RadShort) {
    constexpr int r = 100000;
    myduga(0.0, 2.0, {0, 0, r, r}, 7);
    const rendertest::Line last = lines().back();
    const double shortfall = -std::atan2(-static_cast<double>(last.y2), last.x2);
    EXPECT_NEAR(shortfall, 0.0007, 0.0001);
}

// Kept arcs against the chords themselves: whole screens compared after each drawing,
// over a screen that already shows colours, with the arc drawn first (worked out), again
// (kept), in other colours, and under viewports that cut it or leave it whole.
TEST_F(ArcTest, KeptArcsSetExactlyThePixelsOfTheirChords) {
    struct Arc {
        double n1, n2;
        int rx, ry, xc, yc;
    };
    const Arc arcs[] = {
        {0.0, 2.0, 75, 30, 319, 239},
        {1.0, 2.0, 75, 30, 319, 289},
        {0.625, 0.8333, 75, 30, 319, 239},
        {1.0, 1.0417, 75, 30, 319, 289},
        {0.0, 1.0 / 36, 75, 30, 319, 239},
        {0.2, 1.9, 300, 220, 319, 239},
        {0.0, 2.0, 75, 30, 30, 30},
        {0.5, 1.7, 3, 1, 100, 100},
        {0.0, 2.0, 0, 0, 200, 200},
        {1.2, 1.8, 75, 30, 500, 445},
        // Reaching the screen's first and last columns.
        {0.0, 2.0, 75, 30, 564, 239},
        {0.0, 2.0, 75, 30, 75, 239},
    };
    const kit::View views[] = {{20, 20, 619, 459}, {0, 0, 639, 479}, {250, 200, 330, 260}};
    auto draw = [](const Arc& a, int color) {
        myduga(a.n1, a.n2, {a.xc, a.yc, a.rx, a.ry}, color);
    };
    auto picture = [&](const Arc& a, bool keep) {
        PlainPaths plain(!keep);
        kit::reset();
        res640();
        for (int i = 0; i < 640; i += 8) drwline(1, 3 + i % 5, i, 0, 639 - i, 479);
        for (const kit::View& v : views) {
            setview(v.x1, v.y1, v.x2, v.y2);
            draw(a, 9);
            draw(a, 14);
        }
        setview(20, 20, 619, 459);
        draw(a, 9);
        return screencopy();
    };
    for (const Arc& a : arcs) {
        const auto expected = picture(a, false);
        EXPECT_TRUE(picture(a, true) == expected) << a.n1 << " to " << a.n2 << " r " << a.rx;
        EXPECT_TRUE(picture(a, true) == expected) << "kept: " << a.n1 << " to " << a.n2;
    }
}

// Kept arcs mark each short chord from a pattern of offsets traced once per shape: arcs
// on ellipses of many sizes bring chords of every shape up to and just beyond the
// longest a pattern holds, in all eight directions.
TEST_F(ArcTest, KeptArcsOfRandomEllipsesSetThePixelsOfTheirChords) {
    std::mt19937 rng(15);
    std::uniform_int_distribution<> radius(0, 110), angle(0, 400);
    auto picture = [](double n1, double n2, int rx, int ry, bool keep) {
        PlainPaths plain(!keep);
        kit::reset();
        res640();
        myduga(n1, n2, {319, 239, rx, ry}, 9);
        return screencopy();
    };
    for (int i = 0; i < 60; ++i) {
        const double n1 = angle(rng) / 200.0, n2 = n1 + angle(rng) / 200.0;
        const int rx = radius(rng), ry = radius(rng);
        EXPECT_TRUE(picture(n1, n2, rx, ry, true) == picture(n1, n2, rx, ry, false))
            << n1 << " to " << n2 << " radii " << rx << ", " << ry;
    }
}

// Arcs that start alike share the kept starts and chords of the longest so far, and an
// arc draws the pixels of a shorter kept one and then its further chords: each end,
// after longer and shorter ones, still draws exactly its own chords, up to and beyond
// the most chords kept (an arc of more than 2,048 is drawn chord by chord), and every
// third under a viewport that cuts the rim.
TEST_F(ArcTest, ArcsThatStartAlikeDrawTheirOwnChordsWhateverCameBefore) {
    const double ends[] = {1.5, 1.2, 2.0, 1.2,   1.0 + 1.0 / 36, 1.0 + 1.0 / 36 - 1e-12,
                           3.0, 3.1, 2.9, 1.001, 3.075,          3.076};
    auto picture = [&](std::size_t upto, bool keep) {
        PlainPaths plain(!keep);
        kit::reset();
        res640();
        for (std::size_t i = 0; i <= upto; ++i) {
            setview(0, 0, 639, 479);
            drwfillbox(1, 0, 0, 0, 639, 479);
            if (i % 3 == 2) setview(250, 200, 330, 300);
            myduga(1.0, ends[i], {319, 289, 75, 30}, 9);
        }
        return screencopy();
    };
    for (std::size_t i = 0; i < std::size(ends); ++i)
        EXPECT_TRUE(picture(i, true) == picture(i, false)) << "to " << ends[i] << " after others";
}

// More arcs than are kept at once: the least recent make room, and every arc still draws
// its own pixels.
TEST_F(ArcTest, ArcsStayExactWhenMoreArcsComeThanAreKept) {
    auto picture = [](bool keep) {
        PlainPaths plain(!keep);
        kit::reset();
        res640();
        setview(20, 20, 619, 459);
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 150; ++i) {
                const int xc = 100 + 3 * i, yc = 100 + i % 7 * 40;
                const double n1 = 0.01 * (i % 13), n2 = 2.0 - 0.02 * (i % 11);
                myduga(n1, n2, {xc, yc, 40 + i % 9, 20 + i % 5}, i % 200);
            }
        }
        return screencopy();
    };
    EXPECT_TRUE(picture(true) == picture(false));
}

}  // namespace

// An arc drawn around one centre and then around others, as a pulled-out slice's are
// frame after frame, sets exactly its chords' pixels around each: kept arcs moved, and
// worked out afresh where the moved one would reach beyond the viewport, next to its edges
// and the screen's.
TEST_F(ArcTest, ArcsAroundOtherCentresSetThePixelsOfTheirChords) {
    struct Arc {
        double n1, n2;
        int rx, ry;
    };
    const Arc arcs[] = {{0.0, 0.625, 75, 30}, {1.0, 1.8333, 75, 30}, {0.6, 2.0, 75, 30},
                        {0.0, 2.0, 75, 30},   {0.5, 1.7, 3, 1},      {0.2, 1.9, 200, 150}};
    const pie::Point centres[] = {{319, 239}, {359, 223}, {400, 207}, {95, 50},  {94, 50},
                                  {544, 429}, {545, 430}, {319, 239}, {600, 40}, {20, 300}};
    auto picture = [&](const Arc& a, bool keep) {
        PlainPaths plain(!keep);
        kit::reset();
        res640();
        setview(20, 20, 619, 459);
        std::vector<std::uint8_t> screens;
        for (const pie::Point c : centres) {
            drwfillbox(1, 0, 0, 0, 639, 479);
            myduga(a.n1, a.n2, {c.x, c.y, a.rx, a.ry}, 9);
            const std::vector<std::uint8_t> s = screencopy();
            screens.insert(screens.end(), s.begin(), s.end());
        }
        return screens;
    };
    for (const Arc& a : arcs)
        EXPECT_TRUE(picture(a, true) == picture(a, false))
            << a.n1 << " to " << a.n2 << " r " << a.rx;
}
