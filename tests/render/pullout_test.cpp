#include "render/pullout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/presentation.h"
#include "render/pie_body.h"
#include "tests/render/pie_fixture.h"
#include "tests/support/recording_backend.h"

namespace {

using namespace pullouttest;

using Screen = std::vector<std::uint8_t>;
int at(const Screen& s, int x, int y) {
    return s[static_cast<std::size_t>(y) * 640 + x];
}

using chart::labels;

// Where the block's memory came from, and what size it was asked for.
std::size_t askedbytes = 0;
void* countingallocator(std::size_t bytes) {
    askedbytes = bytes;
    return std::malloc(bytes);
}
void* noallocator(std::size_t bytes) {
    askedbytes = bytes;
    return nullptr;
}

// A fresh kit with the inner area as viewport, a font of solid cells (a label is then a
// box in its slice's colour), and the pointer started and shown at (px, py).
class PulloutTest : public PieTest {
  protected:
    RecordingBackend backend;
    const Shares s;

    void SetUp() override {
        backend.keepscreens = true;
        backend.buttons = 1;  // the hold ends at its first poll
        startinner(&backend);
        static Font font{};
        font.width = 8;
        font.height = 16;
        for (auto& row : font.data) row = 0xFF;
        fontset(&font);
        backend.allocator = countingallocator;
        askedbytes = 0;
    }

