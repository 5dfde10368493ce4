// The runner's --gif: every picture the program shows, each held as long as the run's
// clock held it (an animation frame 40 ms, a delay as asked, a poll 10 ms), read back with
// giflib. The pictures are painted one over the other as a viewer does, and compared with
// the frames the same run wrote as PNGs.
#include <gif_lib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/gif_recorder.h"
#include "tests/support/chart_points.h"
#include "tests/support/headless_run.h"
#include "tests/support/process.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

struct Animation {
    int width = 0, height = 0;                       // the logical screen's
    int loops = -1;                                  // from the NETSCAPE2.0 block; 0: for ever
    std::vector<int> delays;                         // hundredths of a second
    std::vector<std::vector<std::uint8_t>> screens;  // each picture painted over the last
};

Animation readgif(const std::string& path) {
    Animation a;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << "cannot read " << path;
        if (gif) DGifCloseFile(gif, &error);
        return a;
    }
    a.width = gif->SWidth;
    a.height = gif->SHeight;
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(gif->SWidth) * gif->SHeight, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && e + 1 < image.ExtensionBlockCount)
                a.loops = image.ExtensionBlocks[e + 1].Bytes[1] |
                          image.ExtensionBlocks[e + 1].Bytes[2] << 8;
        }
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        a.delays.push_back(control.DelayTime);
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x)
                canvas[static_cast<std::size_t>(d.Top + y) * gif->SWidth + d.Left + x] =
                    image.RasterBits[static_cast<std::size_t>(y) * d.Width + x];
        a.screens.push_back(canvas);
    }
    DGifCloseFile(gif, &error);
    return a;
}

// The pull-out of slice 0 between two gif commands: held out for 30 polls, and after the
// way back 50 polls until the recording stops.
TEST(Gif, APullOutHoldsEachPictureAsLongAsTheRunDid) {
    const Point p = slicepoint(0);
    const std::string script = "move " + std::to_string(p.x + 2) + " " + std::to_string(p.y + 2) +
                               "\npolls 2\ngif\npress\npolls 1\nrelease\npolls 30\npress\npolls 1\n"
                               "release\npolls 50\ngif\nkey 27\n";
    HeadlessRun run = runheadless(script, {"--gif", "pullout.gif"});
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.frames.size(), 12u);
    const Animation a = readgif((fs::path(run.dir) / "pullout.gif").string());

    // The hover picture at the first gif command is held no time: the press is read in
    // the same pass. Six frames out, 40 ms each; the last one also through the tone
    // (40 ms) and the poll that shows the legend and pointer again (10 ms); that picture
    // through the 30 polls; six frames back; the whole pie again through 50 polls.
    EXPECT_THAT(a.delays, ElementsAre(4, 4, 4, 4, 4, 9, 30, 4, 4, 4, 4, 4, 9, 50));
    EXPECT_EQ(a.loops, 0);
    ASSERT_EQ(a.screens.size(), 14u);
    const auto frame = [&](int k) {
        IndexedImage image;
        EXPECT_TRUE(readindexedpng(run.frames[k - 1], &image));
        return image.pixels;
    };
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(a.screens[k - 1], frame(k)) << "frame " << k;
    for (int k = 7; k <= 12; ++k) EXPECT_EQ(a.screens[k], frame(k)) << "frame " << k;
}

// The export of a pull-out's animation, without a script: the chart with the slice's name
// in the bar for half a second, six frames out (the last one also through the tone and
// the poll that shows the legend again), 0.7 s held out, six frames back, 0.8 s of the
// whole pie. The held picture is the one --shot exports of it; the pointer is never in a
// picture (its white is in none: the chart has no colour 15). Enlarged, every picture is
// the same one with each pixel a square.
TEST(Gif, AnExportedPullOutSlidesOutHoldsAndSlidesBackWithoutThePointer) {
    RunSetup setup;
    setup.script = false;
    setup.args = {"--gif", "p.gif", "--pullout", "1", "--shot", "held.png", "--frames", "frames"};
    const HeadlessRun run = runheadless("", setup);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.frames.size(), 12u);
    const Animation a = readgif((fs::path(run.dir) / "p.gif").string());
    EXPECT_THAT(a.delays, ElementsAre(50, 4, 4, 4, 4, 4, 9, 70, 4, 4, 4, 4, 4, 9, 80));
    ASSERT_EQ(a.screens.size(), 15u);
    const auto frame = [&](int k) {
        IndexedImage image;
        EXPECT_TRUE(readindexedpng(run.frames[k - 1], &image));
        return image.pixels;
    };
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(a.screens[k], frame(k)) << "frame " << k;
    EXPECT_EQ(a.screens[7], shot(run, "held.png").pixels);
    for (int k = 7; k <= 12; ++k) EXPECT_EQ(a.screens[k + 1], frame(k)) << "frame " << k;
    for (const auto& screen : a.screens)
        EXPECT_EQ(std::count(screen.begin(), screen.end(), 15), 0) << "the pointer's white";

    setup.args.push_back("--scale");
    setup.args.push_back("2");
    const HeadlessRun twice = runheadless("", setup);
    ASSERT_EQ(twice.status, 0) << twice.errors;
    const Animation large = readgif((fs::path(twice.dir) / "p.gif").string());
    EXPECT_EQ(large.width, 1280);
    EXPECT_EQ(large.height, 960);
    EXPECT_EQ(large.delays, a.delays);
    ASSERT_EQ(large.screens.size(), a.screens.size());
    for (std::size_t i = 0; i < a.screens.size(); ++i) {
        bool same = true;
        for (int y = 0; y < 960 && same; ++y)
            for (int x = 0; x < 1280 && same; ++x)
                same = large.screens[i][std::size_t(y) * 1280 + x] ==
                       a.screens[i][std::size_t(y / 2) * 640 + x / 2];
        EXPECT_TRUE(same) << "picture " << i << " is not the smaller one enlarged";
    }
}

