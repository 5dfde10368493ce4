#include "render/trailing_slices.h"

#include <cmath>

#include "platform/kit/kit.h"
#include "render/arc.h"
#include "render/contained_fill.h"
#include "render/geometry.h"
#include "render/sector.h"

namespace {

constexpr int scratch = pie::scratchfill;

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

// The piece of pie after the gap left by slice leftout: the gap runs from turn position g
// to s, and U = 2 s says where it closes in half turns. next is the first slice after the
// gap with a share: the cut face at s is its. top is the top point at s and foot where the
// vertical down from it ends on the way to the centre row (see backface).
struct Piece {
    const Chart& c;
    int leftout, next;
    double g, s, U;
    pie::Box box;  // the pie's box with a margin of a pixel: no fill of the piece leaves it
    bool hidden;   // slices before the gap stand in front of the cut face at s
    HiddenFace front;
    pie::Point top, foot;
    bool cutshort;  // the top faces of slices before the gap end the vertical early
};

// Slices standing in front of the cut face at s when the gap starts on the front-right
// quarter (g = the gap's start, 2 g > 1.5): the face's outline runs along their ends.
HiddenFace hiddenfront(const Chart& c, double g, double s) {
    const int xc = c.xc, yc = c.yc, h = c.h;
    HiddenFace f;
    f.centre = {xc, yc};
    f.top = pie::toppoint(c, g);
    f.rim = pie::rimpoint(c, s);
    const pie::Point ts = pie::toppoint(c, s);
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
        f.seeded = pie::wellinside({f.seedx, f.seedy}, {xc, yc}, ts, f.top);
    }
    return f;
}

void hiddenfrontedges(int color, const HiddenFace& f) {
    pie::line(color, f.centre, f.top);
    pie::line(color, f.top, f.lower);
    pie::line(color, f.lower, f.rim);
}

Piece pieceafter(const Chart& c, int leftout, int next) {
    const double g = c.start[leftout], s = c.start[leftout + 1], U = 2 * s;
    // With slices before the gap on the front-right quarter, they stand in front of the
    // cut face at s; the whole face would be painted over their top faces and walls.
    const bool hidden = U >= 1.5 && 2 * g > 1.5;
    Piece p{c,
            leftout,
            next,
            g,
            s,
            U,
            {c.xc - c.rx - 1, c.yc - c.ry - 1, c.xc + c.rx + 1, c.yc + c.ry + c.h + 1},
            hidden,
            {},
            {},
            {},
            false};
    if (hidden) p.front = hiddenfront(c, g, s);
    p.top = pie::toppoint(c, s);
    // Only the face's part above the centre shows, through the gap: the triangle between
    // the top radius at s, the vertical from its top point, and the horizontal radius at
    // the full turn. The top faces of slices before the gap lie over that triangle's
    // lower part: the vertical then ends on the radius at the gap's start, which closes
    // the triangle instead.
    p.foot = {p.top.x, c.yc};
    p.cutshort = U < 0.5 && g > 0;
    if (p.cutshort) {
        const pie::Point tg = pie::toppoint(c, g);
        if (tg.x != c.xc)
            p.foot.y = pie::trunc(c.yc + (p.top.x - c.xc) * static_cast<double>(tg.y - c.yc) /
                                             (tg.x - c.xc));
    }
    return p;
}

// The rim from U to the full turn; under 5 degrees the arc draws nothing, and the chord
// between its ends closes the wall instead.
void rimtoend(const Piece& p, int color) {
    myduga(p.U, 2.0, p.c.rim(), color);
    if (!pie::arcdraws(p.U, 2.0))
        pie::line(color, pie::rimpoint(p.c, p.s), pie::rimpoint(p.c, 1.0));
}

// The piece's frame (silhouettes, rim, the edges at s): in the scratch colour it holds the
// wall fills, in the line colour it is the final outline. At U = 1.5 exactly the face is
// edge-on, but its scratch edges are drawn all the same and the final ones cover them.
void frame(const Piece& p, int color) {
    const Chart& c = p.c;
    pie::rightsilhouette(c, color);
    if (p.U <= 1) {
        // The piece holds the leftmost point and with it the whole front rim.
        pie::leftsilhouette(c, color);
        myduga(1.0, 2.0, c.rim(), color);
        return;
    }
    rimtoend(p, color);
    if (p.U < 1.5) pie::verticaledge(c, color, p.s);
    if (p.U >= 1.5 && p.hidden) {
        hiddenfrontedges(color, p.front);
    } else if (p.U >= 1.5) {
        pie::axisedge(c, color);
        pie::loweredge(c, color, p.s);
    }
}

