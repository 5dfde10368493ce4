// The built-in chart (tests/support/builtin_chart.h), a fresh kit with the start-up's
// viewport, the lines a call draws, and the area a slice covers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "render/arc.h"
#include "tests/support/builtin_chart.h"
#include "tests/support/fresh_kit.h"
#include "tests/support/line_recorder.h"

namespace pullouttest {

using chart::builtinchart;
using chart::colors;
using chart::h;
using chart::n;
using chart::pi;
using chart::rx;
using chart::ry;
using chart::Shares;
using chart::xc;
using chart::yc;
using support::Line;
using support::LineRecorder;

// The first chord of an arc around (cx, cy) that starts at t radians: 5 degrees long,
// each end truncated toward zero.
inline Line firstchord(int color, double t, int cx, int cy) {
    const double u = t + 0.08726646259971647;
    return {color, static_cast<int>(cx + rx * std::cos(t)), static_cast<int>(cy - ry * std::sin(t)),
            static_cast<int>(cx + rx * std::cos(u)), static_cast<int>(cy - ry * std::sin(u))};
}

// A chart whose slice 1 starts at turn position ugol with this share and colour: the
// built-in geometry and colour table, slice 0 filling the turn before it.
inline Chart slicechart(double ugol, double percent, int color) {
    Chart c = chart::withshares({ugol, percent});
    c.color[1] = color;
    return c;
}

// A fresh kit in the graphics mode with the start-up's viewport, the inner area. The kit
// is let go in TearDown, before a derived fixture's backend goes.
class PieTest : public ::testing::Test {
  protected:
    void SetUp() override { startkit(nullptr); }
    void TearDown() override { freshkit.attach(nullptr); }
    void startkit(kit::Backend* backend) {
        freshkit.attach(backend);
        res640();
        setview(20, 20, 619, 459);
    }
    static void paintview(int c) { drwfillbox(1, c, 0, 0, 639, 479); }
    static std::vector<std::uint8_t> screencopy() {
        return {kit::screen(), kit::screen() + kit::screenwidth * kit::screenheight};
    }
    static int count(int c) {
        int k = 0;
        for (int y = 0; y < kit::screenheight; ++y) {
            for (int x = 0; x < kit::screenwidth; ++x) k += kit::pixel(x, y) == c;
        }
        return k;
    }

    FreshKit freshkit;
};

}  // namespace pullouttest

namespace pullouttest {

// The screen area a solid slice covers with its top face centred on (cx, cy): every
// point of its top sector, and every point up to h below one. Kept per column as the
// lowest and highest y of the top sector there, from dense samples of the sector.
class SliceRegion {
  public:
    SliceRegion(double ugol, double percent, int cx, int cy) {
        lo.assign(kit::screenwidth, 1e9);
        hi.assign(kit::screenwidth, -1e9);
        const double a = 2 * ugol * pi, b = 2 * (ugol + percent) * pi;
        constexpr int radii = 300, angles = 2000;
        for (int j = 0; j <= angles; ++j) {
            const double t = a + (b - a) * j / angles;
            for (int r = 0; r <= radii; ++r) {
                const double px = cx + rx * std::cos(t) * r / radii;
                const double py = cy - ry * std::sin(t) * r / radii;
                const int c = static_cast<int>(std::floor(px));
                if (c < 0 || c >= kit::screenwidth) continue;
                lo[c] = std::min(lo[c], py);
                hi[c] = std::max(hi[c], py);
            }
        }
    }
    // Pixel (x, y) lies within d pixels of the area.
    bool near(int x, int y, int d) const {
        for (int c = std::max(0, x - d); c <= std::min(kit::screenwidth - 1, x + d); ++c) {
            if (lo[c] - d <= y && y <= hi[c] + h + d) return true;
        }
        return false;
    }
    // Pixel (x, y) lies more than d pixels inside the area.
    bool deep(int x, int y, int d) const {
        if (x - d < 0 || x + d >= kit::screenwidth) return false;
        for (int c = x - d; c <= x + d; ++c) {
            if (!(lo[c] + d <= y && y + 1 <= hi[c] + h - d)) return false;
        }
        return true;
    }

  private:
    std::vector<double> lo, hi;
};

}  // namespace pullouttest
