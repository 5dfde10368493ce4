#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
