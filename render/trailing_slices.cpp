#include "render/trailing_slices.h"

#include <cmath>

#include "platform/kit/kit.h"
#include "render/arc.h"
#include "render/contained_fill.h"
#include "render/geometry.h"
#include "render/sector.h"

namespace {

// The rim from U to the full turn; under 5 degrees the arc draws nothing, and the chord
// between its ends closes the wall instead.
void rimtoend(int c, double s, double U, int xc, int yc, int rx, int ry, int h) {
    myduga(U, 2.0, rx, ry, xc, yc + h, c);
    if (!pie::arcdraws(U, 2.0))
        pie::line(c, pie::rimpoint(s, xc, yc, rx, ry, h), pie::rimpoint(1.0, xc, yc, rx, ry, h));
}

// The part of the cut face at s that shows when slices before the gap stand in front of
// it. Those slices hide everything of the face behind their top faces and walls, so what
// shows is bounded by the top radius at s, the vertical edge at s, the lower edge at s
// from the rim point at s to the column of gapx, the vertical up that column to the top
// point at the gap's start, and the top radius there.
struct HiddenFace {
    pie::Point centre, top, lower, rim;  // C, the top point at the gap's start, L, rim at s
    bool seeded = false;
    int seedx = 0, seedy = 0;
};

// Slices standing in front of the cut face at s when the gap starts on the front-right
// quarter (g = the gap's start, 2 g > 1.5): the face's outline runs along their ends.
HiddenFace hiddenfront(double g, double s, int xc, int yc, int rx, int ry, int h) {
    HiddenFace f;
    f.centre = {xc, yc};
    f.top = pie::toppoint(g, xc, yc, rx, ry);
    f.rim = pie::rimpoint(s, xc, yc, rx, ry, h);
    const pie::Point ts = pie::toppoint(s, xc, yc, rx, ry);
    auto lowerat = [&](int x) {
        if (f.rim.x == xc) return yc + h;
        return pie::trunc((yc + h) +
                          (x - xc) * static_cast<double>(f.rim.y - (yc + h)) / (f.rim.x - xc));
    };
    f.lower = {f.top.x, lowerat(f.top.x)};
    const int x = f.top.x + 1;
    if (x < ts.x) {
        // The column right of the gap's edge, half way between the top radius at s and
        // the lower edge at s.
        const double upper = yc + (x - xc) * static_cast<double>(ts.y - yc) / (ts.x - xc);
        f.seedx = x;
        f.seedy = pie::trunc((upper + lowerat(x)) / 2);
        f.seeded = true;
    } else {
        f.seedx = (xc + ts.x + f.top.x) / 3;
        f.seedy = (yc + ts.y + f.top.y) / 3;
        f.seeded = pie::wellinside(f.seedx, f.seedy, xc, yc, ts.x, ts.y, f.top.x, f.top.y);
    }
    return f;
}

void hiddenfrontedges(int c, const HiddenFace& f) {
    pie::line(c, f.centre, f.top);
    pie::line(c, f.top, f.lower);
    pie::line(c, f.lower, f.rim);
}

// The piece begins where the slice left out ends, at turn position s; U = 2 s says where
// the gap left by that slice closes. This scratch frame (silhouettes, rim, the edges at s)
// holds the wall fills; the final frame differs at U = 1.5 exactly, where the face is
// edge-on.
void scratchframe(int c, double s, double U, int xc, int yc, int rx, int ry, int h,
                  const HiddenFace* front) {
    pie::rightsilhouette(c, xc, yc, rx, h);
    if (U <= 1) {
        // The piece holds the leftmost point and with it the whole front rim.
        pie::leftsilhouette(c, xc, yc, rx, h);
        myduga(1.0, 2.0, rx, ry, xc, yc + h, c);
    } else {
        rimtoend(c, s, U, xc, yc, rx, ry, h);
        if (U < 1.5) pie::verticaledge(c, s, xc, yc, rx, ry, h);
        if (U >= 1.5 && front != nullptr) {
            hiddenfrontedges(c, *front);
        } else if (U >= 1.5) {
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
    for (int i = 0; i < leftout; ++i) ugol = percent[i] + ugol;
    const double g = ugol;  // where the gap starts
    ugol = percent[leftout] + ugol;
    const double s = ugol;
    const double U = 2 * s;
    const pie::Box box{xc - rx - 1, yc - ry - 1, xc + rx + 1, yc + ry + h + 1};

    // With slices before the gap on the front-right quarter, they stand in front of the
    // cut face at s; the whole face would be painted over their top faces and walls.
    HiddenFace frontface;
    const bool hidden = U >= 1.5 && 2 * g > 1.5;
    if (hidden) frontface = hiddenfront(g, s, xc, yc, rx, ry, h);
    const HiddenFace* front = hidden ? &frontface : nullptr;

    scratchframe(scratch, s, U, xc, yc, rx, ry, h, front);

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

    // Wall pieces, each seeded just right of its own left end. A slice that starts within
    // a pixel of the full turn has no column of wall left of the right silhouette: its seed
    // would lie outside the pie and the fill would run over the whole view.
    ugol = s;
    for (int i = leftout + 1; i <= n - 1; ++i) {
        const double S = 2 * ugol;
        const double E = 2 * (percent[i] + ugol);
        if (!(percent[i] > 0)) continue;
        const int seedx = pie::trunc(xc + rx * std::cos(S * pie::pi) + 1);
        if (S > 1 && seedx < xc + rx) {
            fillarea(seedx, pie::trunc(yc - ry * std::sin(S * pie::pi) + h / 2), scratch, color[i]);
        }
        if (S <= 1 && E > 1) fillarea(xc - rx + 1, yc + h / 2, scratch, color[i]);
        ugol = percent[i] + ugol;
    }

    // The cut face at s, when it turns to the viewer.
    if (U >= 1.5 && hidden) {
        if (frontface.seeded)
            pie::containedfill(frontface.seedx, frontface.seedy, scratch, color[next], box);
    } else if (U >= 1.5) {
        fillarea(xc + 1, yc + h / 2, scratch, color[next]);
    }
    const pie::Point top = pie::toppoint(s, xc, yc, rx, ry);
    // Only the face's part above the centre shows, through the gap: the triangle between
    // the top radius at s, the vertical from its top point, and the horizontal radius at
    // the full turn. The top faces of slices before the gap lie over that triangle's
    // lower part: the vertical then ends on the radius at the gap's start, which closes
    // the triangle instead.
    pie::Point foot{top.x, yc};
    const bool cutshort = U < 0.5 && g > 0;
    if (cutshort) {
        const pie::Point tg = pie::toppoint(g, xc, yc, rx, ry);
        if (tg.x != xc)
            foot.y = pie::trunc(yc + (top.x - xc) * static_cast<double>(tg.y - yc) / (tg.x - xc));
    }
    if (U < 0.5 && !cutshort) {
        drwline(1, scratch, top.x, top.y, foot.x, foot.y);
        fillarea(pie::trunc(xc + rx * std::cos(U * pie::pi) - 1),
                 pie::trunc(yc - ry * std::sin(U * pie::pi) / 2), scratch, color[next]);
    } else if (cutshort) {
        drwline(1, scratch, top.x, top.y, foot.x, foot.y);
        drwline(1, scratch, xc, yc, foot.x, foot.y);
        const int x = (xc + top.x + foot.x) / 3, y = (yc + top.y + foot.y) / 3;
        if (pie::wellinside(x, y, xc, yc, top.x, top.y, foot.x, foot.y))
            pie::containedfill(x, y, scratch, color[next], box);
        drwline(1, coloroflines, xc, yc, foot.x, foot.y);
    }
    if (U > 1.5 && hidden) {
        pie::verticaledge(coloroflines, s, xc, yc, rx, ry, h);
        hiddenfrontedges(coloroflines, frontface);
    } else if (U > 1.5) {
        startface(coloroflines, s, xc, yc, rx, ry, h, color[next]);
    }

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
        if (U < 0.5) drwline(1, coloroflines, top.x, top.y, foot.x, foot.y);
        pie::leftsilhouette(coloroflines, xc, yc, rx, h);
        myduga(1.0, 2.0, rx, ry, xc, yc + h, coloroflines);
    } else {
        rimtoend(coloroflines, s, U, xc, yc, rx, ry, h);
        if (U < 1.5) pie::verticaledge(coloroflines, s, xc, yc, rx, ry, h);
        // At U = 1.5 exactly the face is edge-on, but its scratch edges were drawn all
        // the same and are covered here.
        if (U >= 1.5 && hidden) {
            hiddenfrontedges(coloroflines, frontface);
        } else if (U >= 1.5) {
            pie::axisedge(coloroflines, xc, yc, h);
            pie::loweredge(coloroflines, s, xc, yc, rx, ry, h);
        }
    }
}
