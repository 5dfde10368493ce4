#include "furniture/frame.h"

void ramka(int, int, int, int, int, const char*, const int*) {}
