#pragma once

// diagrammawithoutpart2 (the chart without its leading part): the solid piece of pie made
// of the slices after leftout, leftout + 1 to n - 1, as it stands while slice leftout is
// pulled out.
void diagrammawithoutpart2(const double* percent, int xc, int yc, int rx, int ry, int h,
                           const int* color, int coloroflines, int n, int leftout);
