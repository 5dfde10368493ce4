// Every shortcut keeps every pixel: the first picture and every frame of every pull-out,
// for many data sets, drawn once with the shortcuts and once on the plain paths
// (kit::setplain), must be the same screens in the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/shares.h"
#include "furniture/colour_table.h"
#include "furniture/frame.h"
#include "furniture/legend.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "render/pie_body.h"
#include "render/pullout.h"
#include "tests/support/builtin_chart.h"

namespace {

// ---- A data set and the run that draws it -----------------------------------------------
//
// The start-up's picture and one pull-out of every slice that can be pressed, each sent
// back at once, with every screen handed to a visitor in order.

class Visitor {
  public:
    virtual ~Visitor() = default;
    virtual void firstpicture(const std::uint8_t* screen) = 0;
    virtual void frame(int k, int index, const std::uint8_t* screen) = 0;
    virtual void after(int k, const std::uint8_t* screen) = 0;
};

// Shows every frame to the visitor; the hold ends at its first poll.
class DriverBackend : public kit::Backend {
  public:
    explicit DriverBackend(Visitor& v) : visitor(v) {}
    void pollpointer() override { kit::pointerbuttons(1); }
    void frame() override { visitor.frame(k, index++, kit::screen()); }
    Visitor& visitor;
    int k = -1, index = 0;
};

bool drawchart(const std::vector<double>& values, Visitor& visitor) {
    using chart::h, chart::rx, chart::ry, chart::xc, chart::yc;
    const int n = static_cast<int>(values.size());
    double percent[13] = {};
    if (n < 1 || n > 12) return false;
    std::copy(values.begin(), values.end(), percent);
    if (!sharesvalid(percent, n)) return false;

    DriverBackend backend(visitor);
    kit::reset(&backend);
    res640();
    int color[colourtableentries] = {};
    for (int i = 0; i < 12; ++i) color[i] = i + 1;
    color[frameslot] = 100;
    color[closeboxslot] = 102;
    color[backgroundslot] = 0;
    ramka(0, 0, maxx, maxy, 20, "", color);
    Label percents[13] = {};
    makeshares(percent, n, percents);
    writingofprocents(color, percents, 0, 0, n);
    setview(20, 20, 619, 459);
    diagrammawithoutpart1(percent, xc, yc, rx, ry, h, color, 0, n);
    visitor.firstpicture(kit::screen());

    mouseenter();
    for (int k = 0; k < n; ++k) {
        if (!(percent[k] > 0)) continue;  // its colour is never pressed
        double ugol = 0.0;
        for (int j = 0; j < k; ++j) ugol = percent[j] + ugol;
        backend.k = k;
        backend.index = 0;
        movingleft2(percent, xc, yc, rx, ry, h, color, 0, n, k, ugol, percents, 0, 0);
        writingofprocents(color, percents, 0, 0, n);
        mousehide();
        visitor.after(k, kit::screen());
    }
    mouseexit();
    kit::reset();
    return true;
}

// Seeded data sets of 1 to 12 values of several kinds: plain, with zeros, with tiny
// shares, one dominant slice, equal slices, and totals of 64 whose boundaries fall on 90,
// 180 and 270 degrees exactly.
std::vector<double> randomvalues(std::mt19937_64& rng) {
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<>(a, b)(rng); };
    auto integer = [&](int a, int b) { return std::uniform_int_distribution<>(a, b)(rng); };
    const int kind = integer(0, 5);
    const int n = integer(1, 12);
    std::vector<double> v(n);
    for (double& x : v) x = integer(1, 100);
    switch (kind) {
        case 1:  // zeros, one value kept
            for (double& x : v)
                if (integer(0, 2) == 0) x = 0;
            v[integer(0, n - 1)] = integer(1, 100);
            break;
        case 2: {  // tiny shares of 0.01 % to 1 %
            double rest = 0;
            for (double x : v) rest += x;
            for (int t = integer(1, 3); t > 0; --t)
                v[integer(0, n - 1)] = rest * uniform(0.0001, 0.01);
            break;
        }
        case 3: {  // one slice of 80 % to 99 %
            const int d = integer(0, n - 1);
            double rest = 0;
            for (int i = 0; i < n; ++i) rest += i == d ? 0 : v[i];
            const double f = uniform(0.8, 0.99);
            v[d] = n == 1 ? 14 : rest * f / (1 - f);
            break;
        }
        case 4:  // equal slices
            for (double& x : v) x = 7;
            break;
        case 5: {  // a total of 64: boundaries on the quarter turns
            std::vector<int> cuts{0, 64};
            for (int q : {16, 32, 48})
                if (integer(0, 3) != 0) cuts.push_back(q);
            for (int extra = integer(0, 8); extra > 0; --extra) cuts.push_back(integer(0, 64));
            std::sort(cuts.begin(), cuts.end());
            v.clear();
            for (std::size_t i = 1; i < cuts.size() && v.size() < 12; ++i)
                v.push_back(cuts[i] - cuts[i - 1]);
            if (cuts.size() - 1 > 12) v.back() += 64 - cuts[12];
            break;
        }
        default:
            break;
    }
    return v;
}

