// Each program's command line: --help and --version on stdout with status 0, a usage
// error in one line on stderr with status 2 and the usage, other refusals in one line
// without it, and a refused run that leaves no output behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

struct Ran {
    int status = -1;
    std::string out, err;
};

std::string readfile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// A folder of its own for each test, removed after it.
class Folder {
  public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "piechart-cli-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~Folder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    fs::path path;
};

// Runs argv in folder with stdout and stderr kept; DISPLAY is removed so that nothing
// can open a window.
Ran run(const std::vector<std::string>& argv, const fs::path& folder) {
    const fs::path out = folder / ".out", err = folder / ".err";
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0 || !std::freopen(out.c_str(), "w", stdout) ||
            !std::freopen(err.c_str(), "w", stderr))
            _exit(126);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        alarm(20);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int raw = 0;
    waitpid(child, &raw, 0);
    Ran ran;
    ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    ran.out = readfile(out);
    ran.err = readfile(err);
    fs::remove(out);
    fs::remove(err);
    return ran;
}

struct Program {
    const char* name;
    const char* path;
    std::vector<const char*> options;  // every option --help must list
};

std::vector<Program> programs() {
    std::vector<Program> all = {
        {"piechart-headless",
         PIECHART_HEADLESS,
         {"--frames", "--gif", "--log", "--font", "--palette", "--adapter", "--video-memory",
          "--no-mouse", "--no-block-memory", "SCRIPT", "--help", "--version", "Exit status"}},
        {"psf2rk", PIECHART_PSF2RK, {"INPUT", "OUTPUT", "--help", "--version", "Exit status"}},
    };
#ifdef PIECHART_DESKTOP
    all.push_back({"piechart",
                   PIECHART_DESKTOP,
                   {"--font", "--palette", "--fullscreen", "--scale", "--help", "--version", "Esc",
                    "F11", "Alt+Enter", "Ctrl+F5", "Exit status"}});
#endif
    return all;
}

TEST(CommandLine, HelpListsEveryOptionOnStdoutWithStatusZero) {
    Folder folder;
    for (const Program& p : programs()) {
        for (const char* help : {"--help", "-h"}) {
            const Ran ran = run({p.path, help}, folder.path);
            EXPECT_EQ(ran.status, 0) << p.name << " " << help;
            EXPECT_EQ(ran.err, "") << p.name;
            EXPECT_THAT(ran.out, HasSubstr(std::string("Usage: ") + p.name)) << p.name;
            for (const char* option : p.options) EXPECT_THAT(ran.out, HasSubstr(option)) << p.name;
        }
    }
}

TEST(CommandLine, VersionIsTheProjectsWithStatusZero) {
    Folder folder;
    for (const Program& p : programs()) {
        const Ran ran = run({p.path, "--version"}, folder.path);
        EXPECT_EQ(ran.status, 0) << p.name;
        EXPECT_EQ(ran.out, std::string(p.name) + " " + PIECHART_VERSION + "\n");
        EXPECT_EQ(ran.err, "");
    }
}

