// The keys on charts with slices under 1 degree, which no pointer can rest on: through the
// runner they are named and pulled out all the same; and in-process over generated data
// sets, where the keys put the pointer and in what order they go round.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/keyboard.h"
#include "app/layout.h"
#include "tests/support/chart_check.h"
#include "tests/support/headless_run.h"
#include "tests/support/process.h"

namespace {

namespace fs = std::filesystem;

constexpr int inside = 0;  // the inner area's colour, the pie's outlines' too

// The pie's box, where pointonslice looks (app/keyboard.h).
bool inpiebox(int x, int y) {
    return x >= chart::xc - chart::rx - 1 && x <= chart::xc + chart::rx + 1 &&
           y >= chart::yc - chart::ry - 1 && y <= chart::yc + chart::ry + chart::h + 1;
}

long piepixels(const IndexedImage& s, int colour) {
    long count = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) count += inpiebox(x, y) && s.at(x, y) == colour;
    return count;
}

// The bar's rows above the name, all in this colour.
bool barof(const IndexedImage& s, int colour) {
    for (int y = 439; y < 444; ++y)
        for (int x = 20; x <= 619; ++x)
            if (s.at(x, y) != colour) return false;
    return true;
}

// The inner area of the pull-out frames of slice k, as the in-process driver draws them.
struct Frames : chart::Visitor {
    int k;
    std::vector<chart::Screen> frames;
    explicit Frames(int slice) : k(slice) {}
    void frame(int slice, int, double, const std::uint8_t* screen) override {
        if (slice == k) frames.emplace_back(screen, screen + chart::screenbytes);
    }
};

bool sameinner(const std::uint8_t* a, const IndexedImage& b) {
    for (int y = chart::viewy1; y <= chart::viewy2; ++y)
        for (int x = chart::viewx1; x <= chart::viewx2; ++x)
            if (a[y * 640 + x] != b.at(x, y)) return false;
    return true;
}

TEST(KeysOnTinySlices, AreNamedAndPulledOutThoughNoPointerCanRestOnThem) {
    const struct {
        std::vector<double> values;
        int slice;  // a slice of under 1 degree
        int steps;  // Right presses from Home to it
    } cases[] = {
        {{499, 1, 500}, 1, 1},             // share 0.001, at the pie's left
        {{749, 1, 250}, 1, 1},             // share 0.001, at its front
        {{40, 0.1, 11, 65, 32, 1}, 1, 1},  // under a thousandth, at the back
        {{40, 0.1, 11, 65, 32, 1}, 5, 5},  // the last, at the rightmost point
        {{499, 0, 1, 500}, 2, 1},          // the step passes over a share 0
        {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 998}, 0, 0},
    };
    HeadlessRun probe = runheadless("key 27\n");
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(chart::valuestext(c.values) + ", slice " + std::to_string(c.slice));
        const fs::path file = fs::path(probe.dir) / ("tiny" + std::to_string(++number) + ".csv");
        {
            std::ofstream out(file, std::ios::binary);
            for (std::size_t i = 0; i < c.values.size(); ++i)
                out << "s" << i << "," << c.values[i] << "\n";
        }
        std::string script = "shot first.png\nkey home\npolls 3\n";
        for (int i = 0; i < c.steps; ++i) script += "key right\npolls 3\n";
        script +=
            "shot named.png\nkey enter\npolls 3\nshot held.png\nkey enter\npolls 3\n"
            "move 100 300\npolls 2\nshot off.png\nkey 27\n";
        HeadlessRun run = runheadless(script, {"--keys", "--data", file.string()});
        ASSERT_EQ(run.status, 0) << run.errors;
        const int colour = c.slice + 1;
        ASSERT_EQ(piepixels(shot(run, "first.png"), colour), 0)
            << "a case for a slice with no pixel of its own in the pie";

        EXPECT_TRUE(barof(shot(run, "named.png"), colour)) << "the bar names it";
        // Its pull-out, both ways, is the one the in-process driver draws for it.
        Frames expected(c.slice);
        ASSERT_TRUE(chart::drawchart(c.values, expected));
        ASSERT_EQ(run.frames.size(), 12u);
        ASSERT_EQ(expected.frames.size(), 12u);
        for (std::size_t i = 0; i < 12; ++i) {
            IndexedImage frame;
            ASSERT_TRUE(readindexedpng(run.frames[i], &frame));
            EXPECT_TRUE(sameinner(expected.frames[i].data(), frame)) << "frame " << i + 1;
        }
        EXPECT_FALSE(barof(shot(run, "held.png"), colour)) << "the frames cleared the bar";
        // Once the pointer moves, its sample rules again: the background takes the bar down.
        EXPECT_TRUE(barof(shot(run, "off.png"), inside));
    }
}

// Where the keys put the pointer on the first picture of generated data sets: on a pixel
// of the slice's own colour whenever the pie shows one, never on a pixel the geometry
// gives to another slice; and the steps go round every slice with a share, in order.
class PointOnSlice : public chart::Visitor {
  public:
    explicit PointOnSlice(const std::vector<double>& v) : values(v) {}
    void firstpicture(const std::uint8_t* screen) override {
        const int n = static_cast<int>(values.size());
        const Name names[tableentries] = {};
        const Chart c = makechart("", names, values.data(), n);
        const std::vector<double> bounds = chart::boundsof(chart::sharesof(values));
        for (int k = 0; k < n; ++k) {
            if (!(c.share[k] > 0)) continue;
            bool any = false;
            for (int y = 0; y < 480 && !any; ++y)
                for (int x = 0; x < 640 && !any; ++x)
                    any = inpiebox(x, y) && screen[y * 640 + x] == k + 1;
            const SlicePoint p = pointonslice(c, k);
            EXPECT_EQ(p.hit, any) << "slice " << k;
            if (!p.hit) continue;
            ++hits;
            EXPECT_EQ(screen[p.y * 640 + p.x], k + 1) << "slice " << k;
            const chart::Owner owner = chart::classify(p.x, p.y, bounds);
            EXPECT_TRUE(owner.slice == -1 || owner.slice == k)
                << "slice " << k << " at " << p.x << ", " << p.y << " is slice " << owner.slice
                << "'s";
        }
        // Round the pie with Right from Home: every slice with a share once, in order.
        std::vector<int> round, expected;
        for (int k = 0; k < n; ++k)
            if (c.share[k] > 0) expected.push_back(k);
        int at = steppedslice(c, -1, Key::first);
        for (std::size_t i = 0; i < expected.size(); ++i, at = steppedslice(c, at, Key::next))
            round.push_back(at);
        EXPECT_EQ(round, expected);
        EXPECT_EQ(at, expected.front()) << "and on to the first again";
        EXPECT_EQ(steppedslice(c, expected.front(), Key::previous), expected.back());
        EXPECT_EQ(steppedslice(c, -1, Key::last), expected.back());
    }
    std::vector<double> values;
    int hits = 0;
};

TEST(KeysOnTinySlices, PointerGoesOnTheSlicesOwnColourWhereverThePieShowsIt) {
    std::mt19937_64 rng(20240707);
    int hits = 0;
    for (int d = 0; d < 300; ++d) {
        const std::vector<double> values = chart::randomvalues(rng);
        SCOPED_TRACE(chart::valuestext(values));
        PointOnSlice check(values);
        ASSERT_TRUE(chart::drawchart(values, check));
        hits += check.hits;
        if (HasFailure()) break;
    }
    EXPECT_GT(hits, 300);
}

}  // namespace
