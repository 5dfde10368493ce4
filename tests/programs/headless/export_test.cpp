// The export without a script (--shot, --pullout, --scale, --pointer): its pictures are
// the ones a script's shots take of the same run, the pointer left out, enlarged block by
// block; and what it refuses, it refuses before anything is written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/chart_points.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A data file with what an export has to find its way round: a name with a comma, a slice
// too thin to show in the pie (1 of 1391: under a degree), and one with nothing at all.
constexpr char datafile[] =
    "Item,Tons\nRent,950\n\"Energy, water\",140\nThin,1\nNothing,0\nSavings,300\n";

std::set<std::string> entries(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code missing;
    for (const auto& e : fs::directory_iterator(dir, missing))
        names.insert(e.path().filename().string());
    return names;
}

// A run in a folder holding the font and data.csv: of the script when one is given, else
// an export.
HeadlessRun runwith(const std::vector<std::string>& args, const std::string& script = {}) {
    RunSetup setup;
    setup.args = args;
    setup.script = !script.empty();
    setup.prepare = [](const std::string& dir) {
        std::ofstream(fs::path(dir) / "data.csv", std::ios::binary) << datafile;
        return true;
    };
    return runheadless(script, setup);
}

std::vector<std::string> plus(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The pointer's image: 16 x 24 pixels, its top-left corner one left of and two above the
// hot spot.
bool underpointer(Point hot, int x, int y) {
    return x >= hot.x - 1 && x < hot.x + 15 && y >= hot.y - 2 && y < hot.y + 22;
}

// The exported picture is the scripted one with the pointer (at hot) left out: the same
// everywhere but under the pointer's image, where the scripted shot shows the pointer's
// colours (0 outline, 15 body) and the export shows none of the body's white, which none
// of these charts uses. At least one pixel there differs: the pointer was in the way.
::testing::AssertionResult samepointeraside(const IndexedImage& exported,
                                            const IndexedImage& scripted, Point hot) {
    if (exported.width != 640 || exported.height != 480 || scripted.width != 640 ||
        scripted.height != 480)
        return ::testing::AssertionFailure() << "not two pictures of the screen";
    int under = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int e = exported.at(x, y), s = scripted.at(x, y);
            if (!underpointer(hot, x, y)) {
                if (e != s)
                    return ::testing::AssertionFailure()
                           << "(" << x << ", " << y << ") is " << e << ", the shot's " << s;
                continue;
            }
            if (e == 15)
                return ::testing::AssertionFailure()
                       << "the pointer's white at (" << x << ", " << y << ")";
            if (e != s && s != 0 && s != 15)
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") under the "
                                                     << "pointer is " << e << ", the shot's " << s;
            under += e != s;
        }
    if (under == 0) return ::testing::AssertionFailure() << "no pointer left out";
    return ::testing::AssertionSuccess();
}

// Every scale x scale block of large is one pixel of small.
::testing::AssertionResult enlarged(const IndexedImage& large, const IndexedImage& small,
                                    int scale) {
    if (large.width != small.width * scale || large.height != small.height * scale)
        return ::testing::AssertionFailure()
               << large.width << " x " << large.height << " is not " << scale << " times "
               << small.width << " x " << small.height;
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x)
            if (large.at(x, y) != small.at(x / scale, y / scale))
                return ::testing::AssertionFailure()
                       << "(" << x << ", " << y << ") is " << int(large.at(x, y))
                       << " in a block of " << int(small.at(x / scale, y / scale));
    return ::testing::AssertionSuccess();
}

// The built-in data set and the data file, each with the argument that charts it.
const std::vector<std::vector<std::string>> datasets = {{}, {"--data", "data.csv"}};

// The pointer starts at the screen's centre, where a first shot shows it.
constexpr Point centre = {319, 239};

TEST(Export, TheShotIsTheScriptsFirstShotWithoutThePointerAtEveryScale) {
    for (const auto& data : datasets) {
        SCOPED_TRACE(data.empty() ? "built-in" : data.back());
        const HeadlessRun scripted = runwith(data, "shot first.png\nkey 27\n");
        ASSERT_EQ(scripted.status, 0) << scripted.errors;
        const HeadlessRun once = runwith(plus(data, {"--shot", "out.png"}));
        ASSERT_EQ(once.status, 0) << once.errors;
        EXPECT_EQ(once.errors, "");
        const IndexedImage picture = shot(once, "out.png");
        EXPECT_TRUE(samepointeraside(picture, shot(scripted, "first.png"), centre));

        // An upper-case extension is the same format's.
        const HeadlessRun thrice = runwith(plus(data, {"--shot", "OUT.PNG", "--scale", "3"}));
        ASSERT_EQ(thrice.status, 0) << thrice.errors;
        EXPECT_TRUE(enlarged(shot(thrice, "OUT.PNG"), picture, 3));
        EXPECT_EQ(entries(thrice.dir),
                  (std::set<std::string>{"8x16.rk", "OUT.PNG", "data.csv", "script.txt",
                                         "stderr.txt", "stdout.txt"}));

        // With --pointer the export is the script's shot itself.
        const HeadlessRun pointer = runwith(plus(data, {"--shot", "out.png", "--pointer"}));
        ASSERT_EQ(pointer.status, 0) << pointer.errors;
        EXPECT_EQ(shot(pointer, "out.png").pixels, shot(scripted, "first.png").pixels);
    }
}