// What a user gets wrong on the command line: one line naming it, with the usage after it.
TEST(CommandLine, UsageErrorsAreOneLineWithTheUsageAndStatusTwo) {
    Folder folder;
    std::ofstream(folder.path / "script.txt") << "key 27\n";
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    std::vector<std::pair<std::string, Case>> cases = {
        {PIECHART_HEADLESS, {{"--bogus", "script.txt"}, "unknown option --bogus"}},
        {PIECHART_HEADLESS, {{"script.txt", "other.txt"}, "unexpected argument other.txt"}},
        {PIECHART_HEADLESS, {{}, "SCRIPT is required"}},
        {PIECHART_HEADLESS, {{"--log"}, "--log needs a value"}},
        {PIECHART_HEADLESS, {{"--frames", "", "script.txt"}, "--frames: must not be empty"}},
        {PIECHART_HEADLESS, {{"--log", "", "script.txt"}, "--log: must not be empty"}},
        {PIECHART_HEADLESS, {{"--gif=", "script.txt"}, "--gif: must not be empty"}},
        {PIECHART_HEADLESS,
         {{"--log", "a", "--log", "b", "script.txt"}, "--log is given more than once"}},
        {PIECHART_HEADLESS,
         {{"--no-mouse", "--no-mouse", "script.txt"}, "--no-mouse is given more than once"}},
        {PIECHART_HEADLESS,
         {{"--video-memory=1", "--video-memory", "2", "script.txt"},
          "--video-memory is given more than once"}},
        {PIECHART_HEADLESS, {{"--adapter", "vga", "script.txt"}, "--adapter"}},
        {PIECHART_HEADLESS, {{"--palette", "bright", "script.txt"}, "--palette"}},
        {PIECHART_HEADLESS,
         {{"--palette=contrast", "--palette=default", "script.txt"}, "given more than once"}},
        {PIECHART_PSF2RK, {{"in.psf"}, "OUTPUT is required"}},
        {PIECHART_PSF2RK, {{"--bogus", "in", "out"}, "unknown option --bogus"}},
        {PIECHART_PSF2RK, {{"in", "out", "more"}, "unexpected argument more"}},
#ifdef PIECHART_DESKTOP
        {PIECHART_DESKTOP, {{"--bogus"}, "unknown option --bogus"}},
        {PIECHART_DESKTOP, {{"--scale", "0"}, "--scale"}},
        {PIECHART_DESKTOP, {{"--scale", "two"}, "--scale"}},
        {PIECHART_DESKTOP, {{"--fullscreen", "--fullscreen"}, "given more than once"}},
        {PIECHART_DESKTOP, {{"--font", ""}, "--font: must not be empty"}},
        {PIECHART_DESKTOP, {{"--palette", "Contrast"}, "--palette"}},
#endif
    };
    for (const auto& [program, c] : cases) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const Ran ran = run(argv, folder.path);
        const std::string name = fs::path(program).filename().string();
        EXPECT_EQ(ran.status, 2) << c.says;
        EXPECT_EQ(ran.out, "") << c.says;
        EXPECT_EQ(lines(ran.err), 1) << ran.err;
        EXPECT_THAT(ran.err, StartsWith(name + ": ")) << c.says;
        EXPECT_THAT(ran.err, HasSubstr(c.says));
        EXPECT_THAT(ran.err, HasSubstr("(usage: " + name)) << c.says;
    }
    EXPECT_FALSE(fs::exists(folder.path / "a"));
}

// A script that cannot be read or is malformed is not a usage error: one line, no usage.
TEST(CommandLine, ScriptErrorsAreOneLineWithoutTheUsage) {
    Folder folder;
    std::ofstream(folder.path / "bad.txt") << "move 1\n";
    for (const char* script : {"bad.txt", "missing.txt"}) {
        const Ran ran = run({PIECHART_HEADLESS, script}, folder.path);
        EXPECT_EQ(ran.status, 2) << script;
        EXPECT_EQ(lines(ran.err), 1) << ran.err;
        EXPECT_THAT(ran.err, StartsWith("piechart-headless: ")) << script;
        EXPECT_THAT(ran.err, Not(HasSubstr("usage"))) << ran.err;
    }
}

// Every output is checked before any is made, and one made before a later one is refused
// is taken away again: a refused run leaves the folder as it was.
TEST(CommandLine, ARefusedOutputLeavesNoOtherOutputBehind) {
    Folder folder;
    std::ofstream(folder.path / "script.txt") << "key 27\n";
    std::ofstream(folder.path / "earlier.log") << "kept\n";
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "frames", "--log", "/proc/no/such.log"},
        {"--frames", "frames", "--log", "nofolder/x.log"},
        {"--log", "new.log", "--frames", "/proc/1/no/frames"},
        {"--log", "earlier.log", "--frames", "/proc/1/no/frames"},
        {"--frames", "frames", "--gif", "nofolder/x.gif"},
        {"--frames", "frames", "--log", "new.log", "missing-script.txt"},
    };
    for (std::vector<std::string> args : cases) {
        args.insert(args.begin(), PIECHART_HEADLESS);
        if (args.back() != "missing-script.txt") args.push_back("script.txt");
        const Ran ran = run(args, folder.path);
        EXPECT_EQ(ran.status, 2) << args[1] << " " << args[3];
        EXPECT_EQ(lines(ran.err), 1) << ran.err;
        EXPECT_FALSE(fs::exists(folder.path / "frames")) << ran.err;
        EXPECT_FALSE(fs::exists(folder.path / "new.log")) << ran.err;
        EXPECT_EQ(readfile(folder.path / "earlier.log"), "kept\n") << ran.err;
    }
}

}  // namespace
