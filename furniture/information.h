#pragma once

#include "render/chart.h"

// information: shows (show) or erases (not show) the information bar along the bottom of
// the chart's window, the name of slice k in black on the slice's colour.
void information(const Chart& chart, int k, bool show);
