#include "platform/kit/kit.h"
#include "app/program.h"
