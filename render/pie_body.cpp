#include "render/pie_body.h"

#include <cmath>

#include "render/arc.h"
#include "render/geometry.h"
#include "render/sector.h"

namespace {

// The cut face at the end of the drawn part: its edge down the slice's end, its lower
// edge and the axis.
void endfaceedges(const Chart& c, int color, double s) {
    pie::verticaledge(c, color, s);
    pie::loweredge(c, color, s);
    pie::axisedge(c, color);
}

// First pass for slice i, ending at turn position end (half-turn position e): the top face
// outlined in 20, and for a slice ending more than 8.1 degrees past the leftmost point its
// wall piece, filled from one pixel left of its vertical edge. A slice whose vertical edge
// still lies in the left silhouette's column has no wall of its own (the seed would lie
// outside the pie and the fill would run over the whole view): its sliver becomes part of
// the next slice's wall piece, as for a slice ending nearer the leftmost point.
//
// leftedge is the column of the wall piece's left end: the left silhouette, or the
// vertical edge of the last slice that got a wall piece. A slice whose own edge falls in
// that column has no column of wall between them (slices under about one degree): its
// seed would lie in the piece before it and paint it over, so its sliver too is left to
// the next slice's piece.
void firstpass(const Chart& c, int i, int* leftedge) {
    const double end = c.start[i + 1];
    const double e = 2 * end;
    const int color = c.color[i];
    myfillsector(2 * c.start[i], e, c.top(), color, pie::scratchfill);
    if (!(e > 1.045)) return;
    const int column = pie::toppoint(c, end).x;
    if (column <= *leftedge) return;
    *leftedge = column;
    myduga(1.0, e, c.rim(), pie::scratchfill);
    pie::verticaledge(c, pie::scratchfill, end);
    const pie::SinCos a = pie::sincosat(e * pie::pi);
    const int x = pie::trunc(c.xc + c.rx * a.c - 1);
    const int y = pie::trunc(c.yc - c.ry * a.s + c.h / 2);
    // A fill stops at its own colour. The seed of slice 0's wall lies in the start face's
    // rectangle, already in that colour, once the slice ends beyond about 300 degrees (a
    // lone slice always): the wall is then filled through the other scratch colour first,
    // as a flat sector is, so the rectangle does not hold the fill back.
    if (getpoint(x, y) == color) fillarea(x, y, pie::scratchfill, pie::scratchoutline);
    fillarea(x, y, pie::scratchfill, color);
}

// Second pass for slice i: the top face with its final outline and, for a slice ending in
// the front half, its vertical edge and the rim from the leftmost point to its end.
void secondpass(const Chart& c, int i) {
    const double end = c.start[i + 1];
    const double e = 2 * end;
    myfillsector(2 * c.start[i], e, c.top(), c.color[i], c.coloroflines);
    if (!(e > 1)) return;
    pie::verticaledge(c, c.coloroflines, end);
    myduga(1.0, e, c.rim(), c.coloroflines);
}

}  // namespace

void diagrammawithoutpart1(const Chart& c, int count) {
    // A slice with share 0 has no width: it draws nothing, and the faces at the ends of the
    // drawn part belong to the first and the last slice that has a share.
    int first = 0, last = -1;
    while (first < count && !(c.share[first] > 0)) ++first;
    for (int i = 0; i < count; ++i)
        if (c.share[i] > 0) last = i;
    if (first == count) return;
    // The cut face at turn position 0 faces the viewer squarely; whatever the slices draw
    // over it covers it, and what they leave shows through the gap of missing slices.
    drwfillbox(1, c.color[first], c.xc, c.yc, c.xc + c.rx, c.yc + c.h);
    drwbox(1, c.coloroflines, c.xc, c.yc, c.xc + c.rx, c.yc + c.h);

    const double s = c.start[count];  // where the drawn part ends
    if (2 * s >= 1) pie::leftsilhouette(c, pie::scratchfill);
    int leftedge = c.xc - c.rx;
    for (int i = 0; i < count; ++i)
        if (c.share[i] > 0) firstpass(c, i, &leftedge);

    // Between the top (a quarter turn) and the front (three quarters) on the left, the
    // cut face at the end of the drawn part turns towards the viewer.
    if (0.5 < 2 * s && 2 * s < 1.5) {
        endfaceedges(c, pie::scratchfill, s);
        fillarea(c.xc - 1, c.yc + c.h / 2, pie::scratchfill, c.color[last]);
        endfaceedges(c, c.coloroflines, s);
    }

    for (int i = 0; i < count; ++i)
        if (c.share[i] > 0) secondpass(c, i);
    if (2 * s >= 1) pie::leftsilhouette(c, c.coloroflines);
}
