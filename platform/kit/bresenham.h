// Bresenham's line as drwline draws it, for the kit and for code that must know a line's
// exact pixels without drawing it (a renderer that keeps an arc's pixel set).
#pragma once

#include <cstdlib>
#include <utility>

namespace kit {

// One line walked along its major axis a from the end with the smaller a, one pixel per
// step; the minor coordinate b steps towards the other end when the decision value says.
// The decision value starts at 2|dminor| - |dmajor|; below 0 it grows by 2|dminor|,
// otherwise by 2(|dminor| - |dmajor|) and the minor coordinate steps. The walker is told
// where the walk starts (start(x, y, step), step the minor coordinate's direction, -1 or
// 1), is told to mark the pixel it stands on (mark()), and moves one step along the major
// axis (stepalong()) or one along both (stepacross()). Steep: a is y and b is x.
template <bool Steep, class Walker>
inline void walkalong(int a1, int b1, int a2, int b2, Walker& walker) {
    if (a2 < a1) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const int da = a2 - a1, db = std::abs(b2 - b1);
    if constexpr (Steep) {
        walker.start(b1, a1, b2 < b1 ? -1 : 1);
    } else {
        walker.start(a1, b1, b2 < b1 ? -1 : 1);
    }
    int d = 2 * db - da;
    for (int n = da; n >= 0; --n) {
        walker.mark();
        if (d < 0) {
            d += 2 * db;
            walker.stepalong();
        } else {
            d += 2 * (db - da);
            walker.stepacross();
        }
    }
}

// Whether the line between the two ends is walked along y: when |dy| > |dx|. Either way
// it is walked from the end with the smaller major coordinate, so both end orders give
// the same pixels.
inline bool steepline(int x1, int y1, int x2, int y2) {
    return std::abs(x2 - x1) < std::abs(y2 - y1);
}

// A walker that keeps the coordinates and hands each pixel to plot(x, y).
template <bool Steep, class Plot>
struct Tracer {
    Plot& plot;
    int x = 0, y = 0, step = 1;
    void start(int sx, int sy, int s) { x = sx, y = sy, step = s; }
    void mark() { plot(x, y); }
    void stepalong() {
        if constexpr (Steep) {
            ++y;
        } else {
            ++x;
        }
    }
    void stepacross() {
        stepalong();
        if constexpr (Steep) {
            x += step;
        } else {
            y += step;
        }
    }
};

// Calls plot(x, y) once for every pixel of the line between the two ends, both included,
// in the order of the walk.
template <class Plot>
inline void traceline(int x1, int y1, int x2, int y2, Plot&& plot) {
    if (steepline(x1, y1, x2, y2)) {
        Tracer<true, Plot> tracer{plot};
        walkalong<true>(y1, x1, y2, x2, tracer);
    } else {
        Tracer<false, Plot> tracer{plot};
        walkalong<false>(x1, y1, x2, y2, tracer);
    }
}

}  // namespace kit
