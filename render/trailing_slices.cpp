#include "render/trailing_slices.h"

void diagrammawithoutpart2(const double*, int, int, int, int, int, const int*, int, int, int) {}
