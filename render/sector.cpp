#include "render/sector.h"

#include <cmath>

#include "render/arc.h"
#include "render/contained_fill.h"
#include "render/geometry.h"

namespace {

// The sector's boundary: the arc, then the radius to the start and the radius to the end
// (start and end are the top points at the two angles).
void outline(double from, double to, Ellipse e, pie::Point start, pie::Point end, int color) {
    myduga(from, to, e, color);
    if (!pie::arcdraws(from, to)) pie::line(color, start, end);
    pie::line(color, {e.xc, e.yc}, start);
    pie::line(color, {e.xc, e.yc}, end);
}

}  // namespace

void myfillsector(double from, double to, Ellipse e, int color, int coloroflines) {
    const int xc = e.xc, yc = e.yc, rx = e.rx, ry = e.ry;
    const pie::Point start = pie::keptpointat(from * pie::pi, e);
    const pie::Point end = pie::keptpointat(to * pie::pi, e);
    outline(from, to, e, start, end, pie::scratchoutline);
    const double m = ((from + to) / 2) * pie::pi;
    const pie::SinCos middle = pie::sincosat(m);
    int x = pie::trunc(rx * middle.c / 2 + xc);
    int y = pie::trunc(yc - ry * middle.s / 2);
    bool fill = true;
    if (to - from < 1.0 / 18) {
        // Under 10 degrees the point half way out can lie on a radius or beyond it, and a
        // fill from there paints a neighbour or runs over the view. The seed is taken where
        // the sector is widest along its middle angle, well inside both radii and the
        // chord; a sector too thin to hold such a pixel is all outline and is not filled.
        fill = pie::wellinside({x, y}, {xc, yc}, start, end);
        for (int r = 19; r >= 2 && !fill; --r) {
            x = pie::trunc(rx * middle.c * r / 20 + xc);
            y = pie::trunc(yc - ry * middle.s * r / 20);
            fill = pie::wellinside({x, y}, {xc, yc}, start, end);
        }
    }
    if (fill) {
        fillarea(x, y, pie::scratchoutline, pie::scratchfill);
        fillarea(x, y, pie::scratchoutline, color);
    }
    outline(from, to, e, start, end, coloroflines);
}
