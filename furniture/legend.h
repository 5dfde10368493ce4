#pragma once

#include "render/chart.h"

// writingofprocents: the legend, the chart's label i in slice i's colour at (x1 + 25,
// y1 + 23 + 14 i), for its n slices.
void writingofprocents(const Chart& chart);
