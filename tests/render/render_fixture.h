// What the renderer tests share: a fresh 640 x 480 screen viewed through the program's
// inner area, a record of the lines drawn, and whole-screen questions.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "render/arc.h"

namespace rendertest {

struct Line {
    int color, x1, y1, x2, y2;
};

inline std::vector<Line>& lines() {
    static std::vector<Line> recorded;
    return recorded;
}

inline void record(int color, int x1, int y1, int x2, int y2) {
    lines().push_back({color, x1, y1, x2, y2});
}

// The lines drawn in color between these two ends, in either order.
inline int countlines(int color, int x1, int y1, int x2, int y2) {
    return static_cast<int>(std::count_if(lines().begin(), lines().end(), [&](const Line& l) {
        return l.color == color && ((l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2) ||
                                    (l.x1 == x2 && l.y1 == y2 && l.x2 == x1 && l.y2 == y1));
    }));
}

inline std::vector<std::uint8_t> snapshot() {
    return {kit::screen(), kit::screen() + kit::screenwidth * kit::screenheight};
}

inline int countcolor(int color) {
    const std::uint8_t* s = kit::screen();
    return static_cast<int>(std::count(s, s + kit::screenwidth * kit::screenheight, color));
}

// The program's screen after its start-up narrowed the view: the whole screen in
// background, the viewport the window's inner area. Arcs are kept from the start, as in
// the program; the hook records every line.
class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override { fresh(0); }
    void TearDown() override {
        kit::setlinehook(nullptr);
        pie::setarccache(true);
    }

    void fresh(int background) {
        kit::reset();
        res640();
        if (background != 0) drwfillbox(1, background, 0, 0, 639, 479);
        setview(20, 20, 619, 459);
        lines().clear();
        kit::setlinehook(record);
    }
};

}  // namespace rendertest
