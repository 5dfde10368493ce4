#include <SDL.h>

#include "render/pullout.h"
