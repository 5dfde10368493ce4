// The pie's angle conventions and the edges every renderer draws.
//
// Turn positions are fractions of the full turn, counter-clockwise on screen from the
// rightmost point of the ellipse. The primitives take half-turn units (multiples of pi):
// the renderers pass 2 x turn position, so 0.5 is the back of the pie, 1 its leftmost
// point, 1.5 the front and 2 the rightmost point again. The top face is the ellipse
// around (xc, yc); the rim is the same ellipse h pixels lower. Every coordinate is formed
// in doubles and only its final value is truncated toward zero.
#pragma once

#include <cmath>

#include "platform/kit/kit.h"
#include "render/kept_trig.h"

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

// The top point at angle t (radians) of the ellipse with radii rx, ry around (xc, yc).
// Each coordinate comes from its own sine or cosine, so the same inputs always give the
// same pixel: an outline drawn again in its final colour covers its scratch pixels.
inline Point toppointat(double t, int xc, int yc, int rx, int ry) {
    return {trunc(xc + rx * std::cos(t)), trunc(yc - ry * std::sin(t))};
}
// The same point from the kept sine and cosine: for the few angles asked for again and
// again (a slice's ends), where the arcs' chords ask for thousands of different ones.
inline Point keptpointat(double t, int xc, int yc, int rx, int ry) {
    const SinCos a = sincosat(t);
    return {trunc(xc + rx * a.c), trunc(yc - ry * a.s)};
}

// The top point at turn position p and the rim point below it. 2 * p is exact, so the
// point at p is the point at half-turn position 2 * p.
inline Point toppoint(double p, int xc, int yc, int rx, int ry) {
    return keptpointat(2 * p * pi, xc, yc, rx, ry);
}
inline Point rimpoint(double p, int xc, int yc, int rx, int ry, int h) {
    const SinCos a = sincosat(2 * p * pi);
    return {trunc(xc + rx * a.c), trunc((yc - ry * a.s) + h)};
}

inline void line(int color, Point a, Point b) {
    drwline(1, color, a.x, a.y, b.x, b.y);
}

// The vertical edge at p: from the top point down to the rim point.
inline void verticaledge(int color, double p, int xc, int yc, int rx, int ry, int h) {
    line(color, toppoint(p, xc, yc, rx, ry), rimpoint(p, xc, yc, rx, ry, h));
}
// The lower edge at p: from the bottom centre to the rim point.
inline void loweredge(int color, double p, int xc, int yc, int rx, int ry, int h) {
    line(color, {xc, yc + h}, rimpoint(p, xc, yc, rx, ry, h));
}
// The axis edge: top centre to bottom centre, where two cut faces meet.
inline void axisedge(int color, int xc, int yc, int h) {
    drwline(1, color, xc, yc, xc, yc + h);
}
// The side wall's outlines at the leftmost and rightmost points.
inline void leftsilhouette(int color, int xc, int yc, int rx, int h) {
    drwline(1, color, xc - rx, yc, xc - rx, yc + h);
}
inline void rightsilhouette(int color, int xc, int yc, int rx, int h) {
    drwline(1, color, xc + rx, yc, xc + rx, yc + h);
}

}  // namespace pie
