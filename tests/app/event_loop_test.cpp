// The event loop through the runner: what the pointer's sample point does to the bar,
// the close box's hit area, keys, buttons and the way out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/presentation.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "tests/support/chart_points.h"
#include "tests/support/fresh_kit.h"
#include "tests/support/headless_run.h"
#include "tests/support/process.h"
#include "tests/support/recording_backend.h"

namespace {

using ::testing::ElementsAre;

long countlines(const HeadlessRun& run, const std::string& line) {
    std::vector<std::string> lines = loglines(run);
    return std::count(lines.begin(), lines.end(), line);
}

// The log's last lines: the tone, then the pointer stops, then the text mode is back.
std::vector<std::string> tail(const HeadlessRun& run, std::size_t n) {
    std::vector<std::string> lines = loglines(run);
    if (lines.size() < n) return lines;
    return {lines.end() - static_cast<std::ptrdiff_t>(n), lines.end()};
}

TEST(EventLoop, BarNamesTheSliceUnderTheSamplePoint) {
    const Point slice0 = sampling(slicepoint(0)), slice1 = sampling(slicepoint(1));
    HeadlessRun run = runheadless(moveto(slice0) + "polls 2\nshot onslice.png\n" + moveto(slice1) +
                                  "polls 2\nshot otherslice.png\n" + moveto(sampling(background)) +
                                  "polls 2\nshot background.png\n" + moveto(slice1) +
                                  "polls 2\nshot afterbackground.png\nkey 27\n");
    ASSERT_EQ(run.status, 0) << run.errors;

    IndexedImage onslice = shot(run, "onslice.png");
    EXPECT_TRUE(barfilled(onslice, 1)) << "slice 0's bar";
    int name = 0;  // the name is written in black inside its cells
    for (int y = 444; y <= 459; ++y)
        for (int x = 25; x < 420; ++x) name += onslice.at(x, y) == 0;
    EXPECT_GT(name, 0);

    EXPECT_TRUE(barfilled(shot(run, "otherslice.png"), 2))
        << "straight onto slice 1, no background sample between: slice 1's bar";
    EXPECT_TRUE(barall(shot(run, "background.png"), 0)) << "the background erases the bar";
    EXPECT_TRUE(barfilled(shot(run, "afterbackground.png"), 2)) << "slice 1's bar";
}

// The sample point is exactly two pixels left of and above the hot spot. Across the
// pie's outline the pixels one and two diagonal steps up-left of the hot spot differ:
// beside the wall's right edge only the sample point is on slice 7, on the top rim only
// the pixel one step nearer is on slice 0. Column 0 of the pointer's image is clear, so
// the pointer shown there hides neither pixel.
TEST(EventLoop, SamplePointIsTwoPixelsLeftAndAbove) {
    struct Case {
        const char* what;
        Point sample, onestep;
        int bar;  // the bar's fill after the hover; 0 is none
    } cases[] = {
        {"beside the wall's edge", chart::besidewalledge, chart::walledge, chart::slicecolour(7)},
        {"on the top rim", chart::toprim, chart::belowtoprim, chart::background},
    };
    for (const Case& c : cases) {
        const Point hot = sampling(c.sample);
        ASSERT_TRUE(hot.x - 1 == c.onestep.x && hot.y - 1 == c.onestep.y) << c.what;
        HeadlessRun run =
            runheadless("shot before.png\n" + moveto(hot) + "polls 2\nshot after.png\nkey 27\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        const IndexedImage before = shot(run, "before.png");
        EXPECT_NE(before.at(c.sample.x, c.sample.y), before.at(c.onestep.x, c.onestep.y))
            << c.what << ": the two pixels must differ for the case to tell";
        const IndexedImage after = shot(run, "after.png");
        if (c.bar == chart::background)
            EXPECT_TRUE(barall(after, 0)) << c.what << ": no bar";
        else
            EXPECT_TRUE(barfilled(after, c.bar)) << c.what << ": the bar of slice 7";
    }
}

TEST(EventLoop, CloseBoxCountsOnlyInsideItsOutline) {
    struct Case {
        int x, y;
        bool quits;
    } cases[] = {
        {3, 10, false}, {18, 10, false}, {10, 3, false}, {10, 18, false},
        {3, 3, false},  {18, 18, false}, {4, 10, true},  {17, 10, true},
        {10, 4, true},  {10, 17, true},  {4, 4, true},   {17, 17, true},
    };
    for (const Case& c : cases) {
        HeadlessRun run = runheadless(moveto({c.x, c.y}) + "press\npolls 3\n");
        EXPECT_EQ(run.status, c.quits ? 0 : 3) << "press at " << c.x << ", " << c.y;
        EXPECT_EQ(countlines(run, "sound 700"), c.quits ? 1 : 0) << c.x << ", " << c.y;
    }
}

TEST(EventLoop, PressOnNeitherSliceNorCloseBoxDoesNothing) {
    struct Case {
        const char* what;
        Point hot;
        int colour;  // at the sample point
    } cases[] = {
        {"top band", {600, 12}, 100},
        {"bottom band", {300, 470}, 100},
        {"close box fill right of the hit area", {19, 10}, 102},
        {"close box fill below the hit area", {10, 19}, 102},
        {"background", sampling(background), 0},
    };
    for (const Case& c : cases) {
        HeadlessRun run =
            runheadless("shot before.png\n" + moveto(c.hot) + "press\npolls 3\nshot after.png\n");
        EXPECT_EQ(run.status, 3) << c.what;
        EXPECT_EQ(shot(run, "before.png").at(c.hot.x - 2, c.hot.y - 2), c.colour) << c.what;
        EXPECT_EQ(countlines(run, "sound 700"), 0) << c.what;
        EXPECT_EQ(countlines(run, "frame 1"), 0) << c.what;
        EXPECT_TRUE(barall(shot(run, "after.png"), 0)) << c.what;
    }
}

TEST(EventLoop, EscWinsOverAPressOnASlice) {
    HeadlessRun run = runheadless(moveto(sampling(slicepoint(0))) + "press\nkey 27\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(countlines(run, "frame 1"), 0) << "no pull-out";
    EXPECT_EQ(countlines(run, "sound 700"), 1);
}

TEST(EventLoop, ReadsOneKeyAPassAndIgnoresAllButEsc) {
    // Esc is the third key: the pass that reads it is the third.
    HeadlessRun enough = runheadless("key 65\nkey 13\nkey 27\npolls 3\n");
    EXPECT_EQ(enough.status, 0) << enough.errors;
    EXPECT_THAT(loglines(enough), ::testing::IsSupersetOf({"getch 65", "getch 13", "getch 27"}));

    HeadlessRun short1 = runheadless("key 65\nkey 13\nkey 27\npolls 2\n");
    EXPECT_EQ(short1.status, 3);
    EXPECT_EQ(countlines(short1, "getch 27"), 0);
    EXPECT_EQ(countlines(short1, "getch 13"), 1);
}

TEST(EventLoop, BothWaysOutSoundTheToneOnceThenStopThePointerThenRestoreTheMode) {
    for (const std::string& script :
         {std::string("key 27\n"), std::string("move 10 10\npress\n")}) {
        HeadlessRun run = runheadless(script);
        EXPECT_EQ(run.status, 0) << script << run.errors;
        EXPECT_EQ(countlines(run, "sound 700"), 1) << script;
        EXPECT_THAT(tail(run, 6), ElementsAre("sound 700", "delay 40", "nosound", "mouseexit",
                                              "videomodeset 3", "exit 0"))
            << script;
    }
}

TEST(EventLoop, AnyButtonQuitsInTheCloseBoxAndPullsASliceOut) {
    for (int bits : {1, 2, 4}) {
        HeadlessRun quit = runheadless("move 10 10\npress " + std::to_string(bits) + "\n");
        EXPECT_EQ(quit.status, 0) << "button bits " << bits;

        // The press pulls slice 0 out; the button still held at the pull-out's first poll
        // sends it straight back, and the Esc queued meanwhile is read after it returns.
        HeadlessRun pull = runheadless(moveto(sampling(slicepoint(0))) + "press " +
                                       std::to_string(bits) + "\npolls 1\nkey 27\npolls 2\n");
        EXPECT_EQ(pull.status, 0) << pull.errors;
        EXPECT_EQ(pull.frames.size(), 12u) << "button bits " << bits;
        EXPECT_EQ(countlines(pull, "sound 700"), 3) << "out, back and the way out";
    }
}

TEST(EventLoop, PullOutKeepsTheWindowAndLeavesTheLegendRedrawn) {
    HeadlessRun run =
        runheadless(moveto(sampling(slicepoint(3))) +
                    "press\npolls 1\nrelease\npolls 1\n"
                    "press\npolls 1\nrelease\n" +
                    moveto(sampling(background)) + "polls 1\nshot after.png\nkey 27\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.frames.size(), 12u);
    for (const std::string& path : run.frames) {
        IndexedImage frame;
        ASSERT_TRUE(readindexedpng(path, &frame)) << path;
        EXPECT_EQ(frame.at(10, 300), 100) << path << ": the frame band stays";
        EXPECT_EQ(frame.at(10, 5), 102) << path << ": the close box stays";
    }
    IndexedImage after = shot(run, "after.png");
    for (int i = 0; i < 8; ++i) {
        int glyph = 0;
        for (int y = 23 + 14 * i; y < 37 + 14 * i; ++y)
            for (int x = 25; x <= 96; ++x) glyph += after.at(x, y) == i + 1;
        EXPECT_GT(glyph, 0) << "label " << i << " after the pull-out";
        Point p = slicepoint(i);
        EXPECT_EQ(after.at(p.x, p.y), i + 1) << "slice " << i << " is back";
    }
}

TEST(EventLoop, PullOutWithoutMemoryLetsTheLoopGoOn) {
    Point slice0 = slicepoint(0);
    HeadlessRun run =
        runheadless(moveto(sampling(slice0)) + "press\npolls 1\nrelease\n" +
                        moveto(sampling(background)) + "polls 1\nshot after.png\nkey 27\n",
                    {"--no-block-memory"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.frames.empty());
    EXPECT_EQ(countlines(run, "sound 700"), 1) << "only the way out";
    EXPECT_EQ(shot(run, "after.png").at(slice0.x, slice0.y), 0) << "slice 0's place stays empty";
}

TEST(Runner, ScriptRunningOutEndsTheRunWithStatus3) {
    HeadlessRun run = runheadless("");
    EXPECT_EQ(run.status, 3);
    EXPECT_THAT(run.errors, ::testing::HasSubstr("ran out"));
    EXPECT_EQ(countlines(run, "exit 3"), 1);
}

TEST(Runner, MalformedScriptIsRefusedBeforeTheProgramStarts) {
    for (const char* line : {"jump 1 2", "move 1", "move a 2", "press 8", "press 0", "polls 0",
                             "key 256", "shot", "release 1", "polls 1 2"}) {
        HeadlessRun run = runheadless(std::string("key 65\n") + line + "\n");
        EXPECT_EQ(run.status, 2) << line;
        EXPECT_THAT(run.errors, ::testing::HasSubstr("line 2")) << line;
        EXPECT_EQ(run.log, "") << line;
    }
}

// In-process: the bar, once shown, is not drawn again while the pointer stays on the
// slice. A mark painted into the bar between two polls survives the passes after it. The
// start-up reads its font from the folder it runs in, so the program runs in a child
// working where the build put the font.
TEST(EventLoopInProcess, BarIsDrawnOnceWhileThePointerRests) {
    ASSERT_TRUE(std::filesystem::exists(fontfilepath()));
    // Resting on slice 0, and on slice 1 after coming straight from slice 0.
    for (const std::vector<int>& slices : {std::vector<int>{0}, std::vector<int>{0, 1}}) {
        const int last = slices.back();
        SCOPED_TRACE("resting on slice " + std::to_string(last));
        RecordingBackend backend;
        FreshKit fresh(&backend);
        ChildOptions options;
        options.cwd = std::filesystem::path(fontfilepath()).parent_path().string();
        options.stdoutfile = newrunfolder() + "/stdout.txt";
        const int status =
            Child::run(
                [&] {
                    int before = -1, after = -1;
                    // One step per poll, then one Esc.
                    std::vector<std::function<void()>> steps;
                    for (int k : slices) {
                        const Point hot = sampling(slicepoint(k));
                        steps.push_back([hot] { kit::pointermoved(hot.x, hot.y); });
                    }
                    steps.push_back([&] {
                        before = kit::pixel(610, 450);
                        drwfillbox(1, 50, 600, 445, 615, 455);
                    });
                    steps.insert(steps.end(), 3, [] {});
                    steps.push_back([&] { after = kit::pixel(610, 450); });
                    backend.onevent = [&](const std::string& entry) {
                        if (entry != "poll") return;
                        const std::size_t poll = static_cast<std::size_t>(backend.pollcount) - 1;
                        if (poll < steps.size())
                            steps[poll]();
                        else if (poll == steps.size())
                            backend.keys.push_back(27);
                        // A loop that goes on past its Esc would never give control back.
                        else if (poll > steps.size() + 100)
                            throw std::runtime_error("the loop went on after Esc");
                    };
                    Name names[tableentries] = {"a", "b"};
                    double values[tableentries] = {};
                    std::copy(std::begin(chart::values), std::end(chart::values), values);
                    presentchart("t", names, values, chart::n);
                    std::printf("before %d, after %d\n", before, after);
                },
                options)
                .wait();
        EXPECT_EQ(status, 0) << "125: the loop went on after Esc";
        // Before: the bar shows the slice. After: four passes on it did not draw it again.
        EXPECT_EQ(readwholefile(options.stdoutfile),
                  "before " + std::to_string(last + 1) + ", after 50\n");
    }
}

// In-process: what the chart in words hears (describechart, announce): the chart once it
// is laid out, then every slice the bar names, every pull-out and every return, in the
// order they happen. A pull-out the machine has no memory for slides nothing and is
// never told; nor is a return.
TEST(EventLoopInProcess, TellsTheChartAndEverySliceNamedPulledOutAndBack) {
    ASSERT_TRUE(std::filesystem::exists(fontfilepath()));
    const std::string chart =
        "chart t: a 150 0.3125, b 50 0.1042, c 50 0.1042, d 50 0.1042, e 30 0.0625, "
        "f 20 0.0417, g 90 0.1875, h 40 0.0833";
    struct Case {
        const char* what;
        bool memory;
        std::string told;
    } cases[] = {
        {"with memory for the pull-out", true,
         chart + " | named 1 | named 0 | pulledout 0 | back 0 | named 0"},
        // The pie stays drawn without slice 0, whose place is then the background.
        {"without", false, chart + " | named 1 | named 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingBackend backend;
        if (!c.memory) backend.allocator = [](std::size_t) -> void* { return nullptr; };
        FreshKit fresh(&backend);
        ChildOptions options;
        options.cwd = std::filesystem::path(fontfilepath()).parent_path().string();
        options.stdoutfile = newrunfolder() + "/stdout.txt";
        const auto to = [](Point p) { return [p] { kit::pointermoved(p.x, p.y); }; };
        // One step a poll: slice 1, straight onto slice 0, a press held over two polls (the
        // second ends the hold of a pull-out), the background, slice 0 again, Esc.
        const std::vector<std::function<void()>> steps = {
            to(sampling(slicepoint(1))),  to(sampling(slicepoint(0))),
            [&] { backend.buttons = 1; }, [] {},
            [&] { backend.buttons = 0; }, to(sampling(background)),
            to(sampling(slicepoint(0))),  [&] { backend.keys.push_back(27); },
        };
        const int status =
            Child::run(
                [&] {
                    backend.onevent = [&](const std::string& entry) {
                        if (entry != "poll") return;
                        const auto poll = static_cast<std::size_t>(backend.pollcount) - 1;
                        if (poll < steps.size()) steps[poll]();
                        if (poll > steps.size() + 100)
                            throw std::runtime_error("the loop went on after Esc");
                    };
                    Name names[tableentries] = {"a", "b", "c", "d", "e", "f", "g", "h"};
                    double values[tableentries] = {};
                    std::copy(std::begin(chart::values), std::end(chart::values), values);
                    presentchart("t", names, values, chart::n);
                    std::string told;
                    for (const std::string& t : backend.told)
                        told += (told.empty() ? "" : " | ") + t;
                    std::printf("%s\n", told.c_str());
                },
                options)
                .wait();
        EXPECT_EQ(status, 0) << "125: the loop went on after Esc";
        EXPECT_EQ(readwholefile(options.stdoutfile), c.told + "\n");
    }
}

}  // namespace
