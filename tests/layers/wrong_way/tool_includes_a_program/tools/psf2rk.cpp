#include "platform/files/output_file.h"
#include "programs/common/command_line.h"
#include "programs/headless/command_line.h"
