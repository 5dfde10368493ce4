/*
 * Starts the headless program as a child process in its own folder and gathers what it leaves
 * there into a HeadlessRun. The short runheadless only builds a RunSetup and hands it to the
 * other, which does the work; shot and loglines then read from the finished run. Setup trouble is
 * recorded as a non-fatal test failure, so callers still get a value back.
 */
#include "tests/support/headless_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "tests/support/process.h"

namespace fs = std::filesystem;

namespace {

// A run that outlives this is stuck in a loop that never polls; the alarm ends it.
constexpr unsigned runseconds = 20;

}  // namespace

HeadlessRun runheadless(const std::string& script, const std::vector<std::string>& args,
                        bool withfont) {
    RunSetup setup;
    setup.withfont = withfont;
    // The folder's name is known only inside the other overload, so the paths are built in this
    // callback. Capturing by reference works because that call returns before setup and args go
    // away.
    setup.prepare = [&setup, &args](const std::string& dir) {
        setup.args = {"--log", (fs::path(dir) / "log.txt").string(), "--frames",
                      (fs::path(dir) / "frames").string()};
        setup.args.insert(setup.args.end(), args.begin(), args.end());
        return true;
    };
    return runheadless(script, setup);
}

HeadlessRun runheadless(const std::string& script, const RunSetup& setup) {
    HeadlessRun run;
    fs::path dir = newrunfolder();
    if (dir.empty()) {
        ADD_FAILURE() << "cannot make a temporary folder for the run";
        return run;
    }
    run.dir = dir.string();
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the child starts.
    std::ofstream(dir / "script.txt", std::ios::binary) << script;
    if (setup.withfont) fs::copy_file(PIECHART_FONT_FILE, dir / "8x16.rk");
    if (setup.prepare && !setup.prepare(run.dir)) return run;

    std::vector<std::string> argv = {PIECHART_HEADLESS};
    argv.insert(argv.end(), setup.args.begin(), setup.args.end());
    if (setup.script)
        argv.push_back(setup.scriptarg.empty() ? (dir / "script.txt").string() : setup.scriptarg);
    ChildOptions options;
    options.cwd = dir.string();
    options.stdoutfile = (dir / "stdout.txt").string();
    options.stderrfile = (dir / "stderr.txt").string();
    if (!setup.input.empty()) options.stdinfile = (dir / setup.input).string();
    options.alarmseconds = runseconds;
    options.filesizelimit = setup.filesizelimit;
    run.status = Child::start(argv, options).wait();

    // Only these fixed names are collected, so a RunSetup's own args must use them too.
    run.log = readwholefile(dir / "log.txt");
    run.errors = readwholefile(dir / "stderr.txt");
    // With an error code, a missing frames folder gives an empty loop instead of an exception.
    std::error_code missing;
    for (const fs::directory_entry& e : fs::directory_iterator(dir / "frames", missing)) {
        run.frames.push_back(e.path().string());
    }
    // Directory order is unspecified. The sort compares text, so "10" would come before "9".
    std::sort(run.frames.begin(), run.frames.end());
    return run;
}

IndexedImage shot(const HeadlessRun& run, const std::string& name) {
    IndexedImage image;
    if (!readindexedpng((fs::path(run.dir) / name).string(), &image)) {
        ADD_FAILURE() << "no readable picture " << name << " in " << run.dir
                      << "\nstderr: " << run.errors;
    }
    return image;
}

std::vector<std::string> loglines(const HeadlessRun& run) {
    std::vector<std::string> lines;
    std::istringstream in(run.log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

const char* fontfilepath() {
    return PIECHART_FONT_FILE;
}

const char* glyphfilepath() {
    return PIECHART_GLYPH_FILE;
}
