// piechart: the chart in a desktop window.
#include "app/program.h"
#include "platform/kit/kit_state.h"
#include "platform/sdl/desktop_backend.h"
#include "programs/piechart/command_line.h"

int main(int argc, char** argv) {
    PiechartCommandLine line;
    CLI::App app;
    describecommandline(app, line);
    if (const auto status = parsecommandline(app, argc, argv)) return *status;
    line.program.datafolder = installeddatafolder(PIECHART_DATA_FROM_PROGRAM);

    useslicepalette(line.program.palette);  // the window takes its colours when it opens
    DesktopBackend backend(line.desktop);
    kit::reset(&backend);
    programmain(line.program, line.data);
}
