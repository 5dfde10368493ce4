// piechart without a terminal, as a file manager or a menu starts it: a refused data file,
// a failed start-up check and a usage error each come up in a message box as well as on
// standard error, and the program ends with its status once the box is closed. On a
// terminal, with PIECHART_MESSAGE_BOX=0 or where no display answers, the line alone
// (DesktopWithoutDisplay too, with no display named at all).
#include "platform/sdl/message_box.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/screenshot.h"
#include "tests/platform/sdl/desktop_driver.h"
#include "tests/platform/sdl/window_close.h"

namespace {

using ::testing::MatchesRegex;

// In a sanitizer build the desktop's own libraries keep allocations to the end (see
// desktop_test.cpp).
const char* const desktopleaks = "detect_leaks=0";

EnvChanges chartenv(const XServer& x) {
    return {{"DISPLAY", x.display()},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"SDL_VIDEODRIVER", std::nullopt},
            {"SDL_AUDIODRIVER", "dummy"},
            {"PIECHART_MESSAGE_BOX", std::nullopt},
            {"LSAN_OPTIONS", desktopleaks}};
}

// The message boxes (windows named after the program) shown within ms.
std::vector<unsigned long> boxes(const XServer& x, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        std::vector<unsigned long> found = windowsnamed(x.display(), "piechart");
        if (!found.empty() || std::chrono::steady_clock::now() >= deadline) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

struct Refusal {
    const char* name;
    std::vector<std::string> args;
    bool withfont;        // the run's folder holds the screen font
    int status;           // what the program ends with
    const char* line;     // its one line on standard error (a regular expression)
    bool closedbyreturn;  // the box closed with Return, else with the window's close button
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class WithoutATerminal : public ::testing::TestWithParam<Refusal> {};

TEST_P(WithoutATerminal, TheLineComesUpInAMessageBoxToo) {
    const Refusal& r = GetParam();
    XServer x(1280, 1024);
    const std::string folder = newrunfolder();
    std::ofstream(folder + "/bad.csv") << "a,1\nb,-2\n";
    if (r.withfont)
        std::filesystem::copy_file(std::string(PIECHART_BIN_DIR) + "/8x16.rk", folder + "/8x16.rk");
    const std::string errors = folder + "/errors.txt";
    std::vector<std::string> argv = {PIECHART_PROGRAM};
    argv.insert(argv.end(), r.args.begin(), r.args.end());
    ChildOptions options;
    options.env = chartenv(x);
    options.cwd = folder;
    options.stderrfile = errors;
    Child chart = Child::start(argv, options);

    const std::vector<unsigned long> shown = boxes(x, 5000);
    ASSERT_EQ(shown.size(), 1u) << "no message box came up";
    // The line is on standard error already, and the program waits for the box.
    EXPECT_THAT(readwholefile(errors), MatchesRegex(std::string(r.line) + "\n"));
    EXPECT_FALSE(chart.waitexit(300).has_value()) << "the program did not wait for the box";
    if (r.closedbyreturn)
        ASSERT_TRUE(xdotool(x, {"key", "--window", std::to_string(shown[0]), "Return"}));
    else
        ASSERT_TRUE(askwindowtoclose(x.display(), shown[0]));
    EXPECT_EQ(chart.waitexit(5000), r.status);
    EXPECT_THAT(readwholefile(errors), MatchesRegex(std::string(r.line) + "\n"));
    EXPECT_TRUE(windowsnamed(x.display(), "piechart").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, WithoutATerminal,
    ::testing::Values(Refusal{"DataFile",
                              {"bad.csv"},
                              true,
                              1,
                              "piechart: bad.csv: line 2: the value '-2' is negative",
                              true},
                      // The font is looked for once the window is up: the box comes up over it.
                      Refusal{"StartUpCheck",
                              {},
                              false,
                              1,
                              "piechart: [^\n]*8x16\\.rk[^\n]*; name one with --font FILE",
                              false},
                      Refusal{
                          "UsageError",
                          {"--scale", "99"},
                          true,
                          2,
                          "piechart: --scale[^\n]* \\(usage: piechart \\[OPTIONS\\] \\[FILE\\]\\)",
                          false}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Where no box is wanted or none can come up, the line alone, and the program ends at once:
// on a terminal (a pseudo-terminal's far end as standard error), with the box turned off,
// and with a display named that is not there.
TEST(WithoutABox, TheLineAloneAndTheProgramEndsAtOnce) {
    XServer x(1280, 1024);
    const std::string folder = newrunfolder();
    std::ofstream(folder + "/bad.csv") << "a,1\nb,-2\n";
    const std::string line = "piechart: bad.csv: line 2: the value '-2' is negative";
    ChildOptions options;
    options.env = chartenv(x);
    options.cwd = folder;

    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    options.stderrfile = ptsname(terminal);
    Child chart = Child::start({PIECHART_PROGRAM, "bad.csv"}, options);
    EXPECT_EQ(chart.waitexit(5000), 1) << "on a terminal";
    EXPECT_THAT(readfor(terminal, 500), ::testing::HasSubstr(line));
    close(terminal);

    options.stderrfile = folder + "/errors.txt";
    for (const auto& [variable, value] :
         {std::pair<const char*, const char*>{"PIECHART_MESSAGE_BOX", "0"},
          {"DISPLAY", ":65001"}}) {
        EnvChanges env = chartenv(x);
        env.push_back({variable, value});
        options.env = env;
        chart = Child::start({PIECHART_PROGRAM, "bad.csv"}, options);
        EXPECT_EQ(chart.waitexit(5000), 1) << variable << "=" << value;
        EXPECT_EQ(readwholefile(options.stderrfile), line + "\n") << variable << "=" << value;
    }
    EXPECT_TRUE(windowsnamed(x.display(), "piechart").empty());
}

// The box's text: the line without the program's name, broken at spaces into rows of at
// most so many characters (not bytes); a word longer than a row keeps a row of its own.
TEST(MessageBoxText, TheLineWithoutTheNameBrokenIntoRows) {
    struct Case {
        const char* line;
        int columns;
        const char* text;
    };
    const Case cases[] = {
        {"piechart: short", 60, "short"},
        {"piechart: one two three four", 9, "one two\nthree\nfour"},
        {"piechart: один два три", 8, "один два\nтри"},
        {"piechart: a /a/very/long/path/name.csv: b", 10, "a\n/a/very/long/path/name.csv:\nb"},
        {"no prefix here", 60, "no prefix here"},
        {"piechart: ", 60, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageboxtext(c.line, "piechart", c.columns), c.text) << c.line;
}

// Where a screenshot went, as the window's title tells it.
TEST(HomeShortened, AHomeFoldersPathStartsWithATilde) {
    const char* was = std::getenv("HOME");
    const std::string kept = was != nullptr ? was : "";
    struct Case {
        const char* home;
        const char* path;
        const char* shown;
    };
    const Case cases[] = {
        {"/h/ann", "/h/ann/Pictures/p.png", "~/Pictures/p.png"},
        {"/h/ann/", "/h/ann/p.png", "~/p.png"},
        {"/h/ann", "/h/anna/p.png", "/h/anna/p.png"},
        {"/h/ann", "/h/ann", "/h/ann"},
        {"/", "/p.png", "/p.png"},
        {"", "/h/ann/p.png", "/h/ann/p.png"},
    };
    for (const Case& c : cases) {
        setenv("HOME", c.home, 1);
        EXPECT_EQ(homeshortened(c.path), c.shown) << c.home << " " << c.path;
    }
    if (was != nullptr)
        setenv("HOME", kept.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace
