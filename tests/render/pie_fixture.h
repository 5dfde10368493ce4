// The built-in chart (tests/support/builtin_chart.h), a fresh kit with the start-up's
// viewport, and the lines a call draws. The area a slice covers is chart::SliceArea
// (tests/support/chart_check.h).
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
#include "tests/support/line_recorder.h"
#include "tests/support/screen_test.h"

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

// A fresh kit in the graphics mode with the start-up's viewport, the inner area.
class PieTest : public FreshScreenTest {
  protected:
    void SetUp() override { startinner(); }
    static void paintview(int c) { drwfillbox(1, c, 0, 0, 639, 479); }
};

}  // namespace pullouttest