// The pixel of slice k's colour nearest the pie's centre in the first picture: on the
// slice where the pie shows it, else on its legend label.
Point pixelof(const IndexedImage& first, int k) {
    Point best = {-1, -1};
    long nearest = -1;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const long d =
                long(x - chart::xc) * (x - chart::xc) + long(y - chart::yc) * (y - chart::yc);
            if (first.at(x, y) == chart::slicecolour(k) && (nearest < 0 || d < nearest))
                best = {x, y}, nearest = d;
        }
    return best;
}

TEST(Export, ThePulloutIsTheHeldPictureOfThatSlice) {
    const struct {
        int data;  // in datasets
        std::string pullout;
        int slice;
    } cases[] = {
        {0, "1", 0},
        {0, "\xd0\x9a\xd1\x83\xd0\xb1\xd0\xb0", 0},                                  // Куба
        {0, "\xd0\x91\xd1\x80\xd0\xb0\xd0\xb7\xd0\xb8\xd0\xbb\xd0\xb8\xd1\x8f", 6},  // Бразилия
        {1, "Energy, water", 1},
        {1, "3", 2},  // Thin: pulled out from its legend label
        {1, "Savings", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pullout);
        const std::vector<std::string>& data = datasets[c.data];
        const HeadlessRun first = runwith(data, "shot first.png\nkey 27\n");
        const IndexedImage start = shot(first, "first.png");
        const Point at = pixelof(start, c.slice);
        ASSERT_GE(at.x, 0) << "slice " << c.slice << " shows nowhere";
        const Point hot = sampling(at);
        const HeadlessRun held =
            runwith(data, moveto(hot) +
                              "polls 1\npress\npolls 1\nrelease\nshot held.png\npolls 1\n"
                              "press\npolls 1\nrelease\nkey 27\n");
        ASSERT_EQ(held.status, 0) << held.errors;
        const IndexedImage reference = shot(held, "held.png");
        ASSERT_NE(reference.pixels, start.pixels) << "the script pulled nothing out";

        const HeadlessRun once = runwith(plus(data, {"--shot", "out.png", "--pullout", c.pullout}));
        ASSERT_EQ(once.status, 0) << once.errors;
        EXPECT_TRUE(samepointeraside(shot(once, "out.png"), reference, hot));
    }
}

// What an export refuses: one line, status 2, and nothing written.
TEST(Export, RefusalsNameWhatIsWrongAndWriteNothing) {
    const struct {
        std::vector<std::string> args;
        std::string script;  // empty: an export
        std::string says;
    } cases[] = {
        {{"--shot", "out.svg"}, "", "--shot out.svg: the shot is a PNG picture; its name must"},
        {{"--shot", "out.gif"}, "", "its name must end in .png"},
        {{"--gif", "out.png", "--pullout", "1"}, "", "--gif out.png: the animation is a GIF"},
        {{}, "key 65\nshot out.svg\nkey 27\n", "script.txt: line 2: shot out.svg: a shot is a PNG"},
        {{"--shot", "none/out.png"}, "", "cannot write the shot none/out.png: no folder none"},
        {{"--shot", "out.png", "--pullout", "9"}, "", "--pullout 9: no slice has that name, nor"},
        {{"--shot", "out.png", "--pullout", "0"}, "", "(the slices are 1 to 8)"},
        {{"--shot", "out.png", "--pullout", "rent", "--data", "data.csv"},
         "",
         "--pullout rent: no"},
        {{"--shot", "out.png", "--pullout", "Nothing", "--data", "data.csv"},
         "",
         "--pullout Nothing: slice 4 has a share of 0"},
        {{"--gif", "out.gif", "--pullout", "4", "--data", "data.csv", "--log", "run.log"},
         "",
         "slice 4 has a share"},
        {{"--shot", "data.csv", "--data", "data.csv"},
         "",
         "the shot data.csv: it is the data file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const HeadlessRun r = runwith(c.args, c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.errors, HasSubstr(c.says));
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
        EXPECT_EQ(entries(r.dir), (std::set<std::string>{"8x16.rk", "data.csv", "script.txt",
                                                         "stderr.txt", "stdout.txt"}));
    }
}

// "-" is standard input for the script as for the data file, never for both.
TEST(Export, TheScriptMayComeFromStandardInput) {
    RunSetup setup;
    setup.scriptarg = "-";
    setup.input = "script.txt";
    const HeadlessRun piped = runheadless("shot first.png\nkey 27\n", setup);
    ASSERT_EQ(piped.status, 0) << piped.errors;
    const HeadlessRun named = runheadless("shot first.png\nkey 27\n", RunSetup{});
    EXPECT_EQ(shot(piped, "first.png").pixels, shot(named, "first.png").pixels);

    setup.args = {"--data", "-"};
    const HeadlessRun both = runheadless("shot first.png\nkey 27\n", setup);
    EXPECT_EQ(both.status, 2);
    EXPECT_THAT(both.errors, HasSubstr("standard input cannot be both the script and the data"));
}

}  // namespace
