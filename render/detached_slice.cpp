#include "render/detached_slice.h"

void part(double, double, int, int, int, int, int, int) {}
