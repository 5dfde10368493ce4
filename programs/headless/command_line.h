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
    std::string scriptpath;  // empty for an export (below)

    // An export without a script: the first picture, or with pullout (a slice's name or
    // its number from 1) the picture of that slice held out, as shotpath, and with
    // gifpath the animation of the pull-out; the pointer left out unless pointer.
    std::string shotpath;
    std::string pullout;
    bool pointer = false;
    bool exporting() const { return scriptpath.empty(); }
};

// Adds every option of piechart-headless to app, each writing into line. Parsing refuses a
// command line that is neither a run of a script nor an export.
void describecommandline(CLI::App& app, HeadlessCommandLine& line);
