#include "app/program.h"
#include "platform/kit/kit.h"
