#pragma once

#include <cstddef>

#include "furniture/legend.h"

// movingleft2: the pull-out of slice k, which starts at turn position ugol (ugol = angle):
// it slides out in six frames, waits for a button, slides back and the pie is redrawn.
void movingleft2(const double* percent, int xc, int yc, int rx, int ry, int h,
                 const int* color, int coloroflines, int n, int k, double ugol,
                 const Label* percents, int x1, int y1);

// Where the pull-out takes its screen block's memory from: std::malloc, unless a runner
// replaces it to try the path where no memory is left.
extern void* (*pulloutallocator)(std::size_t bytes);
