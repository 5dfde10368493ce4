#pragma once

#include "render/chart.h"

// myduga (duga = arc): the arc of the ellipse e from the angle from * pi towards to * pi
// (half-turn units), as a dense run of 5-degree chords started every 0.18 degrees. A span
// below 5 degrees, or a start beyond the end, draws nothing.
//
// The same arcs come back again and again (every sector is outlined twice per call, the
// pie draws every top face twice and its rim arcs once per pass): the shortcuts keep the
// pixel sets of the arcs drawn and set those pixels again without redoing the
// trigonometry (shortcuts/kept_arcs.cpp). The pixels are exactly those of the chords.
void myduga(double from, double to, Ellipse e, int color);

namespace pie {

// Whether the arc draws at least one chord (its first chord's test).
bool arcdraws(double from, double to);

}  // namespace pie
