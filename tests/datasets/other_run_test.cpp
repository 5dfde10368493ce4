// A data file of more than 12 rows in piechart-headless: its "Other" opens the chart of
// its members on a press while it is out, with the keys and with the pointer; Esc and the
// close box go back a level, drawn afresh, and quit only from the top, as a chart of 12
// or fewer quits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

// 15 rows: the 4 smallest (Books 20, Music 12, Tea 8, Coffee 10) are Other, slice 11,
// colour 12.
constexpr char budget[] =
    "Item,Cost\nRent,900\nFood,400\nCar,250\nPhone,40\nNet,35\nGym,30\nBooks,20\nMusic,12\n"
    "Tea,8\nGifts,60\nTravel,150\nClothes,80\nInsurance,120\nPets,45\nCoffee,10\n";
constexpr int othercolour = 12;

// The file in a folder of its own, whose name makes the title "budget".
std::string budgetfile() {
    static const std::string path = [] {
        const HeadlessRun probe = runheadless("key 27\n");
        const fs::path file = fs::path(probe.dir) / "budget.csv";
        std::ofstream(file, std::ios::binary) << budget;
        return file.string();
    }();
    return path;
}

// The top band, rows 0 to 19, where the title is, right of the close box and of a pointer
// on it.
std::vector<std::uint8_t> band(const IndexedImage& image) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 20 && image.width == 640; ++y)
        for (int x = 30; x < 640; ++x) pixels.push_back(image.at(x, y));
    return pixels;
}

// How many pixels of two pictures differ (all, when their sizes do).
std::size_t differ(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

// The band of a chart titled title, as a chart of 12 slices or fewer draws it.
std::vector<std::uint8_t> titleband(const std::string& title) {
    const HeadlessRun run = runheadless("shot t.png\nkey 27\n", {"--title", title});
    return band(shot(run, "t.png"));
}

// The log from the last Esc on: how the program quits.
std::vector<std::string> quitting(const HeadlessRun& run) {
    const std::vector<std::string> lines = loglines(run);
    std::size_t last = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "getch 27") last = i;
    return {lines.begin() + static_cast<long>(std::min(last, lines.size())), lines.end()};
}

// Whether any pixel of the box has colour c, and the first if so; inner: the first whose
// four neighbours have it too, well inside its slice.
bool find(const IndexedImage& image, int c, int x1, int y1, int x2, int y2, int* x, int* y,
          bool inner = false) {
    if (image.width != 640 || image.height != 480) return false;  // no picture
    for (int j = y1; j <= y2; ++j)
        for (int i = x1; i <= x2; ++i)
            if (image.at(i, j) == c &&
                (!inner || (image.at(i - 1, j) == c && image.at(i + 1, j) == c &&
                            image.at(i, j - 1) == c && image.at(i, j + 1) == c))) {
                *x = i, *y = j;
                return true;
            }
    return false;
}

TEST(OtherRun, TheKeysOpenOtherAndEscGoesBackThenQuits) {
    // End puts the pointer on the last slice, Other; Enter pulls it out, Enter again
    // (a press on it while it is out) opens its chart.
    const HeadlessRun run = runheadless(
        "key end\npolls 4\nshot top.png\nkey enter\npolls 4\nshot out.png\nkey enter\npolls 4\n"
        "shot sub.png\nkey esc\npolls 4\nshot back.png\nkey esc\npolls 2\n",
        {"--keys", "--data", budgetfile()});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "piechart-headless: " + budgetfile() +
                              ": 15 rows; the 4 smallest merged into \"Other\"\n");
    const IndexedImage top = shot(run, "top.png"), sub = shot(run, "sub.png");
    EXPECT_EQ(differ(band(sub), titleband("budget: Other")), 0u);
    EXPECT_EQ(differ(band(top), titleband("budget")), 0u);
    // Four members, four colours: nothing of the colours of slices 5 to 12 is left.
    int x = 0, y = 0;
    for (int c = 5; c <= 12; ++c) EXPECT_FALSE(find(sub, c, 0, 0, 639, 479, &x, &y)) << c;
    for (int c = 1; c <= 4; ++c) EXPECT_TRUE(find(sub, c, 150, 150, 500, 400, &x, &y)) << c;
    // Back at the top, drawn afresh: the picture before the pull-out, the pointer and the
    // bar naming Other where they were.
    EXPECT_EQ(differ(shot(run, "back.png").pixels, top.pixels), 0u);
    // The pull-out and its return sound the tone, then each Esc; the last quits as a
    // chart of 12 slices quits.
    const std::vector<std::string> lines = loglines(run);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "sound 700"), 4);
    const HeadlessRun plain = runheadless("key esc\npolls 2\n", {"--data", budgetfile(), "--keys"});
    const HeadlessRun twelve = runheadless("key esc\npolls 2\n", {"--keys"});
    EXPECT_EQ(quitting(run), quitting(twelve));
    EXPECT_EQ(quitting(plain), quitting(twelve));
}

