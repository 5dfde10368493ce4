// The start-up checks, each failure's exit status and what it leaves behind, and the
// first picture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "app/presentation.h"
#include "app/program.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "tests/app/chart_points.h"
#include "tests/support/headless_run.h"

namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

TEST(Startup, HardwareChecksFailBeforeTheModeChanges) {
    const std::vector<std::vector<std::string>> cases = {
        {"--adapter", "none"},
        {"--video-memory", "511"},
        {"--video-memory", "256"},
        {"--video-memory", "-1"},
    };
    for (const auto& args : cases) {
        HeadlessRun run = runheadless("key 27\n", args);
        EXPECT_EQ(run.status, 1) << args[0] << " " << args[1];
        EXPECT_EQ(run.log, "exit 1\n") << args[0] << " " << args[1];
    }
}

// Each failed check says in one line on stderr what was missing and what to do.
TEST(Startup, EachFailedCheckSaysWhatWasMissingInOneLine) {
    const struct {
        std::vector<std::string> args;
        bool withfont;
        std::string line;
    } cases[] = {
        {{"--adapter", "none"},
         true,
         "piechart-headless: no display to show the chart on: --adapter none was given\n"},
        {{"--video-memory", "256"},
         true,
         "piechart-headless: the display adapter has 256 KB of video memory; 512 KB are "
         "needed\n"},
        {{"--no-mouse"},
         true,
         "piechart-headless: no pointer device (mouse) to drive the chart with: --no-mouse was "
         "given\n"},
        {{"--font", "nosuch.rk"},
         true,
         "piechart-headless: cannot use the screen font nosuch.rk: the font file cannot be "
         "opened; name one with --font FILE\n"},
    };
    for (const auto& c : cases) {
        HeadlessRun run = runheadless("key 27\n", c.args, c.withfont);
        EXPECT_EQ(run.status, 1) << c.line;
        EXPECT_EQ(run.errors, c.line);
    }
    // Without a font anywhere the line names every folder looked in: the current one and
    // the installed data folder beside the runner (in the build tree, one that is not there).
    HeadlessRun run = runheadless("key 27\n", {}, false);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.errors, testing::MatchesRegex("piechart-headless: cannot find the screen font "
                                                  "8x16.rk \\(looked in the current folder and "
                                                  "in /.*/share/piechart\\); name one with "
                                                  "--font FILE\n"));
}

// --font overrides the font of the current folder. A blank font (every glyph empty) shows
// in the title: not one glyph pixel of it. (The installed data folder, looked in after
// the current one, is tested on the installed tree.)
TEST(Startup, FontGivenWithFontOverridesTheCurrentFolders) {
    const fs::path blank = fs::temp_directory_path() / ("piechart-blank-" + std::to_string(getpid()));
    std::string record(4098, '\0');
    record[0] = 8;
    record[1] = 16;
    std::ofstream(blank, std::ios::binary) << record;
    const auto titlepixels = [](const IndexedImage& s) {
        int black = 0;
        for (int y = 3; y <= 18; ++y)
            for (int x = 93; x <= 564; ++x) black += s.at(x, y) == 0;
        return black;
    };
    HeadlessRun own = runheadless("shot s.png\nkey 27\n");
    ASSERT_EQ(own.status, 0) << own.errors;
    EXPECT_GT(titlepixels(shot(own, "s.png")), 0);
    HeadlessRun given = runheadless("shot s.png\nkey 27\n", {"--font", blank.string()});
    ASSERT_EQ(given.status, 0) << given.errors;
    EXPECT_EQ(titlepixels(shot(given, "s.png")), 0);
    fs::remove(blank);
}

TEST(Startup, HalfAMegabyteOfVideoMemoryIsEnough) {
    HeadlessRun run = runheadless("key 27\n", {"--video-memory", "512"});
    EXPECT_EQ(run.status, 0) << run.errors;
}

TEST(Startup, EscAtOnceGoesThroughEveryStageInOrder) {
    HeadlessRun run = runheadless("key 27\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_THAT(loglines(run),
                ElementsAre("res640", "mouseenter", "getch 27", "sound 700", "delay 40", "nosound",
                            "mouseexit", "videomodeset 3", "exit 0"));
}

TEST(Startup, MissingFontEndsInTheGraphicsModeWithoutRestoringIt) {
    HeadlessRun run = runheadless("key 27\n", {}, false);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(loglines(run), ElementsAre("res640", "exit 1"));
}

TEST(Startup, NoPointerDriverEndsInTheGraphicsModeWithoutRestoringIt) {
    HeadlessRun run = runheadless("key 27\n", {"--no-mouse"});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(loglines(run), ElementsAre("res640", "exit 1"));
}

