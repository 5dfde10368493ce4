#include "furniture/information.h"

void information(const char*, int, int, int, int, int, int) {}
