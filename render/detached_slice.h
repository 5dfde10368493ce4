#pragma once

#include "render/chart.h"

// detachedslice: the chart's slice k as a solid piece standing on its own, its top face
// centred on (xc, yc), in its colour with black outlines.
void detachedslice(const Chart& chart, int k, int xc, int yc);