std::string valuestext(const std::vector<double>& values) {
    std::string out;
    char number[40];
    for (double x : values) {
        std::snprintf(number, sizeof number, "%.17g", x);
        out += (out.empty() ? "" : " ") + std::string(number);
    }
    return out;
}

// ---- Recording the screens --------------------------------------------------------------

// Each screen of a run as a name and a 64-bit hash of its bytes (FNV-1a over 64-bit
// words), so two runs can be held against each other screen by screen.
class Recorder : public Visitor {
  public:
    void firstpicture(const std::uint8_t* screen) override { keep("first picture", screen); }
    void frame(int k, int index, const std::uint8_t* screen) override {
        keep("slice " + std::to_string(k) + " frame " + std::to_string(index), screen);
    }
    void after(int k, const std::uint8_t* screen) override {
        keep("after slice " + std::to_string(k), screen);
    }
    std::vector<std::string> names;
    std::vector<std::uint64_t> hashes;

  private:
    void keep(std::string name, const std::uint8_t* screen) {
        std::uint64_t hash = 14695981039346656037ull;
        for (int i = 0; i < kit::screenwidth * kit::screenheight; i += 8) {
            std::uint64_t word;
            __builtin_memcpy(&word, screen + i, 8);
            hash = (hash ^ word) * 1099511628211ull;
        }
        names.push_back(std::move(name));
        hashes.push_back(hash);
    }
};

Recorder record(const std::vector<double>& values, bool plain) {
    Recorder r;
    kit::setplain(plain);
    drawchart(values, r);
    kit::setplain(false);
    return r;
}

// The first screen where the two runs part, or "" when they never do.
std::string firstdifference(const std::vector<double>& values) {
    const Recorder fast = record(values, false), plain = record(values, true);
    if (fast.names != plain.names) return "the runs show different screens";
    for (std::size_t i = 0; i < fast.hashes.size(); ++i)
        if (fast.hashes[i] != plain.hashes[i]) return plain.names[i];
    return "";
}

TEST(Shortcuts, SameScreensAsThePlainPathsForTheBuiltInChart) {
    const std::vector<double> values(std::begin(chart::values), std::end(chart::values));
    EXPECT_EQ(firstdifference(values), "");
}

TEST(Shortcuts, SameScreensAsThePlainPathsForChosenDataSets) {
    const std::vector<std::vector<double>> cases = {
        {1},                                   // one slice, the whole turn
        {1, 1},                                // halves: boundaries on 0 and 180 degrees
        {1, 1, 1, 1},                          // quarters: 90, 180, 270 degrees
        {1, 0, 2, 0, 1},                       // zeros between slices
        {1000, 1, 1000, 0.05},                 // tiny slices below 5 degrees
        {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},  // twelve equal slices
        {99, 1},                               // one slice almost whole
        {0.2, 0.6, 0.2},                       // a slice symmetric about the leftmost point
    };
    for (const auto& values : cases)
        EXPECT_EQ(firstdifference(values), "") << "values " << valuestext(values);
}

TEST(Shortcuts, SameScreensAsThePlainPathsForRandomDataSets) {
    std::mt19937_64 rng(20240615);
    for (int run = 0; run < 40; ++run) {
        const std::vector<double> values = randomvalues(rng);
        EXPECT_EQ(firstdifference(values), "") << "values " << valuestext(values);
    }
}

}  // namespace
