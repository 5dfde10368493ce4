#include "furniture/legend.h"

void writingofprocents(const int*, const Label*, int, int, int) {}
