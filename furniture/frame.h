#pragma once

#include "render/chart.h"

// ramka (frame): the chart's window from (x1, y1) to (x2, y2) with a frame band w pixels
// wide, the title in the top band and the close box with its X in the top-left corner.
void ramka(const Chart& chart);
