#pragma once

#include "render/chart.h"

// myduga (duga = arc): the arc of the ellipse e from the angle from * pi towards to * pi
// (half-turn units), as a dense run of 5-degree
// chords started every 0.18 degrees. A span below 5 degrees, or a start beyond the end,
// draws nothing.
//
// The same arcs come back again and again (every sector is outlined twice per call, the
// pie draws every top face twice and its rim arcs once per pass), so myduga keeps the
// pixel sets of the arcs it has drawn and sets those pixels again without redoing the
// trigonometry. The pixels are exactly those of the chords.
void myduga(double from, double to, Ellipse e, int color);

namespace pie {

// The arc as the chords define it: one kit line per chord, nothing kept. The reference
// the kept pixel sets are held to, and the one whose lines are the real chords.
void mydugadirect(double from, double to, Ellipse e, int color);

// Whether the arc draws at least one chord (its first chord's test).
bool arcdraws(double from, double to);

// Keeping pixel sets is on from the start; off, myduga draws every chord itself. Either
// call forgets every kept arc. kit::reset starts it afresh: nothing kept, keeping on.
void setarccache(bool on);

}  // namespace pie
