#include "furniture/legend.h"
#include "platform/kit/kit.h"
