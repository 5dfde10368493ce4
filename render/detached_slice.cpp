#include "render/detached_slice.h"

#include <cmath>

#include "platform/kit/kit.h"
#include "render/arc.h"
#include "render/contained_fill.h"
#include "render/geometry.h"

namespace {

// One detached slice's positions, all unrounded: S, E its start and end in half-turn
// units, a, b the same in radians, (XA, YA) and (XB, YB) the top points there.
struct Slice {
    double ugol, percent;
    int xc, yc, rx, ry, h;
    double S, E, a, b;
    double XA, YA, XB, YB;
};

// Slice k of the chart with its top face centred on (xc, yc).
Slice slicegeometry(const Chart& c, int k, int xc, int yc) {
    const double ugol = c.start[k], percent = c.share[k];
    const int rx = c.rx, ry = c.ry;
    Slice p{ugol, percent, xc, yc, rx, ry, c.h, 0, 0, 0, 0, 0, 0, 0, 0};
    p.S = 2 * ugol;
    p.E = 2 * (ugol + percent);
    p.a = p.S * pie::pi;
    p.b = p.E * pie::pi;
    p.XA = xc + rx * std::cos(p.a);
    p.YA = yc - ry * std::sin(p.a);
    p.XB = xc + rx * std::cos(p.b);
    p.YB = yc - ry * std::sin(p.b);
    return p;
}

// An arc of the slice; one under 5 degrees draws nothing, and the chord between its ends
// closes the outline instead, so the fills stay in the slice.
void closedarc(double from, double to, Ellipse e, int c) {
    myduga(from, to, e, c);
    if (from < to && !pie::arcdraws(from, to))
        pie::line(c, pie::toppointat(from * pie::pi, e), pie::toppointat(to * pie::pi, e));
}

// The visible edges of the slice in colour c. Run once in the scratch colour to hold the
// fills and once in black over it: both runs take the same branches and compute the same
// ends, so the black run covers every scratch pixel.
void sliceoutline(const Slice& p, int c) {
    const double S = p.S, E = p.E, a = p.a, b = p.b;
    const int xc = p.xc, yc = p.yc, rx = p.rx, ry = p.ry, h = p.h;
    const double end = 2 * p.ugol + 2 * p.percent;
    // The top and rim points at the start and the end.
    const int ax = pie::trunc(p.XA), atop = pie::trunc(p.YA), arim = pie::trunc(p.YA + h);
    const int bx = pie::trunc(p.XB), btop = pie::trunc(p.YB), brim = pie::trunc(p.YB + h);
    const Ellipse top{xc, yc, rx, ry}, rim{xc, yc + h, rx, ry};

    // Side wall: the slice reaches past the leftmost point.
    if (S <= 1 && E >= 1) drwline(1, c, xc - rx, yc, xc - rx, yc + h);
    if (S <= 1 && E >= 1) closedarc(1.0, end, rim, c);
    if (S > 1 && E >= 1) closedarc(S, end, rim, c);
    // Start face: lower edge, whole or only right of the end's vertical edge, where the
    // line from the bottom centre through the start's rim point crosses x = XB.
    if (S >= 1.5) drwline(1, c, xc, yc + h, ax, arim);
    if (E <= 1.5 && S <= 0.5) drwline(1, c, xc, yc + h, ax, arim);
    if (E >= 1.5 && p.XA > p.XB) {
        const int y = pie::trunc((yc + h) - ry * std::sin(a) * std::cos(b) / std::cos(a));
        drwline(1, c, bx, y, ax, arim);
    }
    // Start face: outer vertical edge, whole or from the top point down to where it
    // meets the top radius at the end, extended.
    if (S >= 1) drwline(1, c, ax, arim, ax, atop);
    if (S <= 0.5 && p.XA > p.XB) drwline(1, c, ax, arim, ax, atop);
    if (S <= 0.5 && E >= 1.5 && p.XA < p.XB) {
        const int y = pie::trunc(yc - ry * std::cos(a) * std::sin(b) / std::cos(b));
        drwline(1, c, ax, y, ax, atop);
    }
    // End face: lower edge and outer vertical edge. The bound above 2 keeps the edge of a
    // last slice whose end comes out a hair past the full turn.
    if (0.5 <= E && E <= 1.5) drwline(1, c, xc, yc + h, bx, brim);
    if (0.5 <= E && E <= 2.00000001) drwline(1, c, bx, brim, bx, btop);
    // Top face, and the axis edge unless the slice covers the front-most point.
    closedarc(S, end, top, c);
    drwline(1, c, xc, yc, ax, atop);
    drwline(1, c, xc, yc, bx, btop);
    if (E < 1.5 || S > 1.5) drwline(1, c, xc, yc, xc, yc + h);
}

// One fill per face that can show; a seed on an outline or on a face already painted
// paints nothing. The seeds lie one pixel beside an edge, so where a face is thinner than
// that (a slice under 5 degrees, a start or end face seen nearly edge-on) a seed can lie
// outside the slice, and the outline of a slice whose start stands straight above its end
// across the front is left open: a fill that would leave the slice's own box is not made.
void slicefills(const Slice& p, int color) {
    constexpr int border = pie::scratchfill;
    const pie::Box box{p.xc - p.rx - 1, p.yc - p.ry - 1, p.xc + p.rx + 1, p.yc + p.ry + p.h + 1};
    auto fill = [&box](int x, int y, int border, int color) {
        pie::containedfill(x, y, border, color, box);
    };
    const double S = p.S, E = p.E, a = p.a, b = p.b;
    const double XA = p.XA, YA = p.YA, XB = p.XB, YB = p.YB;
    const int xc = p.xc, yc = p.yc, rx = p.rx, ry = p.ry, h = p.h;
    const double m = (p.ugol + p.percent / 2) * (2 * pie::pi);

    if (S == 1 && E == 2) {
        // Exactly the front half: its top face gets a seed of its own, one pixel below
        // the centre, before the common one.
        fill(pie::trunc(((std::cos(a) + std::cos(b)) * rx / 2 + 2 * xc) / 2),
             pie::trunc((2 * yc - (std::sin(a) + std::sin(b)) * ry / 2) / 2 + 1), border, color);
    }
    const int tx = pie::trunc(((std::cos(a) + std::cos(m)) * rx / 2 + 2 * xc) / 2);
    const int ty = pie::trunc((2 * yc - (std::sin(a) + std::sin(m)) * ry / 2) / 2);
    if (getpoint(tx, ty) == border) {
        // Near a whole turn the chord's middle comes back to the centre, on the outline
        // (a lone slice's seed is the centre itself): the top face is seeded half way out
        // along the middle angle instead, as a flat sector is.
        fill(pie::trunc(rx * std::cos(m) / 2 + xc), pie::trunc(yc - ry * std::sin(m) / 2), border,
             color);
    } else {
        fill(tx, ty, border, color);
    }
    if (E - S < 1.0 / 18) {
        // Under 10 degrees the two top radii run so close that their pixels can touch and
        // part the top face in two: each part gets a seed along the middle angle, wherever
        // one lies well inside the face (a seed in a part already painted paints nothing).
        const int ax = pie::trunc(XA), ay = pie::trunc(YA), bx = pie::trunc(XB),
                  by = pie::trunc(YB);
        for (int r = 19; r >= 2; --r) {
            const int x = pie::trunc(rx * std::cos(m) * r / 20 + xc);
            const int y = pie::trunc(yc - ry * std::sin(m) * r / 20);
            if (pie::wellinside({x, y}, {xc, yc}, {ax, ay}, {bx, by})) fill(x, y, border, color);
        }
    }
    fill((S < 0.75 || S > 1.5) ? pie::trunc(XA - 1) : pie::trunc(XA + 1), pie::trunc(YA + h / 2),
         border, color);
    fill(E < 1.5 ? pie::trunc(XB + 1) : pie::trunc(XB - 1), pie::trunc(YB + h / 2), border, color);
    if (S < 1 && E > 1) fill(xc - rx + 1, yc + h / 2, border, color);
}

}  // namespace

void detachedslice(const Chart& chart, int k, int xc, int yc) {
    const Slice p = slicegeometry(chart, k, xc, yc);
    sliceoutline(p, pie::scratchfill);
    slicefills(p, chart.color[k]);
    sliceoutline(p, 0);
}
