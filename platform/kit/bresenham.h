// Bresenham's line as drwline draws it, for the kit and for code that must know a line's
// exact pixels without drawing it (a renderer that keeps an arc's pixel set).
#pragma once

#include <cstdlib>
#include <utility>

namespace kit {

// Calls plot(x, y) once for every pixel of the line between the two ends, both included:
// along the major axis (x when |dx| >= |dy|) from the end with the smaller major
// coordinate, one pixel per step, so both end orders give the same pixels. The decision
// value starts at 2|dminor| - |dmajor|; below 0 it grows by 2|dminor|, otherwise by
// 2(|dminor| - |dmajor|) and the minor coordinate steps towards the other end.
template <class Plot>
inline void traceline(int x1, int y1, int x2, int y2, Plot&& plot) {
    const int adx = std::abs(x2 - x1);
    const int ady = std::abs(y2 - y1);
    if (adx >= ady) {
        if (x2 < x1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const int step = y2 < y1 ? -1 : 1;
        int d = 2 * ady - adx;
        for (int x = x1, y = y1; x <= x2; ++x) {
            plot(x, y);
            if (d < 0) {
                d += 2 * ady;
            } else {
                d += 2 * (ady - adx);
                y += step;
            }
        }
    } else {
        if (y2 < y1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const int step = x2 < x1 ? -1 : 1;
        int d = 2 * adx - ady;
        for (int y = y1, x = x1; y <= y2; ++y) {
            plot(x, y);
            if (d < 0) {
                d += 2 * adx;
            } else {
                d += 2 * (adx - ady);
                x += step;
            }
        }
    }
}

}  // namespace kit
