#include "platform/files/output_file.h"
#include "platform/kit/kit_state.h"