TEST(OtherRun, APressOnThePulledOutOtherOpensItAndTheCloseBoxGoesBack) {
    // Where Other is in the pie, and where it is once pulled out.
    const HeadlessRun look = runheadless(
        "key end\npolls 4\nkey enter\npolls 4\nshot out.png\n"
        "key enter\npolls 4\nkey esc\npolls 4\nkey esc\npolls 2\n",
        {"--keys", "--data", budgetfile()});
    ASSERT_EQ(look.status, 0) << look.errors;
    const HeadlessRun first =
        runheadless("shot first.png\nkey esc\npolls 2\n", {"--data", budgetfile()});
    int ix = 0, iy = 0, ox = 0, oy = 0;
    ASSERT_TRUE(find(shot(first, "first.png"), othercolour, 150, 150, 500, 400, &ix, &iy, true));
    ASSERT_TRUE(find(shot(look, "out.png"), othercolour, 150, 150, 620, 400, &ox, &oy, true));
    ASSERT_NE(std::make_pair(ix, iy), std::make_pair(ox, oy)) << "pulled out, it has moved";
    const auto at = [](int x, int y) {
        return "move " + std::to_string(x + 2) + " " + std::to_string(y + 2) + "\n";
    };
    const std::string click = "press\npolls 1\nrelease\npolls 3\n";
    // A press elsewhere while Other is out only sends it back; a press on it opens it.
    const HeadlessRun run = runheadless(
        at(ix, iy) + click + at(5, 300) + click + "shot again.png\n" + at(ix, iy) + click +
            at(ox, oy) + click + "shot sub.png\nmove 10 10\n" + click + "shot back.png\n" + click,
        {"--data", budgetfile()});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(differ(band(shot(run, "again.png")), titleband("budget")), 0u);
    EXPECT_EQ(differ(band(shot(run, "sub.png")), titleband("budget: Other")), 0u);
    EXPECT_EQ(differ(band(shot(run, "back.png")), titleband("budget")), 0u);
    // The first picture's colours are back, every slice's.
    int x = 0, y = 0;
    for (int c = 1; c <= 12; ++c)
        EXPECT_TRUE(find(shot(run, "back.png"), c, 150, 150, 500, 400, &x, &y)) << c;
    const std::vector<std::string> lines = loglines(run);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "sound 700"), 6);  // two pull-outs, two closes
    EXPECT_EQ(lines.back(), "exit 0");
}

TEST(OtherRun, AnOtherInsideOtherOpensAnotherLevelUnderItsNestedTitle) {
    std::string rows;
    for (int i = 30; i >= 1; --i) rows += "r" + std::to_string(i) + "," + std::to_string(i) + "\n";
    const HeadlessRun probe = runheadless("key 27\n");
    const fs::path file = fs::path(probe.dir) / "thirty.csv";
    std::ofstream(file, std::ios::binary) << rows;
    const std::string open = "key end\npolls 4\nkey enter\npolls 4\nkey enter\npolls 4\n";
    const HeadlessRun run =
        runheadless(open + open + "shot deep.png\n" + open +
                        "shot still.png\nkey esc\npolls 4\nkey esc\n"
                        "polls 4\nshot top.png\nkey esc\npolls 2\n",
                    {"--keys", "--data", file.string(), "--other-name", "Rest"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(differ(band(shot(run, "deep.png")), titleband("thirty: Rest: Rest")), 0u);
    // The last level has no Other: a press on its last slice while out only sends it back.
    EXPECT_EQ(differ(band(shot(run, "still.png")), titleband("thirty: Rest: Rest")), 0u);
    EXPECT_EQ(differ(band(shot(run, "top.png")), titleband("thirty")), 0u);
    EXPECT_EQ(loglines(run).back(), "exit 0");
}

}  // namespace
