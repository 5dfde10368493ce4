#pragma once

#include "render/chart.h"

// myfillsector: the flat sector of the ellipse e between two angles (half-turn units), filled
// with color and outlined (arc and both radii) in coloroflines. It is outlined in the
// scratch colour 21, filled twice from a seed half way out along its middle angle (first
// with the scratch colour 20, so pixels that already show color do not stop the second
// fill), and outlined again in coloroflines with the same primitives: no pixel of 20 or
// 21 is left.
//
// A sector narrower than 5 degrees gets no arc, and its outline would stay open; the
// chord between the ends of its two radii closes it instead, so the fills stay inside.
void myfillsector(double from, double to, Ellipse e, int color, int coloroflines);
