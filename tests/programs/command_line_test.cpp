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
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Starts each built program as a child process and compares its exit status, stdout and stderr
// with tables of expected results. A test creates a Folder, puts any input files in it and hands
// its path to run, which executes there and returns a Ran. The tests then check the captured text
// with readfile, lines and gmock matchers, and some also look for files in the folder. The build
// supplies program paths, version and source directory as macros, and the desktop program's cases
// are compiled in only when PIECHART_DESKTOP is defined. Case loops mostly use EXPECT, so one
// failing case does not hide the later ones.
struct Ran {
    // Stays -1 until run fills it in, a value no exit status can have.
    int status = -1;
    std::string out, err;
};

// A file that cannot be opened reads as an empty string, because the stream buffer then yields no
// characters. Callers that need the file to exist must check for that themselves, as the manual
// page test does.
std::string readfile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts newline characters, not pieces of text: "a\n" gives 1 and "a" without its newline gives
// 0. An expected count of 1 therefore also demands that the message ends its line.
int lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// A folder of its own for each test, removed after it.
class Folder {
  public:
    // mkdtemp overwrites the X's in place and creates the directory, so it needs the writable
    // buffer of pattern, which afterwards holds the real name. If it fails, path is empty, and
    // run's chdir to it then fails with status 126.
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "piechart-cli-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : "";
    }
    // Filesystem errors go into ignored instead of being thrown out of the destructor. An empty
    // path means no directory was created, so there is nothing to remove. The directory goes with
    // the object, so a Folder has to outlive every run that uses its path.
    ~Folder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    fs::path path;
};

// Runs argv in folder with stdout and stderr kept; DISPLAY is removed so that nothing
// can open a window.
Ran run(const std::vector<std::string>& argv, const fs::path& folder) {
    // Both paths are used by the child after its chdir and by the parent without one, so folder
    // has to be absolute for the two to mean the same files.
    const fs::path out = folder / ".out", err = folder / ".err";
    const pid_t child = fork();
    if (child == 0) {
        // The redirections replace the descriptors that the executed program inherits. A failed
        // set-up leaves through _exit, which neither flushes stdio buffers copied from the test
        // process nor runs its exit handlers. Status 126 here and 127 after execv differ from the
        // 0, 1 and 2 the tests expect.
        if (chdir(folder.c_str()) != 0 || !std::freopen(out.c_str(), "w", stdout) ||
            !std::freopen(err.c_str(), "w", stderr))
            _exit(126);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        // SDL's dummy driver plays to no device, so a run needs no sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A pending alarm survives execv. A program that hangs is ended by SIGALRM after 20
        // seconds, unless it handles that signal, so the parent's waitpid does not block for good.
        alarm(20);
        std::vector<char*> args;
        // execv wants pointers to non-const char but does not change the strings. The pointers
        // stay valid because argv outlives the call, and the null pointer added after the loop
        // marks the end of the list.
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // Returns only on failure. There is no search through PATH, so argv[0] must be a path to
        // the program, and a relative one would be resolved from folder because of the chdir
        // above.
        execv(args[0], args.data());
        _exit(127);
    }
    int raw = 0;
    waitpid(child, &raw, 0);
    Ran ran;
    // A normal exit gives its own code. Death by a signal gives 128 plus the signal's number, as
    // shells do: SIGSEGV, 11, becomes 139, so a crash cannot pass for an expected 0, 1 or 2.
    ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    ran.out = readfile(out);
    ran.err = readfile(err);
    // The captures are taken away once read, so the folder keeps only what the test and the
    // program put there.
    fs::remove(out);
    fs::remove(err);
    return ran;
}

struct Program {
    const char* name;
    const char* path;
    // Plain substrings of the help text, so the list can also hold argument names, key names and
    // the "Exit status" heading.
    std::vector<const char*> options;  // every option --help must list
};

