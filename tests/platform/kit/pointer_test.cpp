#include <algorithm>
#include <vector>

#include "tests/platform/kit/kit_fixture.h"
#include "tests/support/recording_backend.h"

namespace {

using Strings = std::vector<std::string>;

class PointerTest : public testing::Test {
  protected:
    void SetUp() override {
        res640();
        // Every pixel distinct from its neighbours, and none 0 or 15 like the arrow.
        for (int y = 0; y < kit::screenheight; ++y)
            for (int x = 0; x < kit::screenwidth; ++x)
                drwline(1, 16 + (x * 3 + y * 5) % 200, x, y, x, y);
        before.assign(kit::screen(), kit::screen() + 640 * 480);
        backend.log.clear();
        kit::takechanged();
    }

    std::vector<std::uint8_t> current() const { return {kit::screen(), kit::screen() + 640 * 480}; }
    // Pixels that differ from the picture before the pointer came.
    Pixels changedpixels() const {
        Pixels p;
        for (int i = 0; i < 640 * 480; ++i)
            if (kit::screen()[i] != before[i]) p.insert({i % 640, i / 640});
        return p;
    }

    RecordingBackend backend;
    FreshKit fresh{&backend};
    std::vector<std::uint8_t> before;
};

TEST_F(PointerTest, EnterPlacesHiddenPointerAtMiddle) {
    mousecursordefault();  // before the services run: changes nothing
    EXPECT_FALSE(kit::takechanged());
    mouseenter();
    EXPECT_EQ(backend.log, Strings{"pointerstart 319 239"});
    EXPECT_EQ(current(), before);
    int x = -1, y = -1, b = -1;
    mousestatus(&x, &y, &b);
    EXPECT_EQ(x, 319);
    EXPECT_EQ(y, 239);
    EXPECT_EQ(b, 0);
}

TEST_F(PointerTest, ShownArrowHasTipOnHotSpotAndStaysInItsImage) {
    mouseenter();
    mousecursordefault();
    mouseshow();
    EXPECT_TRUE(kit::takechanged());
    EXPECT_EQ(kit::pixel(319, 239), 0);                        // outline at the tip
    EXPECT_EQ(kit::pixel(320, 241), 15);                       // body just inside it
    EXPECT_EQ(kit::pixel(317, 237), before[237 * 640 + 317]);  // the sample point
    const Pixels drawn = changedpixels();
    EXPECT_FALSE(drawn.empty());
    for (auto [x, y] : drawn) {
        ASSERT_TRUE(x >= 318 && x < 318 + 16 && y >= 237 && y < 237 + 24) << x << "," << y;
        ASSERT_TRUE(kit::pixel(x, y) == 0 || kit::pixel(x, y) == 15);
    }
}

TEST_F(PointerTest, HideRestoresExactPixelsAndShowHideAreOneFlag) {
    mouseenter();
    mouseshow();
    mouseshow();  // already shown: must not save the arrow as the picture under it
    mousehide();
    EXPECT_EQ(current(), before);
    drwfillbox(1, 3, 300, 220, 340, 270);
    const auto drawn = current();
    mousehide();  // already hidden: must not put old pixels back
    EXPECT_EQ(current(), drawn);
}

TEST_F(PointerTest, MotionRedrawsAndOverwritesWhatWasDrawnOverThePointer) {
    mouseenter();
    mouseshow();
    drwfillbox(1, 3, 310, 230, 330, 250);  // over the shown pointer, and around it
    backend.move = true;
    backend.movex = 100;
    backend.movey = 100;
    kit::takechanged();
    int x, y, b;
    mousestatus(&x, &y, &b);
    EXPECT_TRUE(kit::takechanged());
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    // Under the old image the saved pixels come back; the rest of the box keeps colour 3.
    EXPECT_EQ(kit::pixel(319, 239), before[239 * 640 + 319]);
    EXPECT_EQ(kit::pixel(312, 245), 3);
    EXPECT_EQ(kit::pixel(100, 100), 0);
    mousehide();
    EXPECT_EQ(kit::pixel(100, 100), before[100 * 640 + 100]);
}

TEST_F(PointerTest, MotionIsClampedAndImageCutAtScreenEdges) {
    mouseenter();
    mouseshow();
    kit::pointermoved(-50, -50);
    EXPECT_EQ(kit::pixel(0, 0), 0);
    kit::pointermoved(5000, 5000);
    int x, y, b;
    backend.buttons = 4;
    mousestatus(&x, &y, &b);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(kit::pixel(639, 479), 0);
    mousehide();
    EXPECT_EQ(current(), before);
}

// The picture without the pointer is the screen as drawn, wherever the pointer is shown
// (cut at the screen's edges too), and the screen itself keeps the pointer.
TEST_F(PointerTest, ScreenWithoutPointerIsThePictureUnderIt) {
    std::vector<std::uint8_t> copy(640 * 480);
    kit::screenwithoutpointer(copy.data());
    EXPECT_EQ(copy, before) << "the services not started";
    mouseenter();
    struct Case {
        const char* what;
        int x, y;
    } cases[] = {
        {"in the middle", 319, 239}, {"at the top left", 0, 0}, {"at the bottom right", 639, 479}};
    for (const Case& c : cases) {
        kit::pointermoved(c.x, c.y);
        mouseshow();
        ASSERT_NE(current(), before) << c.what << ": the pointer is on the screen";
        std::fill(copy.begin(), copy.end(), 0);
        kit::screenwithoutpointer(copy.data());
        EXPECT_EQ(copy, before) << c.what;
        mousehide();
    }
    // Drawn over while shown: the new pixels, and the old ones under the image.
    mouseshow();
    drwfillbox(1, 3, 0, 0, 639, 100);  // away from the pointer at the bottom right
    std::vector<std::uint8_t> drawn = before;
    std::fill(drawn.begin(), drawn.begin() + 101 * 640, 3);
    kit::screenwithoutpointer(copy.data());
    EXPECT_EQ(copy, drawn);
}

TEST_F(PointerTest, StatusIsZeroWhileServicesStopped) {
    backend.buttons = 1;
    int x = 9, y = 9, b = 9;
    mousestatus(&x, &y, &b);
    EXPECT_EQ(x + y + b, 0);
    mouseenter();
    mouseshow();
    mouseexit();
    EXPECT_EQ(current(), before);
    mousestatus(&x, &y, &b);
    EXPECT_EQ(x + y + b, 0);
    mouseshow();  // no services: nothing to show
    EXPECT_EQ(current(), before);
    EXPECT_EQ(backend.log.back(), "pointerstop");
}

}  // namespace
