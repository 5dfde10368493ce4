#include "platform/kit/kit.h"
#include "app/presentation.h"
