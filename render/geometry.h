// The pie's angle conventions and the edges every renderer draws.
//
// Turn positions are fractions of the full turn, counter-clockwise on screen from the
// rightmost point of the ellipse. The primitives take half-turn units (multiples of pi):
// the renderers pass 2 x turn position, so 0.5 is the back of the pie, 1 its leftmost
// point, 1.5 the front and 2 the rightmost point again. The top face is the ellipse
// around (xc, yc); the rim is the same ellipse h pixels lower (chart.h). Every coordinate is formed
// in doubles and only its final value is truncated toward zero.
#pragma once

#include <cmath>

#include "platform/kit/kit.h"
#include "render/chart.h"
#include "render/shortcuts/shortcuts.h"

namespace pie {

inline constexpr double pi = 3.141592653589793;
inline constexpr double chordangle = 0.08726646259971647;  // pi / 36: one chord, 5 degrees
inline constexpr double arcstep = 0.0031415926535897933;   // pi / 1000: chord to chord

// Scratch colours: a solid shape is outlined in one, filled, and outlined again in its
// final colour with the very same primitives, so neither survives on the screen.
inline constexpr int scratchoutline = 21;  // the flat sector's outline
inline constexpr int scratchfill = 20;     // the flat sector's first fill; solid outlines

// Truncation toward zero, the only rounding the renderer uses.
inline int trunc(double v) {
    return static_cast<int>(v);
}

struct Point {
    int x, y;
};

// A rectangle from (x1, y1) to (x2, y2), corners included.
struct Box {
    int x1, y1, x2, y2;
};

struct SinCos {
    double s, c;
};

// std::sin(t) and std::cos(t). The same few angles come again and again (the ends and
// middles of the slices, in both passes of every pie and in every frame): the shortcuts
// hand out the library's very bits for them again.
inline SinCos sincosat(double t) {
    SinCos a;
    if (shortcuts::keptsincos(t, &a)) return a;
    return {std::sin(t), std::cos(t)};
}

// The top point at angle t (radians) of the ellipse e. Each coordinate comes from its own
// sine or cosine, so the same inputs always give the same pixel: an outline drawn again in
// its final colour covers its scratch pixels.
inline Point toppointat(double t, Ellipse e) {
    return {trunc(e.xc + e.rx * std::cos(t)), trunc(e.yc - e.ry * std::sin(t))};
}
// The same point from the kept sine and cosine: for the few angles asked for again and
// again (a slice's ends), where the arcs' chords ask for thousands of different ones.
inline Point keptpointat(double t, Ellipse e) {
    const SinCos a = sincosat(t);
    return {trunc(e.xc + e.rx * a.c), trunc(e.yc - e.ry * a.s)};
}

// The top point of the chart's pie at turn position p and the rim point below it. 2 * p
// is exact, so the point at p is the point at half-turn position 2 * p.
inline Point toppoint(const Chart& c, double p) {
    return keptpointat(2 * p * pi, c.top());
}
inline Point rimpoint(const Chart& c, double p) {
    const SinCos a = sincosat(2 * p * pi);
    return {trunc(c.xc + c.rx * a.c), trunc((c.yc - c.ry * a.s) + c.h)};
}

inline void line(int color, Point a, Point b) {
    drwline(1, color, a.x, a.y, b.x, b.y);
}

// The vertical edge at p: from the top point down to the rim point.
inline void verticaledge(const Chart& c, int color, double p) {
    line(color, toppoint(c, p), rimpoint(c, p));
}
// The lower edge at p: from the bottom centre to the rim point.
inline void loweredge(const Chart& c, int color, double p) {
    line(color, {c.xc, c.yc + c.h}, rimpoint(c, p));
}
// The axis edge: top centre to bottom centre, where two cut faces meet.
inline void axisedge(const Chart& c, int color) {
    drwline(1, color, c.xc, c.yc, c.xc, c.yc + c.h);
}
// The side wall's outlines at the leftmost and rightmost points.
inline void leftsilhouette(const Chart& c, int color) {
    drwline(1, color, c.xc - c.rx, c.yc, c.xc - c.rx, c.yc + c.h);
}
inline void rightsilhouette(const Chart& c, int color) {
    drwline(1, color, c.xc + c.rx, c.yc, c.xc + c.rx, c.yc + c.h);
}

}  // namespace pie
