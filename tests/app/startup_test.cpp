// The start-up checks, each failure's exit status and what it leaves behind, and the
// first picture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "app/presentation.h"
#include "app/program.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "tests/support/chart_points.h"
#include "tests/support/fresh_kit.h"
#include "tests/support/headless_run.h"
#include "tests/support/process.h"
#include "tests/support/recording_backend.h"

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
        {"--video-memory", "0"},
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
         "opened: No such file or directory; name one with --font FILE\n"},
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
    const fs::path blank =
        fs::temp_directory_path() / ("piechart-blank-" + std::to_string(getpid()));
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

    for (int i = 0; i < chart::n; ++i) {
        Point p = slicepoint(i);
        EXPECT_EQ(s.at(p.x, p.y), chart::slicecolour(i)) << "top face of slice " << i;
        if (i >= chart::firstwall) {
            Point w = chart::wallpoint(i);
            EXPECT_EQ(s.at(w.x, w.y), chart::slicecolour(i)) << "wall of slice " << i;
        }
        // Label i: the rows of its cell that the next label does not cover.
        int glyph = 0;
        for (int y = chart::legendy(i); y < chart::legendy(i + 1); ++y)
            for (int x = chart::legendx; x <= 96; ++x) glyph += s.at(x, y) == chart::slicecolour(i);
        EXPECT_GT(glyph, 0) << "label " << i;
    }
    // Across the outline, one diagonal step apart: the pixels the sample point's tests use.
    EXPECT_EQ(s.at(chart::toprim.x, chart::toprim.y), chart::background);
    EXPECT_EQ(s.at(chart::belowtoprim.x, chart::belowtoprim.y), chart::slicecolour(0));
    EXPECT_EQ(s.at(chart::besidewalledge.x, chart::besidewalledge.y), chart::slicecolour(7));
    EXPECT_EQ(s.at(chart::walledge.x, chart::walledge.y), chart::background);

    // The pointer is shown at the pie's centre: its image's top-left is (318, 237).
    int body = 0;
    for (int y = 237; y < 261; ++y)
        for (int x = 318; x < 334; ++x) body += s.at(x, y) == 15;
    EXPECT_GT(body, 0);
}

// A backend that says on stderr what the start-up asked of it ("[graphicsmode]"), so a
// child's stderr tells how far it got, and at the end what the screen held there.
void witness(RecordingBackend& backend, bool mouse = true) {
    backend.mouse = mouse;
    backend.onevent = [](const std::string& entry) {
        std::fprintf(stderr, "[%s]\n", entry.c_str());
        if (!entry.starts_with("exiting")) return;
        Point p = slicepoint(0);
        std::fprintf(stderr, "[band %d, close box %d, slice 0 %d]\n", kit::pixel(10, 300),
                     kit::pixel(10, 5), kit::pixel(p.x, p.y));
    };
}

// programmain in a child working in dir, attached to a witness: its exit status and what
// it said on stderr.
struct Ended {
    int status;
    std::string said;
};
Ended programin(const std::string& dir, bool mouse) {
    RecordingBackend backend;
    witness(backend, mouse);
    FreshKit fresh(&backend);
    ChildOptions options;
    options.cwd = dir;
    options.stderrfile = newrunfolder() + "/stderr.txt";
    const int status = Child::run([] { programmain(); }, options).wait();
    return {status, readwholefile(options.stderrfile)};
}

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
        RecordingBackend backend;
        witness(backend);
        FreshKit fresh(&backend);
        EXPECT_EXIT(presentchart("t", testnames, c.values, c.n), ExitedWithCode(1),
                    Not(HasSubstr("[graphicsmode]")))
            << c.what;
    }
    // The same witness does see the mode set once the data passes.
    RecordingBackend backend;
    witness(backend, false);
    FreshKit fresh(&backend);
    double values[13] = {1, 2, 3};
    EXPECT_EXIT(presentchart("t", testnames, values, 3), ExitedWithCode(1),
                HasSubstr("[graphicsmode]"));
}

TEST(StartupDeathTest, NoPointerDriverLeavesTheFirstPictureOnScreen) {
    const Ended ended = programin(fs::path(fontfilepath()).parent_path().string(), false);
    EXPECT_EQ(ended.status, 1);
    EXPECT_THAT(ended.said, AllOf(HasSubstr("[band 100, close box 102, slice 0 1]"),
                                  Not(HasSubstr("[pointerstart")), Not(HasSubstr("[setmode"))));
}

TEST(StartupDeathTest, UnusableFontRecordIsRefusedLikeAMissingFile) {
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
        const std::string dir = newrunfolder();
        std::ofstream(fs::path(dir) / "8x16.rk", std::ios::binary) << c.bytes;
        const Ended ended = programin(dir, true);
        EXPECT_EQ(ended.status, 1) << c.what;
        EXPECT_THAT(ended.said, AllOf(HasSubstr("[graphicsmode]"), Not(HasSubstr("[pointerstart")),
                                      Not(HasSubstr("[setmode"))))
            << c.what;
    }
}

}  // namespace
