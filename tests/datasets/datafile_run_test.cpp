// The programs' side of data files, through piechart-headless: a refusal before the
// graphics mode with one line on stderr and status 1, and charts from files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/headless_run.h"

namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;

TEST(DataFileRun, RefusedBeforeTheGraphicsModeWithOneLineAndStatus1) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"bad.csv", "a,1\nb,-2\n"},
        {"bad.json", "{\"slices\": [}"},
        {"empty.csv", ""},
        // A line feed in a quoted value, and a value that would clear the terminal.
        {"feed.csv", "a,1\nb,\"x\ny\"\n"},
        {"escape.csv", "a,1\nb,\x1b[2J\x1b[31m\n"},
    };
    for (const auto& [name, text] : files) {
        const fs::path file = fs::temp_directory_path() / (std::to_string(getpid()) + name);
        std::ofstream(file, std::ios::binary) << text;
        HeadlessRun run = runheadless("key 27\n", {"--data", file.string()});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.log, "exit 1\n") << name;  // nothing before: no res640
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_EQ(run.errors.find('\x1b'), std::string::npos) << run.errors;
        EXPECT_THAT(run.errors, HasSubstr("piechart-headless: " + file.string() + ": ")) << name;
        fs::remove(file);
    }
    HeadlessRun missing = runheadless("key 27\n", {"--data", "nowhere.csv"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.errors,
              "piechart-headless: nowhere.csv: cannot read it: No such file or directory\n");
    HeadlessRun title = runheadless("key 27\n", {"--title", std::string(78, 'x')});
    EXPECT_EQ(title.status, 1);
    EXPECT_THAT(title.errors, HasSubstr("at most 77 beside the close box"));
}

TEST(DataFileRun, ChartFromAFileWithItsNamesInTheBar) {
    // Run in its own folder, so the file is found by a relative name.
    HeadlessRun probe = runheadless("key 27\n");
    ASSERT_EQ(probe.status, 0);
    const fs::path file = fs::path(probe.dir) / "beans.csv";
    std::ofstream(file, std::ios::binary) << "Bean,Tons\nArabica,75\nRobusta,25\n";
    // Slice 1 (Robusta, 25 %) ends at the full turn: its top face is right of the centre,
    // below it; resting there shows its name.
    HeadlessRun run = runheadless("shot first.png\nmove 370 250\npolls 2\nshot bar.png\nkey 27\n",
                                  {"--data", file.string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    IndexedImage first = shot(run, "first.png");
    IndexedImage bar = shot(run, "bar.png");
    ASSERT_EQ(first.width, 640);
    EXPECT_EQ(first.at(280, 225), 1) << "Arabica's top face";
    EXPECT_EQ(first.at(360, 250), 2) << "Robusta's top face";
    EXPECT_EQ(bar.at(600, 450), 2) << "the bar in Robusta's colour";
    // The title "beans" is five characters: x = (659 - 40) / 2 = 309, up to 348.
    int black = 0;
    for (int y = 3; y <= 18; ++y)
        for (int x = 309; x <= 348; ++x) black += first.at(x, y) == 0;
    EXPECT_GT(black, 20);
    EXPECT_EQ(first.at(305, 10), 100) << "nothing left of the title";
}

}  // namespace

namespace {

TEST(DataFileRun, SliceWithShareZeroIsNeitherNamedNorPulledOut) {
    HeadlessRun probe = runheadless("key 27\n");
    const fs::path file = fs::path(probe.dir) / "zero.csv";
    std::ofstream(file, std::ios::binary) << "a,1\nnothing,0\n";
    HeadlessRun first = runheadless("shot first.png\nkey 27\n", {"--data", file.string()});
    ASSERT_EQ(first.status, 0) << first.errors;
    IndexedImage s = shot(first, "first.png");
    // Its legend line is there, in its colour; that colour is nowhere else.
    int lx = -1, ly = -1, elsewhere = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (s.at(x, y) != 2) continue;
            if (y >= 37 && y <= 52 && x >= 25 && x <= 96) {
                lx = x, ly = y;
            } else {
                ++elsewhere;
            }
        }
    ASSERT_GE(lx, 0) << "the legend line of the slice with share 0";
    EXPECT_EQ(elsewhere, 0);
    // Resting and pressing on its legend glyph: no bar, no pull-out.
    const std::string at = "move " + std::to_string(lx + 2) + " " + std::to_string(ly + 2) + "\n";
    HeadlessRun run = runheadless(at + "polls 2\nshot rest.png\npress\npolls 2\nrelease\nkey 27\n",
                                  {"--data", file.string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(shot(run, "rest.png").at(600, 450), 0) << "no bar";
    EXPECT_EQ(run.frames.size(), 0u) << "no pull-out";
}

}  // namespace
