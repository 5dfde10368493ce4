/*
 * Describes the headless program's command line, which takes one of two forms: running a script,
 * or exporting pictures without one. describecommandline ties each option to a field of
 * HeadlessCommandLine, drawing on the shared helpers for the data, chart and number options.
 * Single values are checked as they are read; whether the options fit together is judged by
 * formproblem once all are in. Its complaint is thrown inside the parse and so ends like any other
 * usage error.
 */
#include "programs/headless/command_line.h"

#include "programs/common/chart_options.h"

namespace {

constexpr char description[] =
    "The pie chart without a window, driven by a script of one command a line:\n"
    "move X Y, press [BITS], release, key CODE or NAME (esc, enter, space, right, left,\n"
    "up, down, home, end), polls N, shot FILE, gif; '#' starts a comment. Without a script it "
    "exports: --shot OUT.png writes the chart as it starts,\n"
    "or with --pullout the slice held out; --gif OUT.gif with --pullout its animation.";

// Printed in brackets at the end of a usage error, which is one line, so it must hold no line
// break.
constexpr char usage[] =
    "piechart-headless [OPTIONS] SCRIPT | --shot OUT.png [--pullout NAME|N] | --gif OUT.gif "
    "--pullout NAME|N";

// A command line that is neither a script's run nor an export, or mixes the two.
std::string formproblem(const HeadlessCommandLine& line) {
    // --gif belongs to both forms, so its path lies with the machine's options and it is not
    // refused beside a script.
    const bool shot = !line.shotpath.empty(), gif = !line.machine.gifpath.empty();
    const bool pullout = !line.pullout.empty();
    // The script's form: options that only an export understands are refused rather than ignored.
    // The first one found is the one told.
    if (!line.exporting()) {
        if (shot) return "--shot exports without a script: give SCRIPT or --shot, not both";
        if (pullout) return "--pullout exports without a script: give SCRIPT or --pullout";
        if (line.pointer) return "--pointer is for an export: a script's shots show the pointer";
        return {};
    }
    // An export needs somewhere to write: --pullout 2 on its own names a slice but no output, and
    // ends here.
    if (!shot && !gif)
        return "SCRIPT is required, or --shot OUT.png to export the chart without one";
    // --shot can do without --pullout, as the chart at its start is a picture already; a GIF here
    // has only the pull-out to record. With both outputs given, --pullout is still required.
    if (gif && !pullout)
        return "--gif without a script records a pull-out: give --pullout NAME|N as well";
    return {};
}

constexpr char statuses[] =
    "Exit status: the program's own (0 after quitting, 1 when a start-up check fails);\n"
    "2 for bad arguments, a malformed or unreadable script, or an output that cannot be\n"
    "made or is one of the run's inputs; 3 when the script runs out while the program\n"
    "still polls; 4 when a picture or the GIF cannot be written.\n"
    "See piechart-headless(1).";

}  // namespace

void describecommandline(CLI::App& app, HeadlessCommandLine& line) {
    // Named before commonconventions, which builds the version text from the name at once.
    app.name("piechart-headless");
    app.description(description);
    app.footer(statuses);
    commonconventions(app, usage);
    HeadlessOptions& machine = line.machine;
    // As "--data" the file is an option, which leaves SCRIPT the only positional argument.
    dataoptions(app, line.data, "--data");

    app.add_option("--frames", machine.framesdir, "Write each animation frame as DIR/0001.png, ...")
        ->type_name("DIR")
        ->check(nonempty());
    app.add_option("--gif", machine.gifpath,
                   "Write what the program shows as an animated GIF (without a script: the "
                   "pull-out of --pullout)")
        ->type_name("FILE")
        ->check(nonempty());
    app.add_option("--log", line.logpath, "Write one line per platform event")
        ->type_name("FILE")
        ->check(nonempty());
    chartoptions(app, line.program);
    // The value itself is unused, because the check lets nothing but "none" through.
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
    // The factor applies to both sides, so the pixels grow with its square: 8 makes 64 times as
    // many.
    decimaloption(app, "--scale", machine.scale, 1, 8,
                  "Write each picture N times as wide and high (1 to 8, default 1)")
        ->type_name("N");

    // The export without a script.
    app.add_option("--shot", line.shotpath,
                   "Export without a script: the chart as it starts, or with --pullout the "
                   "slice held out, as a PNG")
        ->type_name("FILE")
        ->check(nonempty());
    app.add_option("--pullout", line.pullout,
                   "The slice the export pulls out: its name as in the data, or its number "
                   "from 1 round the pie")
        ->type_name("NAME|N")
        ->check(nonempty());
    app.add_flag("--pointer", line.pointer, "Show the pointer in the export's pictures");

    // Not marked as required, since an export has no script; formproblem reports the case where
    // neither form is given.
    app.add_option("SCRIPT", line.scriptpath, "The script to run (- for standard input)")
        ->type_name("")
        ->check(nonempty());
    // CLI11 calls this after the options have been stored, so formproblem sees the complete line
    // whatever the order of the arguments. --help and --version have ended the parse before it,
    // and are thus not held to either form.
    app.callback([&line] {
        if (const std::string problem = formproblem(line); !problem.empty())
            throw CLI::ValidationError(problem);
    });
}