// The top faces of the slices after the gap: first outlined in the scratch colour with the
// vertical edges where a slice starts on the front wall, at last in the line colour with
// the edges at the slices' ends (each the edge at the next one's start).
void topfaces(const Piece& p, bool last) {
    const Chart& c = p.c;
    for (int i = p.leftout + 1; i < c.n; ++i) {
        if (!(c.share[i] > 0)) continue;
        const double S = 2 * c.start[i], E = 2 * c.start[i + 1];
        myfillsector(S, E, c.top(), c.color[i], last ? c.coloroflines : scratch);
        if (!last && S > 1) pie::verticaledge(c, scratch, c.start[i]);
        if (last && E > 1) pie::verticaledge(c, c.coloroflines, c.start[i + 1]);
    }
}

// Wall pieces, each seeded just right of its own left end. A slice that starts within a
// pixel of the full turn has no column of wall left of the right silhouette: its seed
// would lie outside the pie and the fill would run over the whole view.
void wallpieces(const Piece& p) {
    const Chart& c = p.c;
    for (int i = p.leftout + 1; i < c.n; ++i) {
        if (!(c.share[i] > 0)) continue;
        const double S = 2 * c.start[i], E = 2 * c.start[i + 1];
        const int seedx = pie::trunc(c.xc + c.rx * std::cos(S * pie::pi) + 1);
        if (S > 1 && seedx < c.xc + c.rx) {
            fillarea(seedx, pie::trunc(c.yc - c.ry * std::sin(S * pie::pi) + c.h / 2), scratch,
                     c.color[i]);
        }
        if (S <= 1 && E > 1) fillarea(c.xc - c.rx + 1, c.yc + c.h / 2, scratch, c.color[i]);
    }
}

// The cut face at s, when it turns to the viewer, filled inside the frame's edges.
void fillcutface(const Piece& p) {
    const Chart& c = p.c;
    if (!(p.U >= 1.5)) return;
    if (!p.hidden) {
        fillarea(c.xc + 1, c.yc + c.h / 2, scratch, c.color[p.next]);
    } else if (p.front.seeded) {
        pie::containedfill(p.front.seedx, p.front.seedy, scratch, c.color[p.next], p.box);
    }
}

// The cut face at s seen through a gap closing on the back-right quarter (U < 0.5): the
// triangle above the centre row, or the one the slices before the gap leave of it.
void backface(const Piece& p) {
    const Chart& c = p.c;
    const pie::Point top = p.top, foot = p.foot;
    if (p.U < 0.5 && !p.cutshort) {
        drwline(1, scratch, top.x, top.y, foot.x, foot.y);
        fillarea(pie::trunc(c.xc + c.rx * std::cos(p.U * pie::pi) - 1),
                 pie::trunc(c.yc - c.ry * std::sin(p.U * pie::pi) / 2), scratch, c.color[p.next]);
    } else if (p.cutshort) {
        drwline(1, scratch, top.x, top.y, foot.x, foot.y);
        drwline(1, scratch, c.xc, c.yc, foot.x, foot.y);
        const int x = (c.xc + top.x + foot.x) / 3, y = (c.yc + top.y + foot.y) / 3;
        if (pie::wellinside({x, y}, {c.xc, c.yc}, top, foot))
            pie::containedfill(x, y, scratch, c.color[p.next], p.box);
        drwline(1, c.coloroflines, c.xc, c.yc, foot.x, foot.y);
    }
}

// The cut face at s seen whole (U > 1.5, nothing in front of it): its three edges, a fill
// inside them, and the edges again in the line colour; with slices in front, the edges of
// the part they leave.
void frontface(const Piece& p) {
    const Chart& c = p.c;
    if (p.hidden) {
        pie::verticaledge(c, c.coloroflines, p.s);
        hiddenfrontedges(c.coloroflines, p.front);
        return;
    }
    pie::verticaledge(c, scratch, p.s);
    pie::loweredge(c, scratch, p.s);
    pie::axisedge(c, scratch);
    fillarea(c.xc + 1, c.yc + c.h / 2, scratch, c.color[p.next]);
    pie::verticaledge(c, c.coloroflines, p.s);
    pie::loweredge(c, c.coloroflines, p.s);
    pie::axisedge(c, c.coloroflines);
}

}  // namespace

void diagrammawithoutpart2(const Chart& c, int leftout) {
    if (leftout >= c.n - 1) return;  // the slice left out is the last: nothing follows it
    // Slices with share 0 have no width and draw nothing; the cut face at the start of the
    // piece belongs to the first slice after the gap that has a share.
    int next = leftout + 1;
    while (next < c.n && !(c.share[next] > 0)) ++next;
    if (next == c.n) return;
    const Piece p = pieceafter(c, leftout, next);

    // First pass: every outline in the scratch colour, and the fills inside them.
    frame(p, scratch);
    topfaces(p, false);
    wallpieces(p);
    fillcutface(p);
    backface(p);
    if (p.U > 1.5) frontface(p);

    // Second pass: top faces again with their final outline, the edges at the slices'
    // ends and the frame, which cover every scratch line.
    topfaces(p, true);
    if (p.U < 0.5) drwline(1, c.coloroflines, p.top.x, p.top.y, p.foot.x, p.foot.y);
    frame(p, c.coloroflines);
}
