// piechart-headless's command line, built as one CLI11 app so that an option is one line
// here and a field in HeadlessCommandLine.
#pragma once

#include <string>

#include "app/program.h"
#include "platform/headless/headless_backend.h"
#include "programs/common/command_line.h"

struct HeadlessCommandLine {
    ProgramSettings program;
    DataOptions data;
    HeadlessOptions machine;  // its log is opened by main, from logpath
    std::string logpath;
    std::string scriptpath;
};

// Adds every option of piechart-headless to app, each writing into line.
void describecommandline(CLI::App& app, HeadlessCommandLine& line);
