#pragma once

#include "render/geometry.h"

// Guards for the fills of slices too narrow for the drawing's own outlines: a flood fill
// is bounded only by lines of its border colour, so a seed outside the shape, or an
// outline left open, lets it run over the picture.
namespace pie {

// Whether fillarea(x, y, border, fill) would paint only pixels inside box (a fill that
// paints nothing stays inside). Reads the screen and changes nothing.
bool fillstaysin(int x, int y, int border, int fill, Box box);

// fillarea(x, y, border, fill) when the fill stays inside box; nothing otherwise.
void containedfill(int x, int y, int border, int fill, Box box);

// Whether the pixel p lies inside the triangle with the corners a, b, c (counter-clockwise
// on screen or not), at least 1 pixel from each side: a fill seeded there stays on the
// side of each line drawn between the corners.
bool wellinside(Point p, Point a, Point b, Point c);

}  // namespace pie
