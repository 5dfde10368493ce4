// What the renderer tests share: a fresh 640 x 480 screen viewed through the program's
// inner area, the lines drawn, and whole-screen questions.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "tests/support/fresh_kit.h"
#include "tests/support/line_recorder.h"

namespace rendertest {

using support::Line;

inline std::vector<std::uint8_t> snapshot() {
    return {kit::screen(), kit::screen() + kit::screenwidth * kit::screenheight};
}

inline int countcolor(int color) {
    const std::uint8_t* s = kit::screen();
    return static_cast<int>(std::count(s, s + kit::screenwidth * kit::screenheight, color));
}

// The program's screen after its start-up narrowed the view: the whole screen in
// background, the viewport the window's inner area. The shortcuts are on, as in the
// program; the recorder has every line.
class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override { fresh(0); }

    void fresh(int background) {
        freshkit.attach(nullptr);
        res640();
        if (background != 0) drwfillbox(1, background, 0, 0, 639, 479);
        setview(20, 20, 619, 459);
        recorder.restart();
    }

    std::vector<Line>& lines() { return recorder.lines; }
    // The lines drawn in color between these two ends, in either order.
    int countlines(int color, int x1, int y1, int x2, int y2) const {
        return recorder.count({color, x1, y1, x2, y2});
    }

    FreshKit freshkit;
    support::LineRecorder recorder;
};

}  // namespace rendertest
