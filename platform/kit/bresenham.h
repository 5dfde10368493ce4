// Bresenham's line as drwline draws it, for the kit and for code that must know a line's
// exact pixels without drawing it (a renderer that keeps an arc's pixel set).
#pragma once

#include <cstdlib>
#include <utility>

namespace kit {

// One line walked along its major axis a from the end with the smaller a, one pixel per
// step; the minor coordinate b steps towards the other end when the decision value says.
// Steep: a is y and b is x, so plot gets (b, a).
template <bool Steep, class Plot>
inline void tracealong(int a1, int b1, int a2, int b2, Plot& plot) {
    if (a2 < a1) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const int da = a2 - a1, db = std::abs(b2 - b1);
    const int step = b2 < b1 ? -1 : 1;
    int d = 2 * db - da;
    for (int a = a1, b = b1; a <= a2; ++a) {
        if constexpr (Steep) {
            plot(b, a);
        } else {
            plot(a, b);
        }
        if (d < 0) {
            d += 2 * db;
        } else {
            d += 2 * (db - da);
            b += step;
        }
    }
}

// Calls plot(x, y) once for every pixel of the line between the two ends, both included:
// along the major axis (x when |dx| >= |dy|) from the end with the smaller major
// coordinate, one pixel per step, so both end orders give the same pixels. The decision
// value starts at 2|dminor| - |dmajor|; below 0 it grows by 2|dminor|, otherwise by
// 2(|dminor| - |dmajor|) and the minor coordinate steps towards the other end.
template <class Plot>
inline void traceline(int x1, int y1, int x2, int y2, Plot&& plot) {
    if (std::abs(x2 - x1) >= std::abs(y2 - y1)) {
        tracealong<false>(x1, y1, x2, y2, plot);
    } else {
        tracealong<true>(y1, x1, y2, x2, plot);
    }
}

}  // namespace kit