// The programs that share the --help and --version tests. The icon tool, PIECHART_PNGCROP, is not
// among them and is tested only for its numbers. A program added here also needs a manual page
// under packaging/man, or the manual page test stops at it.
std::vector<Program> programs() {
    std::vector<Program> all = {
        {"piechart-headless", PIECHART_HEADLESS, {"--frames",       "--gif",
                                                  "--log",          "--font",
                                                  "--palette",      "--keys",
                                                  "--no-animation", "--adapter",
                                                  "--video-memory", "--frames-without",
                                                  "--scale",        "--shot",
                                                  "--pullout",      "--pointer",
                                                  "--no-mouse",     "--no-block-memory",
                                                  "--data",         "--delimiter",
                                                  "--decimal",      "--encoding",
                                                  "--column",       "SCRIPT",
                                                  "--help",         "--version",
                                                  "Exit status"}},
        {"psf2rk", PIECHART_PSF2RK, {"INPUT", "OUTPUT", "--help", "--version", "Exit status"}},
    };
#ifdef PIECHART_DESKTOP
    all.push_back({"piechart",
                   PIECHART_DESKTOP,
                   {"--font", "--palette", "--keys", "--no-animation", "--fullscreen", "--scale",
                    "--delimiter", "--decimal", "--encoding", "--column", "--help", "--version",
                    "Esc", "Enter", "Home", "F11", "Alt+Enter", "Ctrl+F5", "Exit status"}});
#endif
    return all;
}

TEST(CommandLine, HelpListsEveryOptionOnStdoutWithStatusZero) {
    Folder folder;
    for (const Program& p : programs()) {
        // Both spellings have to pass the same checks.
        for (const char* help : {"--help", "-h"}) {
            const Ran ran = run({p.path, help}, folder.path);
            EXPECT_EQ(ran.status, 0) << p.name << " " << help;
            EXPECT_EQ(ran.err, "") << p.name;
            EXPECT_THAT(ran.out, HasSubstr(std::string("Usage: ") + p.name)) << p.name;
            for (const char* option : p.options) EXPECT_THAT(ran.out, HasSubstr(option)) << p.name;
            // Each option reads as its name and its value's name, without the parser's
            // own words for a type or a check ("C,...:INT in [0 - 255] ...").
            EXPECT_THAT(ran.out, Not(ContainsRegex(":(INT|UINT|NUMBER|FLOAT|TEXT)|in \\[")))
                << p.name;
        }
    }
}

