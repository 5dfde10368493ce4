#include "render/pie_body.h"

#include <cmath>

#include "render/arc.h"
#include "render/geometry.h"
#include "render/kept_trig.h"
#include "render/sector.h"

namespace {

// The cut face at the end of the drawn part: its edge down the slice's end, its lower
// edge and the axis.
void endfaceedges(int color, double s, int xc, int yc, int rx, int ry, int h) {
    pie::verticaledge(color, s, xc, yc, rx, ry, h);
    pie::loweredge(color, s, xc, yc, rx, ry, h);
    pie::axisedge(color, xc, yc, h);
}

// First pass for one slice ending at turn position end (half-turn position e): the top
// face outlined in 20, and for a slice ending more than 8.1 degrees past the leftmost
// point its wall piece, filled from one pixel left of its vertical edge. A slice whose
// vertical edge still lies in the left silhouette's column has no wall of its own (the
// seed would lie outside the pie and the fill would run over the whole view): its sliver
// becomes part of the next slice's wall piece, as for a slice ending nearer the leftmost
// point.
//
// leftedge is the column of the wall piece's left end: the left silhouette, or the
// vertical edge of the last slice that got a wall piece. A slice whose own edge falls in
// that column has no column of wall between them (slices under about one degree): its
// seed would lie in the piece before it and paint it over, so its sliver too is left to
// the next slice's piece.
void firstpass(double start, double end, int xc, int yc, int rx, int ry, int h, int color,
               int* leftedge) {
    const double e = 2 * end;
    myfillsector(2 * start, e, rx, ry, xc, yc, color, pie::scratchfill);
    if (!(e > 1.045)) return;
    const int column = pie::toppoint(end, xc, yc, rx, ry).x;
    if (column <= *leftedge) return;
    *leftedge = column;
    myduga(1.0, e, rx, ry, xc, yc + h, pie::scratchfill);
    pie::verticaledge(pie::scratchfill, end, xc, yc, rx, ry, h);
    const pie::SinCos a = pie::sincosat(e * pie::pi);
    const int x = pie::trunc(xc + rx * a.c - 1);
    const int y = pie::trunc(yc - ry * a.s + h / 2);
    // A fill stops at its own colour. The seed of slice 0's wall lies in the start face's
    // rectangle, already in that colour, once the slice ends beyond about 300 degrees (a
    // lone slice always): the wall is then filled through the other scratch colour first,
    // as a flat sector is, so the rectangle does not hold the fill back.
    if (getpoint(x, y) == color) fillarea(x, y, pie::scratchfill, pie::scratchoutline);
    fillarea(x, y, pie::scratchfill, color);
}

// Second pass for one slice: the top face with its final outline and, for a slice ending
// in the front half, its vertical edge and the rim from the leftmost point to its end.
void secondpass(double start, double end, int xc, int yc, int rx, int ry, int h, int color,
                int coloroflines) {
    const double e = 2 * end;
    myfillsector(2 * start, e, rx, ry, xc, yc, color, coloroflines);
    if (!(e > 1)) return;
    pie::verticaledge(coloroflines, end, xc, yc, rx, ry, h);
    myduga(1.0, e, rx, ry, xc, yc + h, coloroflines);
}

}  // namespace

void diagrammawithoutpart1(const double* percent, int xc, int yc, int rx, int ry, int h,
                           const int* color, int coloroflines, int count) {
    // A slice with share 0 has no width: it draws nothing, and the faces at the ends of the
    // drawn part belong to the first and the last slice that has a share.
    int first = 0, last = -1;
    while (first < count && !(percent[first] > 0)) ++first;
    for (int i = 0; i < count; ++i)
        if (percent[i] > 0) last = i;
    if (first == count) return;
    // The cut face at turn position 0 faces the viewer squarely; whatever the slices draw
    // over it covers it, and what they leave shows through the gap of missing slices.
    drwfillbox(1, color[first], xc, yc, xc + rx, yc + h);
    drwbox(1, coloroflines, xc, yc, xc + rx, yc + h);

    double s = 0.0;
    for (int i = 0; i < count; ++i) s = percent[i] + s;

    if (2 * s >= 1) pie::leftsilhouette(pie::scratchfill, xc, yc, rx, h);
    double ugol = 0.0;
    int leftedge = xc - rx;
    for (int i = 0; i < count; ++i) {
        if (percent[i] > 0)
            firstpass(ugol, percent[i] + ugol, xc, yc, rx, ry, h, color[i], &leftedge);
        ugol = percent[i] + ugol;
    }

    // Between the top (a quarter turn) and the front (three quarters) on the left, the
    // cut face at the end of the drawn part turns towards the viewer.
    if (0.5 < 2 * s && 2 * s < 1.5) {
        endfaceedges(pie::scratchfill, s, xc, yc, rx, ry, h);
        fillarea(xc - 1, yc + h / 2, pie::scratchfill, color[last]);
        endfaceedges(coloroflines, s, xc, yc, rx, ry, h);
    }

    ugol = 0.0;
    for (int i = 0; i < count; ++i) {
        if (percent[i] > 0)
            secondpass(ugol, percent[i] + ugol, xc, yc, rx, ry, h, color[i], coloroflines);
        ugol = percent[i] + ugol;
    }
    if (2 * s >= 1) pie::leftsilhouette(coloroflines, xc, yc, rx, h);
}
