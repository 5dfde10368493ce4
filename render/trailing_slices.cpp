#include "render/trailing_slices.h"

#include <cmath>

#include "platform/kit/kit.h"
#include "render/arc.h"
#include "render/geometry.h"
#include "render/sector.h"

namespace {

// The piece begins where the slice left out ends, at turn position s; U = 2 s says where the gap
// left by that slice closes. This scratch frame (silhouettes, rim, the edges at s) holds the
// wall fills; the final frame differs at U = 1.5 exactly, where the face is edge-on.
void scratchframe(int c, double s, double U, int xc, int yc, int rx, int ry, int h) {
    pie::rightsilhouette(c, xc, yc, rx, h);
    if (U <= 1) {
        // The piece holds the leftmost point and with it the whole front rim.
        pie::leftsilhouette(c, xc, yc, rx, h);
        myduga(1.0, 2.0, rx, ry, xc, yc + h, c);
    } else {
        myduga(U, 2.0, rx, ry, xc, yc + h, c);
        if (U < 1.5) pie::verticaledge(c, s, xc, yc, rx, ry, h);
        if (U >= 1.5) {
            pie::axisedge(c, xc, yc, h);
            pie::loweredge(c, s, xc, yc, rx, ry, h);
        }
    }
}

// The cut face at s seen whole (its start lies in the front-right quarter): its three
// edges, a fill inside them, and the edges again in c.
void startface(int c, double s, int xc, int yc, int rx, int ry, int h, int fill) {
    pie::verticaledge(pie::scratchfill, s, xc, yc, rx, ry, h);
    pie::loweredge(pie::scratchfill, s, xc, yc, rx, ry, h);
    pie::axisedge(pie::scratchfill, xc, yc, h);
    fillarea(xc + 1, yc + h / 2, pie::scratchfill, fill);
    pie::verticaledge(c, s, xc, yc, rx, ry, h);
    pie::loweredge(c, s, xc, yc, rx, ry, h);
    pie::axisedge(c, xc, yc, h);
}

}  // namespace

void diagrammawithoutpart2(const double* percent, int xc, int yc, int rx, int ry, int h,
                           const int* color, int coloroflines, int n, int leftout) {
    constexpr int scratch = pie::scratchfill;
    if (leftout >= n - 1) return;  // the slice left out is the last: nothing follows it
    // Slices with share 0 have no width and draw nothing; the cut face at the start of the
    // piece belongs to the first slice after the gap that has a share.
    int next = leftout + 1;
    while (next < n && !(percent[next] > 0)) ++next;
    if (next == n) return;

    double ugol = 0.0;
    for (int i = 0; i <= leftout; ++i) ugol = percent[i] + ugol;
    const double s = ugol;
    const double U = 2 * s;

    scratchframe(scratch, s, U, xc, yc, rx, ry, h);

    // Top faces, and the vertical edges where a slice starts on the front wall.
    ugol = s;
    for (int i = leftout + 1; i <= n - 1; ++i) {
        const double S = 2 * ugol;
        const double E = 2 * (percent[i] + ugol);
        if (!(percent[i] > 0)) continue;
        myfillsector(S, E, rx, ry, xc, yc, color[i], scratch);
        if (S > 1) pie::verticaledge(scratch, ugol, xc, yc, rx, ry, h);
        ugol = percent[i] + ugol;
    }

    // Wall pieces, each seeded just right of its own left end.
    ugol = s;
    for (int i = leftout + 1; i <= n - 1; ++i) {
        const double S = 2 * ugol;
        const double E = 2 * (percent[i] + ugol);
        if (!(percent[i] > 0)) continue;
        if (S > 1) {
            fillarea(pie::trunc(xc + rx * std::cos(S * pie::pi) + 1),
                     pie::trunc(yc - ry * std::sin(S * pie::pi) + h / 2), scratch, color[i]);
        }
        if (S <= 1 && E > 1) fillarea(xc - rx + 1, yc + h / 2, scratch, color[i]);
        ugol = percent[i] + ugol;
    }

    // The cut face at s, when it turns to the viewer.
    if (U >= 1.5) fillarea(xc + 1, yc + h / 2, scratch, color[next]);
    const pie::Point top = pie::toppoint(s, xc, yc, rx, ry);
    if (U < 0.5) {
        // Only its part above the centre shows, through the gap: the triangle between
        // the two top radii and the vertical from the top point at s.
        drwline(1, scratch, top.x, top.y, top.x, yc);
        fillarea(pie::trunc(xc + rx * std::cos(U * pie::pi) - 1),
                 pie::trunc(yc - ry * std::sin(U * pie::pi) / 2), scratch, color[next]);
    }
    if (U > 1.5) startface(coloroflines, s, xc, yc, rx, ry, h, color[next]);

    // Second pass: top faces again with their final outline, the edges at the slices'
    // ends (each the edge at the next one's start) and the frame.
    ugol = s;
    for (int i = leftout + 1; i <= n - 1; ++i) {
        const double S = 2 * ugol;
        const double E = 2 * (percent[i] + ugol);
        if (!(percent[i] > 0)) continue;
        myfillsector(S, E, rx, ry, xc, yc, color[i], coloroflines);
        if (E > 1) pie::verticaledge(coloroflines, percent[i] + ugol, xc, yc, rx, ry, h);
        ugol = percent[i] + ugol;
    }

    pie::rightsilhouette(coloroflines, xc, yc, rx, h);
    if (U <= 1) {
        if (U < 0.5) drwline(1, coloroflines, top.x, top.y, top.x, yc);
        pie::leftsilhouette(coloroflines, xc, yc, rx, h);
        myduga(1.0, 2.0, rx, ry, xc, yc + h, coloroflines);
    } else {
        myduga(U, 2.0, rx, ry, xc, yc + h, coloroflines);
        if (U < 1.5) pie::verticaledge(coloroflines, s, xc, yc, rx, ry, h);
        if (U > 1.5) {
            pie::axisedge(coloroflines, xc, yc, h);
            pie::loweredge(coloroflines, s, xc, yc, rx, ry, h);
        }
    }
}
