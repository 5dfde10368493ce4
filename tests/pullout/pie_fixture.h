// The built-in data set as the start-up prepares it, the chart geometry, a fresh kit with
// the start-up's viewport, and a recorder for the lines a call draws.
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

namespace pullouttest {

inline constexpr int xc = 319, yc = 239, rx = 75, ry = 30, h = 50, n = 8;
inline constexpr double pi = 3.141592653589793;

// Slice i has colour i + 1; 100 frame, 102 close box, 0 background.
inline constexpr int colors[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 100, 102, 0};

// The shares 150, 50, 50, 50, 30, 20, 90, 40 of 480, divided the way the start-up does.
struct Shares {
    double percent[13] = {150, 50, 50, 50, 30, 20, 90, 40};
    Shares() {
        double s = 0.0;
        for (int i = 0; i < n; ++i) s = percent[i] + s;
        for (int i = 0; i < n; ++i) percent[i] = percent[i] / s;
    }
    // Where slice k starts, summed as the event loop sums it.
    double start(int k) const {
        double ugol = 0.0;
        for (int j = 0; j < k; ++j) ugol = percent[j] + ugol;
        return ugol;
    }
};

struct Line {
    int color, x1, y1, x2, y2;
    // The same pixels whichever end comes first.
    bool same(const Line& o) const {
        return color == o.color && ((x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2) ||
                                    (x1 == o.x2 && y1 == o.y2 && x2 == o.x1 && y2 == o.y1));
    }
};

// Every drwline while it lives, with its arguments as given. Arcs are drawn chord by
// chord meanwhile, so each chord is one of the lines.
class LineRecorder {
  public:
    LineRecorder() {
        current() = &lines;
        kit::setlinehook(&record);
        pie::setarccache(false);
    }
    ~LineRecorder() {
        pie::setarccache(true);
        kit::setlinehook(nullptr);
        current() = nullptr;
    }
    LineRecorder(const LineRecorder&) = delete;
    LineRecorder& operator=(const LineRecorder&) = delete;

    std::vector<Line> lines;

    bool has(const Line& want) const {
        for (const Line& l : lines) {
            if (l.same(want)) return true;
        }
        return false;
    }
    std::vector<Line> incolor(int c) const {
        std::vector<Line> out;
        for (const Line& l : lines) {
            if (l.color == c) out.push_back(l);
        }
        return out;
    }

  private:
    static std::vector<Line>*& current() {
        static std::vector<Line>* lines = nullptr;
        return lines;
    }
    static void record(int color, int x1, int y1, int x2, int y2) {
        if (current() != nullptr) current()->push_back({color, x1, y1, x2, y2});
    }
};

// The first chord of an arc around (cx, cy) that starts at t radians: 5 degrees long,
// each end truncated toward zero.
inline Line firstchord(int color, double t, int cx, int cy) {
    const double u = t + 0.08726646259971647;
    return {color, static_cast<int>(cx + rx * std::cos(t)), static_cast<int>(cy - ry * std::sin(t)),
            static_cast<int>(cx + rx * std::cos(u)), static_cast<int>(cy - ry * std::sin(u))};
}

// A fresh kit in the graphics mode with the start-up's viewport, the inner area.
class PieTest : public ::testing::Test {
  protected:
    void SetUp() override { startkit(nullptr); }
    static void startkit(kit::Backend* backend) {
        kit::reset(backend);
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
