#pragma once

// myfillsector: the flat elliptic sector between two angles (half-turn units), filled
// with color and outlined (arc and both radii) in coloroflines.
void myfillsector(double n1M_PI, double n2M_PI, int rx, int ry, int xc, int yc, int color,
                  int coloroflines);
