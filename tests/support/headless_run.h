// Running piechart-headless on a script, the way the tests drive the whole program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/png_image.h"

struct HeadlessRun {
    int status = -1;                  // exit status; 128 + signal when it was killed
    std::string log;                  // the --log file
    std::string errors;               // what it wrote to stderr
    std::string dir;                  // its working directory
    std::vector<std::string> frames;  // paths of the --frames pictures, in order
};

// Runs piechart-headless in a fresh temporary working directory (8x16.rk copied in
// unless withfont is false) on the script text, with extra args. --log and --frames are
// added here; the frames go to dir/frames. The directories are removed when the test
// program ends (kept when PIECHART_KEEP_RUNS is set).
HeadlessRun runheadless(const std::string& script, const std::vector<std::string>& args = {},
                        bool withfont = true);

// A run set up by the test itself, for the runner's own failures.
struct RunSetup {
    std::vector<std::string> args;  // all options: no --log or --frames is added
    std::string scriptarg;          // the script argument; empty: the script text's file
    bool script = true;             // false: no script argument at all (an export)
    std::string input;              // standard input: this file of the run's folder, if named
    bool withfont = true;
    // Called with the run's folder once the script and font are in it, before the run;
    // false skips the run (status stays -1).
    std::function<bool(const std::string& dir)> prepare;
    long filesizelimit = 0;  // bytes: RLIMIT_FSIZE for the run (writes past it fail), 0 none
};
HeadlessRun runheadless(const std::string& script, const RunSetup& setup);

// The picture the run wrote as dir/name (a `shot name` of its script). An unreadable
// file gives an empty image and a test failure.
IndexedImage shot(const HeadlessRun& run, const std::string& name);

// Where the build put the screen font, for tests that run the program in-process.
const char* fontfilepath();
// And the glyph file beside it, which a run finds when it is copied into the run's folder.
const char* glyphfilepath();

// The log split into its lines.
std::vector<std::string> loglines(const HeadlessRun& run);
