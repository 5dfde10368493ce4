#include <climits>
#include <iostream>

#include "tests/platform/kit/kit_fixture.h"
#include "tests/support/recording_backend.h"

namespace {

using Strings = std::vector<std::string>;

TEST(KitState, ResetAndGraphicsMode) {
    RecordingBackend backend;
    FreshKit fresh(&backend);
    EXPECT_EQ(maxx, 0);
    EXPECT_EQ(maxy, 0);
    drwfillbox(1, 5, 0, 0, 10, 10);
    setview(1, 1, 2, 2);
    EXPECT_NE(res640(), 0);
    EXPECT_EQ(maxx, 639);
    EXPECT_EQ(maxy, 479);
    const kit::View v = kit::viewport();
    EXPECT_EQ((std::array{v.x1, v.y1, v.x2, v.y2}), (std::array{0, 0, 639, 479}));
    EXPECT_EQ(countof(0), 640 * 480);
    EXPECT_TRUE(kit::takechanged());
    EXPECT_FALSE(kit::takechanged());
    EXPECT_EQ(backend.log, Strings{"graphicsmode"});
}

TEST(KitState, AdapterMemoryAndModes) {
    RecordingBackend backend;
    FreshKit fresh(&backend);
    EXPECT_EQ(whichmem(), 1024);
    backend.adaptervalue = 0;
    EXPECT_EQ(whichvga(), 0);
    EXPECT_EQ(whichmem(), 0);
    videomodeset(3);
    EXPECT_EQ(backend.log, Strings{"setmode 3"});
    fresh.attach(nullptr);
    EXPECT_NE(whichvga(), 0);  // the built-in backend has every device
    EXPECT_GE(whichmem(), 512);
    EXPECT_NE(whichmouse(), 0);
    EXPECT_EQ(videomodeget(), 3);
}

// Whatever the last test left, a reset kit is a new machine: the hook, the font, the
// viewport and the pointer services start over.
int hooked = 0;
void hook(int, int, int, int, int) {
    ++hooked;
}

TEST(KitState, ResetStartsEveryPartAfresh) {
    RecordingBackend backend;
    FreshKit fresh(&backend);
    res640();
    kit::setlinehook(hook);
    Font font{};
    font.width = 8;
    font.height = 16;
    for (auto& row : font.data) row = 0xFF;
    fontset(&font);
    setview(10, 10, 20, 20);
    mouseenter();
    mouseshow();
    kit::pointerbuttons(1);
    const std::size_t logged = backend.log.size();

    fresh.attach(nullptr);
    EXPECT_EQ(countof(0), 640 * 480) << "the pointer's image went with the screen";
    const kit::View v = kit::viewport();
    EXPECT_EQ((std::array{v.x1, v.y1, v.x2, v.y2}), (std::array{0, 0, 639, 479}));
    hooked = 0;
    drwline(1, 3, 0, 0, 5, 5);
    EXPECT_EQ(hooked, 0);
    drwstring(1, 4, 5, "A", 100, 100);
    EXPECT_EQ(countof(4) + countof(5), 0) << "no font to draw with";
    int x = -1, y = -1, buttons = -1;
    mousestatus(&x, &y, &buttons);
    EXPECT_EQ((std::array{x, y, buttons}), (std::array{0, 0, 0})) << "pointer services stopped";
    mouseshow();
    EXPECT_EQ(countof(15), 0);
    EXPECT_EQ(backend.log.size(), logged) << "the old backend hears nothing more";
}

TEST_F(KitTest, ViewportIsCutToScreen) {
    setview(-10, -20, 700, 500);
    kit::View v = kit::viewport();
    EXPECT_EQ((std::array{v.x1, v.y1, v.x2, v.y2}), (std::array{0, 0, 639, 479}));
    setview(700, 10, 800, 20);  // wholly beside the screen: nothing can be drawn
    drwfillbox(1, 4, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    drwline(1, 4, 0, 15, 639, 15);
    fillarea(700, 15, 1, 4);
    EXPECT_EQ(countof(4), 0);
}

TEST_F(KitTest, GetpointIsNotClippedAndReadsOffscreenColourOffTheScreen) {
    drwfillbox(1, 7, 0, 0, 639, 479);
    setview(20, 20, 619, 459);
    EXPECT_EQ(getpoint(0, 0), 7);
    EXPECT_EQ(getpoint(639, 479), 7);
    for (auto [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{640, 0}, std::pair{0, 480},
                        std::pair{INT_MIN, INT_MAX}})
        EXPECT_EQ(getpoint(x, y), offscreencolor) << x << "," << y;
}

TEST(KitState, DefaultPaletteIsStandardVga) {
    const auto& p = kit::palette();
    auto rgb = [&](int i) { return std::array{p[i].r, p[i].g, p[i].b}; };
    using C = std::array<std::uint8_t, 3>;
    EXPECT_EQ(rgb(0), (C{0, 0, 0}));
    EXPECT_EQ(rgb(1), (C{0, 0, 170}));   // EGA blue: DAC 42
    EXPECT_EQ(rgb(6), (C{170, 85, 0}));  // brown: DAC 42, 21, 0
    EXPECT_EQ(rgb(15), (C{255, 255, 255}));
    EXPECT_EQ(rgb(16), (C{0, 0, 0}));        // the grey ramp runs from black ...
    EXPECT_EQ(rgb(31), (C{255, 255, 255}));  // ... to white
    EXPECT_EQ(rgb(32), (C{0, 0, 255}));      // first hue ring starts at full blue
    for (int i = 248; i < 256; ++i) EXPECT_EQ(rgb(i), (C{0, 0, 0})) << i;
}

// An entry takes a colour as the DAC does, 6 bits a channel, and shows it widened like the
// standard ones; reset keeps it (a program loads its colours before its backend and the
// reset that attaches it), and standardpalette brings back every entry.
TEST(KitState, LoadedPaletteEntriesAreWidenedAndKeptUntilTheStandardPaletteIsBack) {
    using C = std::array<std::uint8_t, 3>;
    const auto rgb = [](int i) {
        const kit::Rgb c = kit::palette()[i];
        return C{c.r, c.g, c.b};
    };
    kit::setdaccolour(1, 63, 32, 1);
    kit::setdaccolour(256 + 12, 64 + 21, 0, 42);  // only the low byte and low 6 bits count
    EXPECT_EQ(rgb(1), (C{255, 130, 4}));
    EXPECT_EQ(rgb(12), (C{85, 0, 170}));
    EXPECT_EQ(rgb(2), (C{0, 170, 0}));  // the others stay standard
    kit::reset();
    EXPECT_EQ(rgb(1), (C{255, 130, 4}));
    kit::standardpalette();
    EXPECT_EQ(rgb(1), (C{0, 0, 170}));
    EXPECT_EQ(rgb(12), (C{255, 85, 85}));
}

TEST(KitState, ConsoleSpeakerAndFrames) {
    RecordingBackend backend;
    FreshKit fresh(&backend);
    EXPECT_EQ(kbhit(), 0);
    backend.keys = {27};
    EXPECT_NE(kbhit(), 0);
    EXPECT_EQ(getch(), 27);
    beep();
    showframe();
    EXPECT_EQ(backend.log, (Strings{"toneon 700", "wait 40", "toneoff", "frame"}));
}

class ExitBackend : public kit::Backend {
    void exiting(int status) override { std::cerr << "exiting " << status << std::endl; }
};

TEST(KitStateDeathTest, ExitprogramTellsBackendThenExits) {
    EXPECT_EXIT(
        {
            ExitBackend backend;
            kit::reset(&backend);
            exitprogram(3);
        },
        testing::ExitedWithCode(3), "exiting 3");
}

}  // namespace
