#include "render/arc.h"

void myduga(double, double, int, int, int, int, int) {}
