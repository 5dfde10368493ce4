// The keys through the runner on the built-in chart: with --keys they put the pointer on a
// slice and press as the mouse does, pictures and events alike; without it every key but
// Esc is read and ignored, as it always was. And --no-animation: the pull-out's events
// with only the last frame of each way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/chart_points.h"
#include "tests/support/headless_run.h"
#include "tests/support/process.h"

namespace {

using ::testing::ElementsAre;

// A key line and the passes it takes: a key without a character comes as two codes, each
// read by a pass of its own, and the pass after them samples the pointer's new place.
std::string keys(const std::string& names) {
    std::istringstream in(names);
    std::string script;
    for (std::string name; in >> name;) script += "key " + name + "\npolls 3\n";
    return script;
}

// The log without the lines a key leaves of itself: its codes read, and the pointer it put.
std::vector<std::string> withoutkeys(const HeadlessRun& run) {
    std::vector<std::string> lines = loglines(run);
    std::erase_if(lines, [](const std::string& l) {
        return l.starts_with("getch ") || l.starts_with("mouseplace ");
    });
    return lines;
}

// Where the last key put the pointer's hot spot, from its mouseplace line.
Point placed(const HeadlessRun& run) {
    Point p{-1, -1};
    for (const std::string& line : loglines(run))
        if (line.starts_with("mouseplace ")) std::istringstream(line.substr(11)) >> p.x >> p.y;
    return p;
}

bool samepixels(const IndexedImage& a, const IndexedImage& b) {
    return a.width > 0 && a.pixels == b.pixels;
}

std::vector<std::string> framefiles(const HeadlessRun& run) {
    std::vector<std::string> bytes;
    for (const std::string& path : run.frames) bytes.push_back(readwholefile(path));
    return bytes;
}

TEST(Keys, StepsAndJumpsPutThePointerOnTheSliceAsTheMouseWould) {
    const struct {
        const char* keys;
        int slice;
    } cases[] = {
        {"home", 0},      {"end", 7},           {"home right", 1},
        {"home down", 1}, {"home left", 7},     {"end right", 0},
        {"end up", 6},    {"end left left", 5}, {"home right right right", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        HeadlessRun run = runheadless(keys(c.keys) + "shot keys.png\nkey 27\n", {"--keys"});
        ASSERT_EQ(run.status, 0) << run.errors;
        const Point hot = placed(run);
        const IndexedImage keyed = shot(run, "keys.png");
        ASSERT_GE(hot.x, 2);
        EXPECT_EQ(keyed.at(hot.x - 2, hot.y - 2), chart::slicecolour(c.slice))
            << "the sample point is on the slice's colour";
        EXPECT_TRUE(barfilled(keyed, chart::slicecolour(c.slice))) << "the bar names it";

        // The mouse moved to the same place leaves the very same picture.
        HeadlessRun mouse = runheadless(moveto(hot) + "polls 2\nshot mouse.png\nkey 27\n");
        ASSERT_EQ(mouse.status, 0) << mouse.errors;
        EXPECT_TRUE(samepixels(keyed, shot(mouse, "mouse.png")));
    }
}

TEST(Keys, EnterAndSpacePressAsAButtonDoesAndEscEndsTheHold) {
    const std::string click = "press\npolls 1\nrelease\npolls 3\n";
    for (const char* second : {"enter", "space"}) {
        SCOPED_TRACE(second);
        HeadlessRun run =
            runheadless(keys("home right right right") + "key " + second + "\npolls 3\n" +
                            "shot out.png\nkey " + second + "\npolls 3\nshot back.png\nkey 27\n",
                        {"--keys"});
        ASSERT_EQ(run.status, 0) << run.errors;
        ASSERT_EQ(run.frames.size(), 12u);
        HeadlessRun mouse = runheadless(moveto(placed(run)) + "polls 2\n" + click +
                                        "shot out.png\n" + click + "shot back.png\nkey 27\n");
        ASSERT_EQ(mouse.status, 0) << mouse.errors;
        EXPECT_EQ(withoutkeys(run), withoutkeys(mouse)) << "the same events in the same order";
        EXPECT_EQ(framefiles(run), framefiles(mouse)) << "the same frames";
        EXPECT_TRUE(samepixels(shot(run, "out.png"), shot(mouse, "out.png")));
        EXPECT_TRUE(samepixels(shot(run, "back.png"), shot(mouse, "back.png")));
    }

    // Esc in the hold sends the slice back, and the loop's next pass ends the presentation.
    HeadlessRun esc =
        runheadless(keys("home") + "key enter\npolls 3\nkey esc\npolls 3\n", {"--keys"});
    ASSERT_EQ(esc.status, 0) << esc.errors;
    std::vector<std::string> lines = loglines(esc);
    const auto at = std::find(lines.begin(), lines.end(), "getch 27");
    ASSERT_NE(at, lines.end());
    EXPECT_THAT(std::vector<std::string>(at, lines.end()),
                ElementsAre("getch 27", "frame 7", "frame 8", "frame 9", "frame 10", "frame 11",
                            "frame 12", "sound 700", "delay 40", "nosound", "sound 700", "delay 40",
                            "nosound", "mouseexit", "videomodeset 3", "exit 0"));
}

// Without --keys the original's loop: every key read, one a pass, and only Esc heeded, in
// the hold too, where the keyboard is not read at all.
TEST(Keys, WithoutTheOptionEveryKeyButEscIsReadAndIgnored) {
    const std::string keyed = "key right\nkey home\nkey enter\nkey space\nkey end\nkey 0\n";
    const std::string session = moveto(sampling(slicepoint(0))) + "polls 2\n" + keyed +
                                "polls 12\nshot rest.png\npress\npolls 1\nrelease\n" + keyed +
                                "polls 4\nshot held.png\npress\npolls 1\nrelease\n" + keyed +
                                "polls 30\nshot after.png\nkey 27\npolls 2\n";
    std::string plain = session;
    for (std::size_t at; (at = plain.find(keyed)) != std::string::npos;)
        plain.erase(at, keyed.size());
    HeadlessRun run = runheadless(session);
    HeadlessRun without = runheadless(plain);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(without.status, 0) << without.errors;
    EXPECT_EQ(withoutkeys(run), withoutkeys(without));
    EXPECT_EQ(framefiles(run), framefiles(without));
    for (const char* name : {"rest.png", "held.png", "after.png"})
        EXPECT_TRUE(samepixels(shot(run, name), shot(without, name))) << name;

    std::vector<std::string> lines = loglines(run);
    const auto frame12 = std::find(lines.begin(), lines.end(), "frame 12");
    EXPECT_EQ(std::count(lines.begin(), frame12, "getch 0"), 4) << "the hold reads no key";
}

TEST(Keys, ScriptNamesKeysByTheirCodes) {
    HeadlessRun run = runheadless("key esc\n");
    EXPECT_EQ(run.status, 0);
    HeadlessRun codes = runheadless(
        "key enter\nkey space\nkey right\nkey left\nkey up\nkey down\nkey home\nkey end\n"
        "polls 20\nkey 27\n");
    std::vector<std::string> read;
    for (const std::string& line : loglines(codes))
        if (line.starts_with("getch ")) read.push_back(line.substr(6));
    EXPECT_THAT(read, ElementsAre("13", "32", "0", "77", "0", "75", "0", "72", "0", "80", "0", "71",
                                  "0", "79", "27"));
    for (const char* bad : {"key Right", "key right left", "key", "key f1"}) {
        HeadlessRun refused = runheadless(std::string(bad) + "\n");
        EXPECT_EQ(refused.status, 2) << bad;
    }
}

// The same pull-out, each way drawing only its last frame: the held picture and the pie
// at once, every other event as it was.
TEST(Keys, NoAnimationDrawsOnlyTheLastFrameOfEachWay) {
    const std::string session = moveto(sampling(slicepoint(0))) +
                                "polls 2\npress\npolls 1\nrelease\npolls 3\nshot out.png\n"
                                "press\npolls 1\nrelease\npolls 3\nshot back.png\nkey 27\n";
    HeadlessRun animated = runheadless(session);
    ASSERT_EQ(animated.status, 0) << animated.errors;
    ASSERT_EQ(animated.frames.size(), 12u);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--no-animation"},
          std::vector<std::string>{"--no-animation", "--keys"}}) {
        HeadlessRun still = runheadless(session, args);
        ASSERT_EQ(still.status, 0) << still.errors;
        ASSERT_EQ(still.frames.size(), 2u);
        EXPECT_EQ(readwholefile(still.frames[0]), readwholefile(animated.frames[5]));
        EXPECT_EQ(readwholefile(still.frames[1]), readwholefile(animated.frames[11]));
        auto noframes = [](const HeadlessRun& run) {
            std::vector<std::string> lines = loglines(run);
            std::erase_if(lines, [](const std::string& l) { return l.starts_with("frame "); });
            return lines;
        };
        EXPECT_EQ(noframes(still), noframes(animated));
        EXPECT_TRUE(samepixels(shot(still, "out.png"), shot(animated, "out.png")));
        EXPECT_TRUE(samepixels(shot(still, "back.png"), shot(animated, "back.png")));
    }
}

}  // namespace