TEST(Startup, FirstPictureHasWindowLegendPieAndPointer) {
    HeadlessRun run = runheadless("shot first.png\nkey 27\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    IndexedImage s = shot(run, "first.png");
    ASSERT_EQ(s.width, 640);

    EXPECT_EQ(s.at(10, 300), 100) << "left band";
    EXPECT_EQ(s.at(630, 470), 100) << "bottom-right band";
    EXPECT_EQ(s.at(10, 5), 102) << "close box";
    EXPECT_EQ(s.at(background.x, background.y), 0) << "inner area";
    EXPECT_TRUE(barall(s, 0)) << "no bar before the first pass";

    // The 59-character title starts at x = 93 and ends at 564: black glyph pixels inside
    // that span and the band colour right of it.
    int titleblack = 0, beyond = 0;
    for (int y = 3; y <= 18; ++y) {
        for (int x = 93; x <= 564; ++x) titleblack += s.at(x, y) == 0;
        for (int x = 565; x <= 619; ++x) beyond += s.at(x, y) != 100;
    }
    EXPECT_GT(titleblack, 0);
    EXPECT_EQ(beyond, 0);

    for (int i = 0; i < 8; ++i) {
        Point p = slicepoint(i);
        EXPECT_EQ(s.at(p.x, p.y), i + 1) << "top face of slice " << i;
        // Label i: the rows of its cell that the next label does not cover.
        int glyph = 0;
        for (int y = 23 + 14 * i; y < 37 + 14 * i; ++y)
            for (int x = 25; x <= 96; ++x) glyph += s.at(x, y) == i + 1;
        EXPECT_GT(glyph, 0) << "label " << i;
    }

    // The pointer is shown at the pie's centre: its image's top-left is (318, 237).
    int body = 0;
    for (int y = 237; y < 261; ++y)
        for (int x = 318; x < 334; ++x) body += s.at(x, y) == 15;
    EXPECT_GT(body, 0);
}

// A backend that says on stderr what the start-up did, so a death test's matcher can
// tell how far it got and what the screen held when the program ended.
class Witness : public kit::Backend {
  public:
    bool mouse = true;
    bool pointerdriver() override { return mouse; }
    void graphicsmode() override { std::fputs("[graphics mode set]\n", stderr); }
    void pointerstart(int, int) override { std::fputs("[pointer started]\n", stderr); }
    void setmode(int) override { std::fputs("[mode restored]\n", stderr); }
    void exiting(int) override {
        Point p = slicepoint(0);
        std::fprintf(stderr, "[band %d, close box %d, slice 0 %d]\n", kit::pixel(10, 300),
                     kit::pixel(10, 5), kit::pixel(p.x, p.y));
    }
};

const Name testnames[tableentries] = {"a", "b", "c"};

TEST(StartupDeathTest, RefusedDataSetsNeverSetTheGraphicsMode) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double values[13];
        int n;
    } cases[] = {
        {"no slices", {1, 2}, 0},
        {"thirteen slices", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 13},
        {"negative value", {1, -2}, 2},
        {"not a number", {nan, 1}, 2},
        {"total zero", {0, 0}, 2},
    };
    for (Case& c : cases) {
        Witness witness;
        kit::reset(&witness);
        EXPECT_EXIT(function("t", testnames, c.values, c.n), ExitedWithCode(1),
                    Not(HasSubstr("graphics mode set")))
            << c.what;
    }
    // The same witness does see the mode set once the data passes.
    Witness witness;
    witness.mouse = false;
    kit::reset(&witness);
    double values[13] = {1, 2, 3};
    EXPECT_EXIT(function("t", testnames, values, 3), ExitedWithCode(1),
                HasSubstr("graphics mode set"));
}

TEST(StartupDeathTest, NoPointerDriverLeavesTheFirstPictureOnScreen) {
    Witness witness;
    witness.mouse = false;
    kit::reset(&witness);
    std::string fontdir = fs::path(fontfilepath()).parent_path().string();
    EXPECT_EXIT(
        {
            if (chdir(fontdir.c_str()) == 0) programmain();
        },
        ExitedWithCode(1),
        AllOf(HasSubstr("[band 100, close box 102, slice 0 1]"), Not(HasSubstr("pointer started")),
              Not(HasSubstr("mode restored"))));
}

TEST(StartupDeathTest, UnusableFontRecordIsRefusedLikeAMissingFile) {
    fs::path dir = fs::temp_directory_path() / ("piechart-font-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string record(4098, '\0');
    record[0] = 8;
    record[1] = 16;
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"short file", record.substr(0, 100)},
        {"width 9", std::string(1, '\x09') + record.substr(1)},
        {"height 0", record.substr(0, 1) + std::string(1, '\0') + record.substr(2)},
    };
    for (const Case& c : cases) {
        fs::path sub = dir / std::to_string(&c - cases);
        fs::create_directories(sub);
        std::ofstream(sub / "8x16.rk", std::ios::binary) << c.bytes;
        Witness witness;
        kit::reset(&witness);
        std::string where = sub.string();
        EXPECT_EXIT(
            {
                if (chdir(where.c_str()) == 0) programmain();
            },
            ExitedWithCode(1),
            AllOf(HasSubstr("graphics mode set"), Not(HasSubstr("pointer started")),
                  Not(HasSubstr("mode restored"))))
            << c.what;
    }
    fs::remove_all(dir);
}

}  // namespace
