#include "render/sector.h"

#include <cmath>

#include "render/arc.h"
#include "render/geometry.h"

namespace {

// The sector's boundary: the arc, then the radius to the start and the radius to the end
// (start and end are the top points at the two angles).
void outline(double n1M_PI, double n2M_PI, int rx, int ry, int xc, int yc, pie::Point start,
             pie::Point end, int color) {
    myduga(n1M_PI, n2M_PI, rx, ry, xc, yc, color);
    if (!pie::arcdraws(n1M_PI, n2M_PI)) pie::line(color, start, end);
    pie::line(color, {xc, yc}, start);
    pie::line(color, {xc, yc}, end);
}

}  // namespace

void myfillsector(double n1M_PI, double n2M_PI, int rx, int ry, int xc, int yc, int color,
                  int coloroflines) {
    const pie::Point start = pie::toppointat(n1M_PI * pie::pi, xc, yc, rx, ry);
    const pie::Point end = pie::toppointat(n2M_PI * pie::pi, xc, yc, rx, ry);
    outline(n1M_PI, n2M_PI, rx, ry, xc, yc, start, end, pie::scratchoutline);
    const double m = ((n1M_PI + n2M_PI) / 2) * pie::pi;
    const int x = pie::trunc(rx * std::cos(m) / 2 + xc);
    const int y = pie::trunc(yc - ry * std::sin(m) / 2);
    fillarea(x, y, pie::scratchoutline, pie::scratchfill);
    fillarea(x, y, pie::scratchoutline, color);
    outline(n1M_PI, n2M_PI, rx, ry, xc, yc, start, end, coloroflines);
}
