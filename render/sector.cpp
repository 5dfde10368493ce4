#include "render/sector.h"

void myfillsector(double, double, int, int, int, int, int, int) {}