// The manual page describes every option --help lists, each as its own bold item
// ("*--scale* _N_", "*--adapter none*").
TEST(CommandLine, TheManualPageDescribesEveryOptionOfTheHelp) {
    Folder folder;
    for (const Program& p : programs()) {
        const std::string page = readfile(fs::path(PIECHART_SOURCE_DIR) / "packaging" / "man" /
                                          (std::string(p.name) + ".1.scd"));
        // An ASSERT, because without a page every option below would be reported as undescribed.
        ASSERT_FALSE(page.empty()) << p.name;
        const std::string help = run({p.path, "--help"}, folder.path).out;
        std::istringstream words(help);
        for (std::string word; words >> word;) {
            // Splitting at white space leaves prose, values and a bare "--" among the words; only
            // words of two dashes and something more are options.
            if (!word.starts_with("--") || word.size() < 3) continue;
            // Cuts the word at the first character after the dashes that is neither a lower-case
            // letter nor a dash: "--scale," and "--scale=N" both become "--scale". With no such
            // character find_first_not_of gives npos, and substr keeps the whole word.
            const std::string option =
                word.substr(0, word.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", 2));
            // The star or space after the name is what ends the match. Without it "--frames" would
            // be satisfied by the entry for "--frames-without".
            EXPECT_TRUE(page.find("*" + option + "*") != std::string::npos ||
                        page.find("*" + option + " ") != std::string::npos)
                << p.name << "(1) does not describe " << option;
        }
    }
}

TEST(CommandLine, VersionIsTheProjectsWithStatusZero) {
    Folder folder;
    for (const Program& p : programs()) {
        const Ran ran = run({p.path, "--version"}, folder.path);
        EXPECT_EQ(ran.status, 0) << p.name;
        // Compared whole, so that any extra line or word fails.
        EXPECT_EQ(ran.out, std::string(p.name) + " " + PIECHART_VERSION + "\n");
        EXPECT_EQ(ran.err, "");
    }
}

// What a user gets wrong on the command line: one line naming it, with the usage after it.
TEST(CommandLine, UsageErrorsAreOneLineWithTheUsageAndStatusTwo) {
    Folder folder;
    // A well-formed script, so that a refusal comes from the arguments and not from the script.
    std::ofstream(folder.path / "script.txt") << "key 27\n";
    // args leaves out the program, which is the other half of the pair. says is text that stderr
    // must contain; where it is just the option's name, the wording of the message is left open.
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // An empty value is tried both as an argument of its own and after "=", and a repeated option
    // also with its two forms mixed, as in "--video-memory=1" followed by "--video-memory 2". In
    // the case "--legend script.txt" the option takes the script's name as its value, so the
    // complaint is about --legend.
    std::vector<std::pair<std::string, Case>> cases = {
        {PIECHART_HEADLESS, {{"--bogus", "script.txt"}, "unknown option --bogus"}},
        {PIECHART_HEADLESS, {{"script.txt", "other.txt"}, "unexpected argument other.txt"}},
        {PIECHART_HEADLESS, {{}, "SCRIPT is required"}},
        // An export is a run without a script: the two do not mix, and a GIF without a
        // script is the animation of a pull-out.
        {PIECHART_HEADLESS, {{"--pullout", "1"}, "SCRIPT is required, or --shot"}},
        {PIECHART_HEADLESS, {{"--shot", "a.png", "script.txt"}, "give SCRIPT or --shot"}},
        {PIECHART_HEADLESS, {{"--pullout", "1", "script.txt"}, "--pullout exports without"}},
        {PIECHART_HEADLESS, {{"--pointer", "script.txt"}, "--pointer is for an export"}},
        {PIECHART_HEADLESS, {{"--gif", "a.gif"}, "give --pullout NAME|N as well"}},
        {PIECHART_HEADLESS, {{"--shot", "a.png", "--pullout="}, "--pullout: must not be empty"}},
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
        {PIECHART_HEADLESS,
         {{"--delimiter", "x", "script.txt"}, "--delimiter: must be , ; | : or tab"}},
        {PIECHART_HEADLESS, {{"--delimiter", ";;", "script.txt"}, "--delimiter"}},
        {PIECHART_HEADLESS, {{"--decimal", ";", "script.txt"}, "--decimal"}},
        {PIECHART_HEADLESS, {{"--encoding", "", "script.txt"}, "--encoding: must not be empty"}},
        {PIECHART_HEADLESS, {{"--column=", "script.txt"}, "--column: must not be empty"}},
        {PIECHART_HEADLESS,
         {{"--decimal", ",", "--decimal", ".", "script.txt"}, "--decimal is given more than once"}},
        {PIECHART_HEADLESS, {{"--palette", "bright", "script.txt"}, "--palette"}},
        {PIECHART_HEADLESS,
         {{"--palette=contrast", "--palette=default", "script.txt"}, "given more than once"}},
        {PIECHART_HEADLESS, {{"--legend", "bogus", "script.txt"}, "--legend: bogus not in"}},
        {PIECHART_HEADLESS, {{"--legend", "script.txt"}, "--legend"}},
        {PIECHART_PSF2RK, {{"in.psf"}, "OUTPUT is required"}},
        {PIECHART_PSF2RK, {{"--bogus", "in", "out"}, "unknown option --bogus"}},
        {PIECHART_PSF2RK, {{"in", "out", "more"}, "unexpected argument more"}},
#ifdef PIECHART_DESKTOP
        {PIECHART_DESKTOP, {{"--bogus"}, "unknown option --bogus"}},
        {PIECHART_DESKTOP, {{"--scale", "0"}, "--scale"}},
        {PIECHART_DESKTOP, {{"--scale", "two"}, "--scale"}},
        {PIECHART_DESKTOP, {{"--fullscreen", "--fullscreen"}, "given more than once"}},
        {PIECHART_DESKTOP, {{"--font", ""}, "--font: must not be empty"}},
        {PIECHART_DESKTOP, {{"--delimiter", "tabs"}, "--delimiter"}},
        {PIECHART_DESKTOP, {{"--palette", "Contrast"}, "--palette"}},
        {PIECHART_DESKTOP, {{"--legend", "Names"}, "--legend"}},
#endif
    };
    for (const auto& [program, c] : cases) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const Ran ran = run(argv, folder.path);
        // The expected prefix comes from the executable's file name, so the built file must be
        // called what the program calls itself in messages.
        const std::string name = fs::path(program).filename().string();
        EXPECT_EQ(ran.status, 2) << c.says;
        EXPECT_EQ(ran.out, "") << c.says;
        EXPECT_EQ(lines(ran.err), 1) << ran.err;
        EXPECT_THAT(ran.err, StartsWith(name + ": ")) << c.says;
        EXPECT_THAT(ran.err, HasSubstr(c.says));
        EXPECT_THAT(ran.err, HasSubstr("(usage: " + name)) << c.says;
    }
    // "a" is the first log named in the repeated --log case: the repetition has to be noticed
    // before any log is opened.
    EXPECT_FALSE(fs::exists(folder.path / "a"));
}

