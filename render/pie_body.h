#pragma once

// diagrammawithoutpart1 (diagramma = chart): the solid pie of the first k slices.
void diagrammawithoutpart1(const double* percent, int xc, int yc, int rx, int ry, int h,
                           const int* color, int coloroflines, int k);
