// Running piechart-headless on a script, the way the tests drive the whole program.
#pragma once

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

// The picture the run wrote as dir/name (a `shot name` of its script). An unreadable
// file gives an empty image and a test failure.
IndexedImage shot(const HeadlessRun& run, const std::string& name);

// Where the build put the screen font, for tests that run the program in-process.
const char* fontfilepath();

// The log split into its lines.
std::vector<std::string> loglines(const HeadlessRun& run);
