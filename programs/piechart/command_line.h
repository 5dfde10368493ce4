// piechart's command line, built as one CLI11 app so that an option is one line here and
// a field in PiechartCommandLine.
#pragma once

#include "app/program.h"
#include "platform/sdl/desktop_backend.h"
#include "programs/common/command_line.h"

struct PiechartCommandLine {
    ProgramSettings program;
    DesktopSettings desktop;
    DataOptions data;
};

// Adds every option of piechart to app, each writing into line.
void describecommandline(CLI::App& app, PiechartCommandLine& line);
