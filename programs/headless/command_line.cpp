#include "programs/headless/command_line.h"

#include "programs/common/chart_options.h"

namespace {

constexpr char description[] =
    "The pie chart without a window, driven by a script of one command a line:\n"
    "move X Y, press [BITS], release, key CODE or NAME (esc, enter, space, right, left,\n"
    "up, down, home, end), polls N, shot FILE, gif; '#' starts a comment.";

constexpr char statuses[] =
    "Exit status: the program's own (0 after quitting, 1 when a start-up check fails);\n"
    "2 for bad arguments, a malformed or unreadable script, or an output that cannot be\n"
    "made or is one of the run's inputs; 3 when the script runs out while the program\n"
    "still polls; 4 when a picture or the GIF cannot be written.\n"
    "See piechart-headless(1).";

}  // namespace

void describecommandline(CLI::App& app, HeadlessCommandLine& line) {
    app.name("piechart-headless");
    app.description(description);
    app.footer(statuses);
    commonconventions(app, "piechart-headless [OPTIONS] SCRIPT");
    HeadlessOptions& machine = line.machine;
    dataoptions(app, line.data, "--data");

    app.add_option("--frames", machine.framesdir, "Write each animation frame as DIR/0001.png, ...")
        ->type_name("DIR")
        ->check(nonempty());
    app.add_option("--gif", machine.gifpath, "Write what the program shows as an animated GIF")
        ->type_name("FILE")
        ->check(nonempty());
    app.add_option("--log", line.logpath, "Write one line per platform event")
        ->type_name("FILE")
        ->check(nonempty());
    app.add_option("--font", line.program.font, "Read the screen font from FILE")
        ->type_name("FILE")
        ->check(nonempty());
    paletteoption(app, line.program.palette);
    controloptions(app, line.program.controls);
    app.add_option_function<std::string>(
           "--adapter", [&machine](const std::string&) { machine.adapter = false; },
           "Emulate a machine without a display adapter")
        ->type_name("none")
        ->check(CLI::IsMember({"none"}).description(""));
    decimaloption(app, "--video-memory", machine.videomemorykb, 0, 1048576,
                  "Emulate this much video memory (0 to 1048576, default 1024)")
        ->type_name("KB");
    app.add_flag_callback(
        "--no-mouse", [&machine] { machine.mouse = false; },
        "Emulate a machine without a pointer device");
    app.add_flag_callback(
        "--no-block-memory", [&machine] { machine.blockmemory = false; },
        "Make the pull-out's memory request fail");
    decimallistoption(app, "--frames-without", machine.without, 0, 255,
                      "Check each animation frame for these colours (0 to 255) and log those "
                      "it shows")
        ->type_name("C,...");
    app.add_option("SCRIPT", line.scriptpath, "The script to run")
        ->required()
        ->type_name("")
        ->check(nonempty());
}
