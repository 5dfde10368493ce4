// The pull-out as the whole program does it, through piechart-headless: a press on a slice,
// the frames, the hold, the tones in the log, and what the screen keeps afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/builtin_chart.h"
#include "tests/support/headless_run.h"

namespace {

using chart::Point;

// Halfway out along slice k's middle on its top face, and the hot spot that samples it.
Point facepoint(int k) {
    return chart::facepoint(k);
}
std::string moveonto(int k) {
    return chart::moveto(chart::sampling(facepoint(k)));
}
const std::string tobackground = "move 100 300\n";  // sample point on the inner background

bool inner(int x, int y) {
    return x >= 20 && x <= 619 && y >= 20 && y <= 459;
}

// The log's pull-out events: frames and the tone's three lines, in order.
std::vector<std::string> animationevents(const HeadlessRun& run) {
    std::vector<std::string> out;
    for (const std::string& l : loglines(run)) {
        if (l.starts_with("frame") || l.starts_with("sound") || l.starts_with("delay") ||
            l.starts_with("nosound") || l.starts_with("getch") || l.starts_with("exit")) {
            out.push_back(l);
        }
    }
    return out;
}

std::vector<std::string> frames(int from, int to) {
    std::vector<std::string> out;
    for (int f = from; f <= to; ++f) out.push_back("frame " + std::to_string(f));
    return out;
}
const std::vector<std::string> tone = {"sound 700", "delay 40", "nosound"};
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class PulloutRun : public ::testing::TestWithParam<int> {};

// Press on slice k, let go, press again anywhere after a few polls of the hold, and come
// back to where the first picture was taken.
TEST_P(PulloutRun, SlidesOutHoldsSlidesBackAndLeavesTheFirstPicture) {
    const int k = GetParam();
    const HeadlessRun run =
        runheadless(tobackground + "shot first.png\npolls 1\n" + moveonto(k) +
                    "press\npolls 1\n" +                      // the pull-out
                    "release\npolls 3\npress 2\npolls 1\n" +  // the hold
                    "release\n" + tobackground + "shot after.png\n" + "key 27\npolls 1\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(animationevents(run), frames(1, 6) + tone + frames(7, 12) + tone +
                                        std::vector<std::string>{"getch 27"} + tone +
                                        std::vector<std::string>{"exit 0"});

    const IndexedImage first = shot(run, "first.png");
    ASSERT_EQ(run.frames.size(), 12u);
    const double m = chart::middle(k);
    for (std::size_t f = 0; f < run.frames.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        IndexedImage frame;
        ASSERT_TRUE(readindexedpng(run.frames[f], &frame));
        int band = 0, scratch = 0, outside = 0, wrongside = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const int c = frame.at(x, y);
                if (!inner(x, y)) band += c != first.at(x, y);
                scratch += c == 20 || c == 21;
                // Slice k's colour beyond the pie's box, and on which side of the pie.
                if (c == k + 1 && (x < 243 || x > 395 || y < 208 || y > 320)) {
                    ++outside;
                    wrongside +=
                        (x - 319) / 75.0 * std::cos(m) - (y - 239) / 30.0 * std::sin(m) <= 0;
                }
            }
        }
        EXPECT_EQ(band, 0) << "frame band, title or close box changed";
        EXPECT_EQ(scratch, 0);
        if (f == 5 || f == 6) {
            // Fully out: the slice stands away from the pie on its own side, and its home
            // shows the gap.
            EXPECT_GT(outside, 200);
            EXPECT_EQ(wrongside, 0);
            const Point home = facepoint(k);
            EXPECT_NE(frame.at(home.x, home.y), k + 1);
        }
        if (f == 0 || f == 11) {
            // At home again: nothing of it beyond the pie.
            EXPECT_EQ(outside, 0);
        }
    }

    // Afterwards, with the legend redrawn: the first picture again. The information bar
    // shown by the press is gone with the animation, as it never showed in the first one.
    const IndexedImage after = shot(run, "after.png");
    int differ = 0, scratch = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            differ += after.at(x, y) != first.at(x, y);
            scratch += after.at(x, y) == 20 || after.at(x, y) == 21;
        }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(scratch, 0);
}

INSTANTIATE_TEST_SUITE_P(EverySlice, PulloutRun, ::testing::Range(0, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "k" + std::to_string(info.param);
                         });

// The press that starts the pull-out is still down when the hold begins: the slice goes
// straight back, and Esc typed meanwhile is read by the first pass after the return.
TEST(PulloutHold, HeldButtonSendsItBackAndEscWaitsForTheLoop) {
    const HeadlessRun run = runheadless(moveonto(0) + "press\npolls 1\n" +  // the pull-out
                                        "key 27\npolls 1\n" +               // the hold's poll
                                        "release\npolls 1\n");              // the loop's pass
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(animationevents(run), frames(1, 6) + tone + frames(7, 12) + tone +
                                        std::vector<std::string>{"getch 27"} + tone +
                                        std::vector<std::string>{"exit 0"});
}

// With no memory for the block nothing moves and nothing sounds; the slice's place stays
// empty, the pointer hidden, and the loop goes on: the bar still comes and goes, and a
// press in the close box still ends the program.
TEST(PulloutRunNoMemory, ReturnsAtOnceAndTheLoopCarriesOn) {
    const Point home = facepoint(0);
    const HeadlessRun run = runheadless(
        moveonto(0) + "press\npolls 1\n" + "release\nshot failed.png\npolls 1\n" + tobackground +
            "polls 1\n" + moveonto(1) + "polls 1\nshot bar.png\n" + "move 10 10\npress\npolls 1\n",
        {"--no-block-memory"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.frames.empty());
    EXPECT_EQ(animationevents(run), tone + std::vector<std::string>{"exit 0"});

    const IndexedImage failed = shot(run, "failed.png");
    int pointer = 0;
    for (std::uint8_t c : failed.pixels) pointer += c == 15;
    EXPECT_EQ(pointer, 0) << "the pointer shows";
    EXPECT_EQ(failed.at(home.x, home.y), 0) << "slice 0's place";
    EXPECT_EQ(failed.at(facepoint(1).x, facepoint(1).y), 2) << "slice 1";

    const IndexedImage bar = shot(run, "bar.png");
    EXPECT_EQ(bar.at(610, 442), 2) << "slice 1's bar";
    pointer = 0;
    for (std::uint8_t c : bar.pixels) pointer += c == 15;
    EXPECT_GT(pointer, 0) << "the pointer is back with the bar";
}

}  // namespace
