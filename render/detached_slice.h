#pragma once

// detachedslice: one slice as a solid piece standing on its own around the centre (xc, yc).
void detachedslice(double ugol, double percent, int xc, int yc, int rx, int ry, int h, int color);
