#pragma once

#include "render/chart.h"
#include "render/geometry.h"

// The legend's first line has its top left pixel at (x1 + 25, y1 + 23); line i is 14 i
// rows lower.
inline int legendleft(const Chart& chart) {
    return chart.x1 + 25;
}
inline int legendtop(const Chart& chart) {
    return chart.y1 + 23;
}

// How many cells a line of the legend has beside the pie: from its left edge to the
// column before the box the pie is drawn and pulled out from (xc - rx - 1, a pixel left
// of the ellipse's leftmost point), in cells of 8 pixels, the widest a font has, so that
// no font reaches the pie. At most namecells, as a LegendLine holds.
int legendcells(const Chart& chart);

// writingofprocents: the legend, for its n slices line i in slice i's colour at
// (x1 + 25, y1 + 23 + 14 i): the chart's label i, or with names its line i.
void writingofprocents(const Chart& chart);

// The legend beside a slice held out in the box held (render/pullout.h): a line whose rows
// meet the box is drawn only as far as the column before it, so that the slice shows
// whole in front of the legend. The viewport is the window's inside before and after.
void writingofprocents(const Chart& chart, const pie::Box& held);
