// What the renderer tests share: a fresh 640 x 480 screen viewed through the program's
// inner area, the lines drawn, and whole-screen questions.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "tests/support/line_recorder.h"
#include "tests/support/screen_test.h"

namespace rendertest {

using support::Line;

// The program's screen after its start-up narrowed the view: the whole screen in
// background, the viewport the window's inner area. The shortcuts are on, as in the
// program; the recorder has every line.
class RenderTest : public FreshScreenTest {
  protected:
    void SetUp() override { fresh(0); }

    void fresh(int background) {
        startkit();
        if (background != 0) drwfillbox(1, background, 0, 0, 639, 479);
        viewinner();
        recorder.restart();
    }

    std::vector<Line>& lines() { return recorder.lines; }
    // The lines drawn in color between these two ends, in either order.
    int countlines(int color, int x1, int y1, int x2, int y2) const {
        return recorder.count({color, x1, y1, x2, y2});
    }

    support::LineRecorder recorder;
};

}  // namespace rendertest