// Without gif commands the whole run is recorded, from the first poll on; a run that never
// shows anything writes no file.
TEST(Gif, WithoutGifCommandsTheWholeRunIsRecorded) {
    HeadlessRun run =
        runheadless("shot first.png\npolls 20\nmove 100 400\nshot moved.png\npolls 5\nkey 27\n",
                    {"--gif", "a.gif"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const Animation a = readgif((fs::path(run.dir) / "a.gif").string());
    // The first picture through 20 polls; the pointer moved through 5 polls and the
    // closing tone's 40 ms.
    EXPECT_THAT(a.delays, ElementsAre(20, 9));
    ASSERT_EQ(a.screens.size(), 2u);
    EXPECT_EQ(a.screens[0], shot(run, "first.png").pixels);
    EXPECT_EQ(a.screens[1], shot(run, "moved.png").pixels);

    HeadlessRun refused = runheadless("key 27\n", {"--gif", "b.gif", "--adapter", "none"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_FALSE(fs::exists(fs::path(refused.dir) / "b.gif"));
}

// A delay has sixteen bits, 655.35 s at most: a longer hold goes on in further pictures
// that change nothing, and the delays add up to the whole hold (a poll is one tick).
TEST(Gif, AHoldLongerThanADelayCanBeIsSplitAndAddsUp) {
    const struct {
        int polls;
        std::vector<int> delays;
    } cases[] = {
        {65535, {65535}},
        {65536, {65535, 1}},
        {70000, {65535, 4465}},
        {200000, {65535, 65535, 65535, 3395}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.polls);
        RunSetup setup;
        setup.args = {"--gif", "held.gif"};
        const std::string script =
            "polls 2\ngif\npolls " + std::to_string(c.polls) + "\ngif\nkey 27\n";
        const HeadlessRun run = runheadless(script, setup);
        ASSERT_EQ(run.status, 0) << run.errors;
        const Animation a = readgif((fs::path(run.dir) / "held.gif").string());
        EXPECT_EQ(a.delays, c.delays);
        for (const auto& screen : a.screens) EXPECT_EQ(screen, a.screens.front());
    }
}

// A poll that draws nothing costs no look at the screen: told that the screen is the one
// it was given last, the recorder does not read it (here it could not: the memory is
// unreadable, and a read ends the child with SIGSEGV).
TEST(Gif, AScreenKnownToBeUnchangedIsNotReadAgain) {
    constexpr std::size_t bytes = 640 * 480;
    const std::string path = newrunfolder() + "/held.gif";
    const int status = Child::run(
                           [&path] {
                               void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                                                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                               if (memory == MAP_FAILED) ::_exit(1);
                               auto* screen = static_cast<std::uint8_t*>(memory);
                               std::memset(screen, 3, bytes);
                               GifRecorder gif(path);
                               if (!gif.open() || !gif.picture(screen, 0, true)) ::_exit(1);
                               ::mprotect(memory, bytes, PROT_NONE);
                               for (long ms = 10; ms <= 1000; ms += 10)
                                   if (!gif.picture(screen, ms, false)) ::_exit(1);
                               if (!gif.finish(1000)) ::_exit(1);
                           },
                           {})
                           .wait();
    ASSERT_EQ(status, 0);
    const Animation a = readgif(path);
    EXPECT_THAT(a.delays, ElementsAre(100));
    ASSERT_EQ(a.screens.size(), 1u);
    EXPECT_EQ(a.screens[0], std::vector<std::uint8_t>(bytes, 3));
}

}  // namespace
