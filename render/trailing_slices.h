#pragma once

#include "render/chart.h"

// diagrammawithoutpart2 (the chart without its leading part): the solid piece of pie made
// of the chart's slices after leftout, leftout + 1 to n - 1, as it stands while slice leftout is
// pulled out.
void diagrammawithoutpart2(const Chart& chart, int leftout);
