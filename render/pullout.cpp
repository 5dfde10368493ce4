#include "render/pullout.h"

#include <cstdlib>

void* (*pulloutallocator)(std::size_t bytes) = std::malloc;

void movingleft2(const double*, int, int, int, int, int, const int*, int, int, int, double, const Label*, int, int) {}