// Every number on a command line is decimal digits alone, read in decimal ("0512" is 512
// and not an octal 330, "020" is 20 and so too large a scale) and within its option's
// range; anything else is a usage error naming the option, and never takes the next
// argument in its place.
TEST(CommandLine, NumbersAreDecimalDigitsWithinTheirRange) {
    Folder folder;
    std::ofstream(folder.path / "script.txt") << "key 27\n";
    // Accepted means that the number was taken. The run may still end with status 1 for a later
    // reason, and says then shows how the number was read.
    struct Accepted {
        const char* program;
        std::vector<std::string> args;
        int status;
        std::string says;  // on stderr; "" for nothing
    };
    // The values separate decimal from octal. "0512" read as octal would be 330, less than the 511
    // that is refused, so status 0 proves 512. "0511" has to be reported as 511, not 329, and "08"
    // is no octal number at all.
    std::vector<Accepted> accepted = {
        {PIECHART_HEADLESS, {"--video-memory", "0512"}, 0, ""},
        {PIECHART_HEADLESS, {"--video-memory", "0511"}, 1, "has 511 KB of video memory"},
        {PIECHART_HEADLESS, {"--video-memory=0"}, 1, "has 0 KB of video memory"},
        {PIECHART_HEADLESS, {"--frames-without", "0,010,255"}, 0, ""},
        {PIECHART_HEADLESS, {"--scale", "08"}, 0, ""},
#ifdef PIECHART_DESKTOP
        // Taken, so the program goes on to look for a display, which it has none of.
        {PIECHART_DESKTOP, {"--scale", "010"}, 1, "no display"},
        {PIECHART_DESKTOP, {"--scale", "16"}, 1, "no display"},
#endif
    };
    for (const Accepted& a : accepted) {
        std::vector<std::string> argv = {a.program};
        argv.insert(argv.end(), a.args.begin(), a.args.end());
        // The std::string makes this a comparison of characters; two const char pointers would be
        // compared by address.
        if (a.program == std::string(PIECHART_HEADLESS))
            argv.insert(argv.end(), {"--font", PIECHART_FONT_FILE, "script.txt"});
        const Ran ran = run(argv, folder.path);
        EXPECT_EQ(ran.status, a.status) << a.args[0] << " " << a.args.back() << ": " << ran.err;
        if (a.says.empty())
            EXPECT_EQ(ran.err, "");
        else
            EXPECT_THAT(ran.err, HasSubstr(a.says));
    }

    struct Refused {
        const char* program;
        const char* option;
        std::vector<const char*> values;
    };
    // Forms that a lenient parser would take whole or in part: strtol, for one, skips the leading
    // space in " 5", accepts "+5" and stops after the 5 in "5x".
    const std::vector<const char*> notdecimal = {"",   "-1", "+5", "0x10", "0o7", "0b1",
                                                 " 5", "5 ", "5x", "1e2",  "5.0", "1_0"};
    // Besides malformed text, values just outside a range and ones too big for an integer type:
    // 2147483648 is one more than a 32-bit int holds, and the row of twenty nines exceeds 64 bits.
    // The desktop's "020" would pass as octal 16, its largest accepted scale, but has to be
    // refused as 20.
    std::vector<Refused> refused = {
        {PIECHART_HEADLESS, "--video-memory", notdecimal},
        {PIECHART_HEADLESS, "--video-memory", {"1048577", "2147483648", "99999999999999999999"}},
        {PIECHART_HEADLESS, "--frames-without", notdecimal},
        {PIECHART_HEADLESS, "--frames-without", {"256", ",", "1,,2", "1,", ",1", "1,-2", "1;2"}},
        {PIECHART_HEADLESS, "--scale", notdecimal},
        {PIECHART_HEADLESS, "--scale", {"0", "9", "99999999999999999999"}},
#ifdef PIECHART_DESKTOP
        {PIECHART_DESKTOP, "--scale", notdecimal},
        {PIECHART_DESKTOP, "--scale", {"0", "17", "020", "99999999999999999999"}},
#endif
    };
    for (const Refused& r : refused) {
        const std::string name = fs::path(r.program).filename().string();
        for (const char* value : r.values) {
            // The script follows the value: a value refused must not let the option take it.
            const Ran ran = run({r.program, r.option, value, "script.txt"}, folder.path);
            const std::string what = std::string(r.option) + " \"" + value + "\"";
            EXPECT_EQ(ran.status, 2) << what << ": " << ran.err;
            EXPECT_EQ(ran.out, "") << what;
            EXPECT_EQ(lines(ran.err), 1) << what << ": " << ran.err;
            // The message must open with the option itself, so a complaint about the script
            // argument or another option does not count.
            EXPECT_THAT(ran.err, StartsWith(name + ": " + r.option + ": ")) << what;
            EXPECT_THAT(ran.err, HasSubstr("(usage: " + name)) << what;
        }
    }

    // The icon tool's numbers (IN.png X Y SIZE ICONSIZE OUT.png), each refused in its turn
    // before the picture is read.
    struct Argument {
        const char* name;
        // Index into the argv built below, where 0 is the program and 1 is in.png. X is thus 2, Y
        // 3, SIZE 4 and ICONSIZE 5.
        std::size_t at;
        std::vector<const char*> values;
    };
    // "-0" equals an allowed 0, so it is the sign that gets it refused. The other values lie
    // outside the limits: zero sizes, and numbers that are too large.
    const std::vector<Argument> arguments = {{"X", 2, notdecimal},
                                             {"X", 2, {"-0", "1000000"}},
                                             {"SIZE", 4, {"0", "1000001"}},
                                             {"ICONSIZE", 5, {"0", "1025"}}};
    for (const Argument& a : arguments) {
        for (const char* value : a.values) {
            // Everything but the replaced argument is valid, and in.png does not exist in the
            // folder. A message about X, SIZE or ICONSIZE therefore shows that the numbers are
            // checked before the file is opened.
            std::vector<std::string> argv = {PIECHART_PNGCROP, "in.png", "0", "0", "8", "8",
                                             "out.png"};
            argv[a.at] = value;
            const std::string what = std::string(a.name) + " \"" + value + "\"";
            const Ran ran = run(argv, folder.path);
            EXPECT_EQ(ran.status, 2) << what << ": " << ran.err;
            EXPECT_EQ(lines(ran.err), 1) << what << ": " << ran.err;
            EXPECT_THAT(ran.err, StartsWith("pngcrop: " + std::string(a.name) + ": ")) << what;
            EXPECT_FALSE(fs::exists(folder.path / "out.png")) << what;
        }
    }
}

