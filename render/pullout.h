#pragma once

#include "render/chart.h"

// movingleft2: the pull-out of the chart's slice k: it slides out in six frames, waits for
// a button, slides back and the pie is redrawn.
void movingleft2(const Chart& chart, int k);
