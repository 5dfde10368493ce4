// piechart: the chart in a desktop window.
#include "app/messages.h"
#include "app/program.h"
#include "platform/kit/kit_state.h"
#include "platform/sdl/desktop_backend.h"
#include "platform/sdl/message_box.h"
#include "programs/piechart/command_line.h"

int main(int argc, char** argv) {
    // Started from a file manager or a menu there is no terminal to read a refusal on:
    // every one, a usage error's too, also comes up in a message box.
    setmessagesink(telldesktop);
    PiechartCommandLine line;
    CLI::App app;
    describecommandline(app, line);
    if (const auto status = parsecommandline(app, argc, argv, telldesktop)) return *status;
    line.program.datafolder = installeddatafolder(PIECHART_DATA_FROM_PROGRAM);

    useslicepalette(line.program.palette);  // the window takes its colours when it opens
    DesktopBackend backend(line.desktop);
    kit::reset(&backend);
    programmain(line.program, line.data);
}
