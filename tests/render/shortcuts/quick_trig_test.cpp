// The arcs' quick sine and cosine: close to the library's, and chord ends equal to the
// library's for every angle and ellipse, the angles whose coordinates land on or next to
// an integer included.
#include "render/shortcuts/quick_trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "tests/support/fresh_kit.h"

namespace {

TEST(QuickTrig, WithinItsBoundOfTheLibrarysSineAndCosine) {
    double worst = 0;
    for (double t = -64; t <= 64; t += 0.000731) {
        double s, c;
        ASSERT_TRUE(pie::quicksincos(t, &s, &c));
        worst = std::max({worst, std::fabs(s - std::sin(t)), std::fabs(c - std::cos(t))});
    }
    EXPECT_LT(worst, 1e-14);  // the chord ends rely on 1e-13
    double s, c;
    EXPECT_FALSE(pie::quicksincos(64.5, &s, &c));
    EXPECT_FALSE(pie::quicksincos(std::nan(""), &s, &c));
}

void expectlibraryends(const std::vector<double>& t, int xc, int yc, int rx, int ry) {
    std::vector<pie::Point> from(t.size()), to(t.size());
    pie::chordends(t.data(), static_cast<int>(t.size()), {xc, yc, rx, ry}, from.data(), to.data());
    for (std::size_t i = 0; i < t.size(); ++i) {
        const pie::Point a = pie::toppointat(t[i], {xc, yc, rx, ry});
        const pie::Point b = pie::toppointat(t[i] + pie::chordangle, {xc, yc, rx, ry});
        ASSERT_TRUE(from[i].x == a.x && from[i].y == a.y && to[i].x == b.x && to[i].y == b.y)
            << "t " << t[i] << " centre " << xc << ", " << yc << " radii " << rx << ", " << ry;
    }
}

TEST(QuickTrig, ChordEndsAreTheLibrarysOnTheChartsArcs) {
    // Every chord start of the whole turn, as myduga steps through it, on the top ellipse,
    // the rim and a pulled-out slice's centre.
    std::vector<double> t;
    for (double a = 0; a <= 2 * pie::pi - pie::chordangle; a = a + pie::arcstep) t.push_back(a);
    for (double a = pie::pi; a <= 2 * pie::pi - pie::chordangle; a = a + pie::arcstep)
        t.push_back(a);
    expectlibraryends(t, 319, 239, 75, 30);
    expectlibraryends(t, 319, 289, 75, 30);
    expectlibraryends(t, 423, 176, 75, 30);
}

TEST(QuickTrig, ChordEndsAreTheLibrarysWhereCoordinatesLandOnIntegers) {
    // The quarter turns give exact integers (cos 0 = 1) and values a rounding away from
    // them (cos(pi / 2) is 6e-17, not 0); multiples of pi / 6 and pi / 3 give halves
    // and near-integers for even radii.
    std::vector<double> t;
    for (int k = -24; k <= 48; ++k) {
        const double a = k * (pie::pi / 12);
        t.insert(t.end(), {a, std::nextafter(a, -100.0), std::nextafter(a, 100.0)});
        t.push_back(a - pie::chordangle);  // its end lands on the multiple
    }
    for (int r : {1, 2, 30, 60, 75, 120, 1000, 32767})
        for (int base : {-1000, -1, 0, 319, 20000}) expectlibraryends(t, base, base, r, r);
}

TEST(QuickTrig, ChordEndsAreTheLibrarysForRandomEllipses) {
    std::mt19937_64 rng(15);
    std::uniform_real_distribution<> angle(-70, 70);
    std::uniform_int_distribution<> radius(0, 2000), centre(-3000, 3000);
    for (int e = 0; e < 200; ++e) {
        std::vector<double> t(500);
        for (double& a : t) a = angle(rng);
        expectlibraryends(t, centre(rng), centre(rng), radius(rng), radius(rng));
    }
}

// The chord starts of an arc from a, as myduga steps through them.
std::vector<double> arcstarts(double a, int count) {
    std::vector<double> t;
    for (int i = 0; i < count; ++i, a = a + pie::arcstep) t.push_back(a);
    return t;
}

TEST(QuickTrig, ChordEndsAreTheLibrarysAlongArcsFromAnyStart) {
    // Runs of chords are turned from their first start: arcs from random starts over
    // random ellipses, and arcs whose first start or first end lands on a multiple of
    // pi / 12 (an integer coordinate, or a rounding away from one).
    std::mt19937_64 rng(16);
    std::uniform_real_distribution<> angle(-64, 60);
    std::uniform_int_distribution<> radius(0, 2000), centre(-3000, 3000), length(1, 300);
    for (int e = 0; e < 300; ++e)
        expectlibraryends(arcstarts(angle(rng), length(rng)), centre(rng), centre(rng), radius(rng),
                          radius(rng));
    // Ellipses at the edge of those whose every pixel is at least 0, radii of either sign.
    for (auto [rx, ry] : {std::pair{75, 30}, {-75, 30}, {3, -2}, {0, 0}, {1, 1}})
        for (auto [dx, dy] : {std::pair{1, 2}, {0, 1}, {1, 1}, {0, 0}, {-1, 2}, {1, -1}})
            expectlibraryends(arcstarts(0.01, 2000), std::abs(rx) + dx, std::abs(ry) + dy, rx, ry);
    for (int k = -24; k <= 48; ++k) {
        const double a = k * (pie::pi / 12);
        for (double start : {a, std::nextafter(a, -100.0), std::nextafter(a, 100.0),
                             a - pie::chordangle, a - 7 * pie::arcstep})
            for (int r : {2, 30, 75, 1000}) expectlibraryends(arcstarts(start, 40), 319, 239, r, r);
    }
}

TEST(QuickTrig, ChordEndsAreTheLibrarysForAngleOutOfRangeInEveryPosition) {
    // Angles on and beyond the quick range's edge next to ordinary ones, at every place
    // of an odd count: chords are worked out in pairs, and one the pair's way rules out
    // must not take its partner with it.
    for (double odd : {64.0, -64.0, std::nextafter(64.0, 100.0), -100.0, 5000.0}) {
        for (std::size_t place = 0; place < 5; ++place) {
            std::vector<double> t = {0.3, 1.0, 2.5, 4.0, 6.0};
            t[place] = odd;
            expectlibraryends(t, 319, 239, 75, 30);
        }
    }
}

// A chord said to move with the centre lands, around any other centre, where the library
// puts it, its ends moved by the centres' difference, wherever they lie on the screen: on
// the chart's ellipses and small ones, along whole turns and at the angles whose
// coordinates land on or a rounding away from an integer (just below one included), for
// every centre column and row that keeps the chord's ends on the screen (a column moves
// only the x coordinates, a row only the y). On the chart's whole turn nearly every chord
// moves.
TEST(QuickTrig, ChordsThatMoveWithTheCentreLandAsTheLibrarysAroundAnyCentre) {
    std::vector<double> t;
    for (double a = 0; a <= 2 * pie::pi - pie::chordangle; a = a + pie::arcstep) t.push_back(a);
    const int turn = static_cast<int>(t.size());
    for (int k = -24; k <= 48; ++k) {
        const double a = k * (pie::pi / 12);
        for (double b : {a, std::nextafter(a, -100.0), std::nextafter(a, 100.0),
                         a - pie::chordangle, std::nextafter(a - pie::chordangle, 100.0)})
            t.push_back(b);
    }
    const int count = static_cast<int>(t.size());
    for (auto [rx, ry] : {std::pair{75, 30}, {2, 1}, {30, 30}, {1, 2}, {300, 220}}) {
        const Ellipse e{319, 239, rx, ry};
        std::vector<pie::Point> from(t.size()), to(t.size());
        std::vector<std::uint8_t> movable(t.size());
        pie::chordends(t.data(), count, e, from.data(), to.data(), movable.data());
        int moving = 0;
        for (int i = 0; i < count; ++i) {
            if (!movable[i]) continue;
            moving += i < turn;
            for (int xc = 0; xc < 640; ++xc) {
                const int a = from[i].x + xc - 319, b = to[i].x + xc - 319;
                if (a < 0 || a >= 640 || b < 0 || b >= 640) continue;
                const Ellipse moved{xc, 239, rx, ry};
                ASSERT_EQ(pie::toppointat(t[i], moved).x, a) << "t " << t[i] << " centre " << xc;
                ASSERT_EQ(pie::toppointat(t[i] + pie::chordangle, moved).x, b) << "t " << t[i];
            }
            for (int yc = 0; yc < 480; ++yc) {
                const int a = from[i].y + yc - 239, b = to[i].y + yc - 239;
                if (a < 0 || a >= 480 || b < 0 || b >= 480) continue;
                const Ellipse moved{319, yc, rx, ry};
                ASSERT_EQ(pie::toppointat(t[i], moved).y, a)
                    << "t " << t[i] << " centre row " << yc;
                ASSERT_EQ(pie::toppointat(t[i] + pie::chordangle, moved).y, b) << "t " << t[i];
            }
        }
        if (rx == 75) {
            EXPECT_GT(moving, turn * 99 / 100);
        }
    }
}

TEST(QuickTrig, OnThePlainPathsItUsesTheLibrarysEverywhere) {
    PlainPaths plain;
    expectlibraryends({0.1, 1.0, 3.0, 100.0}, 319, 239, 75, 30);
}

}  // namespace
