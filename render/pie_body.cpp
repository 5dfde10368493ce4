#include "render/pie_body.h"

void diagrammawithoutpart1(const double*, int, int, int, int, int, const int*, int, int) {}
