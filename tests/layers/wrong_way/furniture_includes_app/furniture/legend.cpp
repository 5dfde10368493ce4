#include "app/presentation.h"
#include "platform/kit/kit.h"
