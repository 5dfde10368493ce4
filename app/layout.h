// The chart value the start-up lays out (render/chart.h).
#pragma once

#include "render/chart.h"

// The chart for the n slices on the screen of the graphics mode (maxx and maxy as res640
// sets them): the window over the whole screen with a band of 20, the pie of radii 75 and
// 30, 50 high, at the screen's centre, the colour table, and the values turned into
// shares, starts and labels; the values themselves are left as they are. They are values
// sharesvalid accepts.
Chart makechart(const char* title, const Name* names, const double* values, int n);
