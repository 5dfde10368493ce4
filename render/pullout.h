#pragma once

#include "furniture/legend.h"

// movingleft2: the pull-out of slice k, which starts at turn position ugol (ugol = angle):
// it slides out in six frames, waits for a button, slides back and the pie is redrawn.
void movingleft2(const double* percent, int xc, int yc, int rx, int ry, int h, const int* color,
                 int coloroflines, int n, int k, double ugol, const Label* percents, int x1,
                 int y1);