// A script that cannot be read or is malformed is not a usage error: one line, no usage.
TEST(CommandLine, ScriptErrorsAreOneLineWithoutTheUsage) {
    Folder folder;
    // A move with a single number is malformed, while missing.txt below is never created, which
    // covers both kinds of failure.
    std::ofstream(folder.path / "bad.txt") << "move 1\n";
    for (const char* script : {"bad.txt", "missing.txt"}) {
        const Ran ran = run({PIECHART_HEADLESS, script}, folder.path);
        // The status is the same 2 as for a usage error; only the absent usage text tells the two
        // apart.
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
    // A log from before the run, whose contents must survive even when a case names it as its own
    // output.
    std::ofstream(folder.path / "earlier.log") << "kept\n";
    // The bad output comes second in the first five cases, with logs, frames and GIFs in different
    // orders, so a good one named earlier could already have been made. Paths under /proc cannot
    // be created even by root, so those cases hold whatever user runs the tests. In the last case
    // both outputs are good and the script is what fails.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "frames", "--log", "/proc/no/such.log"},
        {"--frames", "frames", "--log", "nofolder/x.log"},
        {"--log", "new.log", "--frames", "/proc/1/no/frames"},
        {"--log", "earlier.log", "--frames", "/proc/1/no/frames"},
        {"--frames", "frames", "--gif", "nofolder/x.gif"},
        {"--frames", "frames", "--log", "new.log", "missing-script.txt"},
    };
    // Copied by value because the loop completes the arguments. All cases share one folder, so it
    // has to be clean again after each of them.
    for (std::vector<std::string> args : cases) {
        args.insert(args.begin(), PIECHART_HEADLESS);
        // The last case brings its own script name, and a second one would turn it into a usage
        // error.
        if (args.back() != "missing-script.txt") args.push_back("script.txt");
        const Ran ran = run(args, folder.path);
        // With the program inserted at the front, indexes 1 and 3 are the names of the two output
        // options.
        EXPECT_EQ(ran.status, 2) << args[1] << " " << args[3];
        EXPECT_EQ(lines(ran.err), 1) << ran.err;
        EXPECT_FALSE(fs::exists(folder.path / "frames")) << ran.err;
        EXPECT_FALSE(fs::exists(folder.path / "new.log")) << ran.err;
        // Checked after every case: the old log may be neither removed nor emptied.
        EXPECT_EQ(readfile(folder.path / "earlier.log"), "kept\n") << ran.err;
    }
}

}  // namespace