    // The log then holds only what follows.
    void startpointer(int px, int py) {
        mousecursordefault();
        mouseenter();
        kit::pointermoved(px, py);
        mouseshow();
        backend.log.clear();
    }
    void pullout(int k) { movingleft2(builtinchart(), k); }
};

// Slice 0 of the built-in data set, at distance i along its middle angle: its start face
// is the rectangle from the centre 75 right and 50 down, outlined in black, filled with
// its colour.
::testing::AssertionResult startfaceat(const Screen& s, int cx, int cy) {
    for (int x = cx; x <= cx + rx; ++x) {
        if (at(s, x, cy) != 0 || at(s, x, cy + h) != 0) {
            return ::testing::AssertionFailure() << "edge row at x " << x;
        }
    }
    for (int y = cy; y <= cy + h; ++y) {
        if (at(s, cx, y) != 0 || at(s, cx + rx, y) != 0) {
            return ::testing::AssertionFailure() << "edge column at y " << y;
        }
    }
    for (int y = cy + 1; y < cy + h; ++y) {
        for (int x = cx + 1; x < cx + rx; ++x) {
            if (at(s, x, y) != 1)
                return ::testing::AssertionFailure() << "face at " << x << ", " << y;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(PulloutTest, SliceZeroSlidesOutSixFramesHoldsAndSlidesBack) {
    diagrammawithoutpart1(builtinchart(), n);
    const Screen whole{kit::screen(), kit::screen() + 640 * 480};
    // Paint what lies around the pie so the block's margin shows where the block goes.
    paintview(50);
    startpointer(500, 400);
    pullout(0);

    EXPECT_EQ(askedbytes, 17293u);  // 4 + 153 x 113
    EXPECT_TRUE(backend.held.empty()) << "the block goes back to the backend it came from";
    EXPECT_EQ(backend.runs(),
              (std::vector<std::string>{"frame x6", "toneon 700", "wait 40", "toneoff", "poll",
                                        "frame x6", "toneon 700", "wait 40", "toneoff"}));
    ASSERT_EQ(backend.frames.size(), 12u);
    const int out[6][2] = {{319, 239}, {339, 226}, {360, 214}, {381, 201}, {402, 189}, {423, 176}};
    for (int f = 0; f < 12; ++f) {
        const int* c = out[f < 6 ? f : 11 - f];
        EXPECT_TRUE(startfaceat(backend.frames[f], c[0], c[1])) << "frame " << f + 1;
    }

    // The block is (243, 208) to (395, 320): in the first frame its left and right columns
    // and its bottom row bring back the paint the first clear of (244, 164) to
    // (394, 319) did not reach; all round it the frame's clear has left the background.
    const Screen& first = backend.frames[0];
    for (int y = 208; y <= 320; ++y) {
        EXPECT_EQ(at(first, 243, y), 50) << y;
        EXPECT_EQ(at(first, 395, y), 50) << y;
        EXPECT_EQ(at(first, 242, y), 0) << y;
        EXPECT_EQ(at(first, 396, y), 0) << y;
    }
    for (int x = 243; x <= 395; ++x) {
        EXPECT_EQ(at(first, x, 320), 50) << x;
        EXPECT_EQ(at(first, x, 321), 0) << x;
        EXPECT_EQ(at(first, x, 207), 0) << x;
    }
    EXPECT_EQ(at(first, 243, 208), 50);

    // The frames keep nothing of the legend and no pointer; the hold shows both.
    for (const Screen& f : backend.frames) {
        EXPECT_EQ(at(f, 30, 30), 0);
        EXPECT_EQ(std::count(f.begin(), f.end(), 15), 0);
    }
    ASSERT_EQ(backend.polls.size(), 1u);
    EXPECT_EQ(at(backend.polls[0], 30, 30), colors[0]);
    EXPECT_GT(std::count(backend.polls[0].begin(), backend.polls[0].end(), 15), 0);
    // The first tone sounds with the slice out and before the legend; the second with
    // the block's area cleared and before the whole pie comes back.
    ASSERT_EQ(backend.tones.size(), 2u);
    EXPECT_TRUE(startfaceat(backend.tones[0], 423, 176));
    EXPECT_EQ(at(backend.tones[0], 30, 30), 0);
    for (int y = 208; y <= 320; ++y) {
        for (int x = 243; x <= 395; ++x) ASSERT_EQ(at(backend.tones[1], x, y), 0) << x << ", " << y;
    }

    // Back: the pointer shows again, and under it the whole pie on a cleared inner area.
    EXPECT_GT(countof(15), 0);
    mousehide();
    EXPECT_TRUE(screencopy() == whole);
}

// The hold ends at the first poll that finds any button down, wherever the pointer is: a
// button still held from the press that started the pull-out sends the slice straight back.
TEST_F(PulloutTest, AnyButtonAnywhereEndsTheHold) {
    struct {
        int idlepolls, buttons, px, py;
    } const cases[] = {
        {0, 1, 340, 230},  // still held on the slice
        {3, 2, 10, 10},    // right button, on the close box
        {5, 4, 600, 440},  // middle button, on the background
        {2, 7, 380, 290},  // all three, on another slice
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("buttons " + std::to_string(c.buttons));
        backend = RecordingBackend{};
        backend.keepscreens = true;
        backend.idlepolls = c.idlepolls;
        backend.buttons = c.buttons;
        startinner(&backend);
        startpointer(c.px, c.py);
        pullout(3);
        const std::vector<std::string> want = {
            "frame x6",
            "toneon 700",
            "wait 40",
            "toneoff",
            c.idlepolls == 0 ? "poll" : "poll x" + std::to_string(c.idlepolls + 1),
            "frame x6",
            "toneon 700",
            "wait 40",
            "toneoff"};
        EXPECT_EQ(backend.runs(), want);
    }
}

// The renderer's two phases only draw: frames, and no poll, no tone, no pointer drawn or
// taken off; the hold between them and the legend are the app's.
TEST_F(PulloutTest, TheRenderersPhasesOnlyDraw) {
    diagrammawithoutpart1(builtinchart(), n);
    startpointer(500, 400);
    mousehide();
    const int pointer = countof(15);
    Pullout out;
    ASSERT_TRUE(slideout(builtinchart(), 0, &out));
    EXPECT_EQ(backend.runs(), (std::vector<std::string>{"frame x6"}));
    EXPECT_EQ(at(backend.frames.back(), 30, 30), 0) << "no legend";
    slideback(builtinchart(), out);
    endpullout(&out);
    EXPECT_EQ(backend.runs(), (std::vector<std::string>{"frame x12"}));
    EXPECT_EQ(countof(15), pointer);
    EXPECT_TRUE(backend.held.empty());
}

// No memory for the block: the pie stays drawn without the slice in the cleared area,
// and nothing more happens: no frame, no tone, no poll, and the pointer stays hidden.
TEST_F(PulloutTest, WithoutBlockMemoryItStopsBeforeTheAnimation) {
    backend.allocator = noallocator;
    paintview(50);
    startpointer(500, 400);
    pullout(0);

    EXPECT_EQ(askedbytes, 17293u);
    EXPECT_TRUE(backend.log.empty());
    EXPECT_EQ(countof(15), 0) << "the pointer shows";
    // The cleared rectangle is (244, 164) to (394, 319).
    for (int y = 164; y <= 319; ++y) {
        EXPECT_EQ(kit::pixel(243, y), 50) << y;
        EXPECT_EQ(kit::pixel(395, y), 50) << y;
    }
    for (int x = 244; x <= 394; ++x) {
        EXPECT_EQ(kit::pixel(x, 163), 50) << x;
        EXPECT_EQ(kit::pixel(x, 164), 0) << x;
        EXPECT_EQ(kit::pixel(x, 320), 50) << x;
    }
    EXPECT_EQ(kit::pixel(244, 319), 0);
    EXPECT_EQ(kit::pixel(394, 319), 0);
    // Slice 0's place is empty; slice 1 is there.
    EXPECT_EQ(kit::pixel(340, 225), 0);
    EXPECT_EQ(kit::pixel(290, 230), colors[1]);
}

}  // namespace
