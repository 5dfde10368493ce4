/*
 * Registers piechart's help texts and options on a CLI11 app. Nothing is parsed here: the options
 * are bound to fields of the caller's PiechartCommandLine, which main's later parse fills before
 * it builds the backend from them.
 */
#include "programs/piechart/command_line.h"

#include "programs/common/chart_options.h"

namespace {

constexpr char description[] =
    "An interactive three-dimensional pie chart: rest the pointer on a slice to see its\n"
    "name, press a button on it to pull it out, press Esc or the close box to quit.";

// CLI11 prints this footer after the option list. It is plain text tied to no code, so a change to
// a key, the font search or an exit status has to be repeated here by hand.
constexpr char keys[] =
    "The screen font is 8x16.rk from the current folder, else from the installed data\n"
    "folder; --font FILE overrides both. Without --scale the window is twice the\n"
    "picture's size when the desktop has room for it.\n"
    "\n"
    "Keys:\n"
    "  Esc                   Quit\n"
    "  Right, Down           With --keys: the pointer onto the next slice (Left, Up:\n"
    "                        the previous; Home, End: the first, the last)\n"
    "  Enter, Space          With --keys: press, as a button does\n"
    "  F11, Alt+Enter        Fullscreen on and off\n"
    "  Ctrl+F5               Save the screen, pointer included, as a PNG in the pictures\n"
    "                        folder (XDG_PICTURES_DIR, else the home folder)\n"
    "\n"
    "Exit status: 0 after quitting, 1 when a start-up check fails (no display, too little\n"
    "video memory, no screen font, no pointer device, a data file the chart cannot show),\n"
    "2 for bad arguments. See piechart(1).";

}  // namespace

void describecommandline(CLI::App& app, PiechartCommandLine& line) {
    app.name("piechart");
    app.description(description);
    app.footer(keys);
    commonconventions(app, "piechart [OPTIONS] [FILE]");
    dataoptions(app, line.data, "FILE");

    chartoptions(app, line.program);
    // CLI11 keeps a reference to the field and writes it during parsing, so line must outlive the
    // parse.
    app.add_flag("--fullscreen", line.desktop.fullscreen, "Start in fullscreen");
    // With N = 3 the window opens at 1920 x 1440.
    decimaloption(app, "--scale", line.desktop.scale, 1, 16,
                  "Open the window at N times 640 x 480 (1 to 16)")
        ->type_name("N");
}
