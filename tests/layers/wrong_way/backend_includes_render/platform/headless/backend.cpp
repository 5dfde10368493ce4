#include "platform/kit/kit.h"
#include "render/pullout.h"
