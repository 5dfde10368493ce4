// The built-in chart as the tests and benchmarks see it, and the one place its facts are
// written. Its inputs come from the program's own tables (app/builtin_data.h); what
// follows from them is worked out here from the chart's geometry: the start-up's centre
// and radii, the inner area, the colour table, the legend's labels, and points on every
// slice. The check of any data set's pictures (chart_check.h) builds on the same facts.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

#include "app/builtin_data.h"
#include "render/chart.h"

namespace chart {

inline constexpr int n = builtinslices;
inline constexpr const double (&values)[n] = builtinvalues;
inline constexpr const Name (&names)[tableentries] = builtinnames;
inline constexpr double pi = 3.141592653589793;

// The start-up's chart: centred on (maxx / 2, maxy / 2), radii 75 and 30, 50 high.
inline constexpr int xc = 319, yc = 239, rx = 75, ry = 30, h = 50;

// The window's inner area inside its frame band of 20, the viewport the start-up sets,
// and the screen's size in bytes (one palette index a pixel).
inline constexpr int viewx1 = 20, viewy1 = 20, viewx2 = 619, viewy2 = 459;
inline constexpr int screenbytes = 640 * 480;

// The colour table: slice i has palette index i + 1; the frame band 100, the close box
// 102, the inner area's background 0 (also the outlines' colour).
inline constexpr int frame = 100, closebox = 102, background = 0;
inline constexpr int colors[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, frame, closebox, 0};
inline constexpr int slicecolour(int i) {
    return i + 1;
}

// Each value's share of 480 as the legend writes it.
inline constexpr Label labels[n] = {"31.25000%", "10.41667%", "10.41667%", "10.41667%",
                                    " 6.25000%", " 4.16667%", "18.75000%", " 8.33333%"};

// The values turned into shares the way the start-up does it.
struct Shares {
    double percent[tableentries] = {};
    Shares() {
        double s = 0.0;
        for (int i = 0; i < n; ++i) s = values[i] + s;
        for (int i = 0; i < n; ++i) percent[i] = values[i] / s;
    }
    // Where slice k starts, summed as the event loop sums it.
    double start(int k) const {
        double ugol = 0.0;
        for (int j = 0; j < k; ++j) ugol = percent[j] + ugol;
        return ugol;
    }
};

// The start-up's chart value, laid out from the facts above: the window over the whole
// screen with a band of 20, the built-in title, names, shares and labels.
inline Chart builtinchart() {
    Chart c;
    c.x1 = 0, c.y1 = 0, c.x2 = 639, c.y2 = 479, c.w = 20;
    c.title = builtintitle;
    c.xc = xc, c.yc = yc, c.rx = rx, c.ry = ry, c.h = h;
    std::copy(std::begin(colors), std::end(colors), c.color);
    std::memcpy(c.name, names, sizeof c.name);
    c.setshares(Shares().percent, n);
    std::memcpy(c.label, labels, sizeof labels);
    return c;
}

// The chart with these shares of the whole (not values) in place of the built-in ones.
inline Chart withshares(std::initializer_list<double> shares) {
    Chart c = builtinchart();
    double table[tableentries] = {};
    std::copy(shares.begin(), shares.end(), table);
    c.setshares(table, static_cast<int>(shares.size()));
    return c;
}

struct Point {
    int x, y;
};

// Slice i's middle direction in radians: slice i covers the turn from the sum of the
// earlier shares to that sum plus its own.
inline double middle(int i) {
    double start = 0.0;
    for (int j = 0; j < i; ++j) start += values[j] / 480.0;
    return (2 * start + values[i] / 480.0) * pi;
}

// A point on slice i's top face, along its middle direction, the fraction of the way from
// the centre to the rim (halfway by default: well inside the slice).
inline Point facepoint(int i, double fraction = 0.5) {
    const double m = middle(i);
    return {static_cast<int>(xc + fraction * rx * std::cos(m)),
            static_cast<int>(yc - fraction * ry * std::sin(m))};
}

// Slices 3 to 7 face the viewer (their middles lie in the lower half-turn), so their
// walls show: a point halfway down slice i's wall under its rim, along its middle.
inline constexpr int firstwall = 3;
inline Point wallpoint(int i) {
    const double m = middle(i);
    return {static_cast<int>(xc + rx * std::cos(m)),
            static_cast<int>(yc - ry * std::sin(m)) + h / 2};
}

// The event loop reads the pixel two left of and two above the pointer's hot spot.
inline Point sampling(Point p) {
    return {p.x + 2, p.y + 2};
}

// A background pixel of the inner area, away from the pie, the legend and the bar.
inline constexpr Point inner = {100, 300};

// Pixels one diagonal step apart across the pie's outline (the outline has the
// background's colour). The top rim: every chord end near the top has y = yc - ry
// truncated from just above it, so (xc, yc - ry) is outline and (xc + 1, yc - ry + 1)
// lies on slice 0's top face. The wall's right edge is the line x = xc + rx from yc to
// yc + h: just left of it, halfway down, is slice 7's wall.
inline constexpr Point toprim = {xc, yc - ry}, belowtoprim = {xc + 1, yc - ry + 1};
inline constexpr Point besidewalledge = {xc + rx - 1, yc + h / 2 + 1},
                       walledge = {xc + rx, yc + h / 2 + 2};

// The information bar, and where its name's cells start.
inline constexpr int barx1 = 20, bary1 = 439, barx2 = 619, bary2 = 459;
inline constexpr int barnamex = 25, barnamey = 444;

// Legend label i's cell: from (25, 23 + 14 i), 16 rows; the next label covers its last
// two rows.
inline constexpr int legendx = 25;
inline constexpr int legendy(int i) {
    return 23 + 14 * i;
}

// A runner script line that moves the pointer's hot spot to p.
inline std::string moveto(Point hot) {
    return "move " + std::to_string(hot.x) + " " + std::to_string(hot.y) + "\n";
}

}  // namespace chart
