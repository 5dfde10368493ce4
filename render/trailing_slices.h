#pragma once

// diagrammawithoutpart2: the solid piece of pie made of slices k + 1 to n - 1.
void diagrammawithoutpart2(const double* percent, int xc, int yc, int rx, int ry, int h,
                           const int* color, int coloroflines, int n, int k);
