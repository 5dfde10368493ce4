// piechart itself on a virtual X server: the first picture in its window, the real pointer
// and keyboard, the ways out and their exit statuses, and the window's picture surviving
// resizes and exposures. Colours are checked against the standard VGA default palette.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/sdl/desktop_driver.h"
#include "tests/platform/sdl/window_close.h"
#include "tests/support/headless_run.h"

namespace {

constexpr int screenw = 640, screenh = 480;

// A 6-bit VGA DAC value as the 8 bits a desktop shows.
constexpr std::uint8_t dac(int v) {
    return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}
constexpr Rgb vga(int r, int g, int b) {
    return {dac(r), dac(g), dac(b)};
}

// A file in a run folder of its own that a child's output goes to.
struct Capture {
    std::string path = newrunfolder() + "/output.txt";
    std::string text() const { return readwholefile(path); }
};

const Rgb black = vga(0, 0, 0);
const Rgb white = vga(63, 63, 63);        // 15: the pointer's body
const Rgb framecolour = vga(45, 63, 63);  // 100
// Palette entries 1 to 8: the colours of slices 0 to 7.
const Rgb slicecolour[8] = {vga(0, 0, 42),  vga(0, 42, 0),  vga(0, 42, 42),  vga(42, 0, 0),
                            vga(42, 0, 42), vga(42, 21, 0), vga(42, 42, 42), vga(21, 21, 21)};

struct Box {
    int x1, y1, x2, y2;  // both corners included
};
const Box piebox{244, 209, 394, 319};  // the pie's bounding box on the screen

// The screen as the window shows it: scaled by a whole number and centred.
struct Shown {
    Image shot;
    int scale = 1, left = 0, top = 0;

    explicit Shown(Image image) : shot(std::move(image)) {
        scale = std::max(1, std::min(shot.width / screenw, shot.height / screenh));
        left = (shot.width - scale * screenw) / 2;
        top = (shot.height - scale * screenh) / 2;
    }
    bool whole() const { return shot.width >= screenw && shot.height >= screenh; }
    Rgb at(int x, int y) const { return shot.at(left + scale * x, top + scale * y); }
    int count(Rgb colour, Box b) const {
        int n = 0;
        for (int y = b.y1; y <= b.y2; ++y)
            for (int x = b.x1; x <= b.x2; ++x) n += at(x, y) == colour;
        return n;
    }
    std::vector<Rgb> screen() const {
        std::vector<Rgb> pixels;
        for (int y = 0; y < screenh; ++y)
            for (int x = 0; x < screenw; ++x) pixels.push_back(at(x, y));
        return pixels;
    }
};

// In a sanitizer build: the desktop's own libraries (D-Bus, the GL driver that SDL_Quit
// unloads) keep allocations to the end, which would turn every exit status into a leak
// report. The program's own code is leak-checked through the headless runner.
const char* const desktopleaks = "detect_leaks=0";

bool firstpicture(const Shown& s, const Rgb* slices = slicecolour) {
    if (!s.whole() || s.at(10, 240) != framecolour) return false;
    for (int i = 0; i < 8; ++i)
        if (s.count(slices[i], piebox) == 0) return false;
    return true;
}

// The kit draws its 16 x 24 pointer with its top-left corner at (x - 1, y - 2): its white
// body spans columns x + 1 to x + 8 and rows y + 2 to y + 15, and white appears nowhere
// else on the first picture. The bounds of the white on the screen place the pointer to
// the pixel, so a pointer one pixel short (a move still on its way) is not taken for it.
std::function<bool(const Shown&)> pointeronlyat(int x, int y) {
    return [=](const Shown& s) {
        if (!s.whole()) return false;
        Box bounds{screenw, screenh, -1, -1};
        for (int sy = 0; sy < screenh; ++sy)
            for (int sx = 0; sx < screenw; ++sx)
                if (s.at(sx, sy) == white) {
                    bounds.x1 = std::min(bounds.x1, sx);
                    bounds.y1 = std::min(bounds.y1, sy);
                    bounds.x2 = std::max(bounds.x2, sx);
                    bounds.y2 = std::max(bounds.y2, sy);
                }
        return bounds.x1 == x + 1 && bounds.y1 == y + 2 &&
               bounds.x2 == std::min(x + 8, screenw - 1) &&
               bounds.y2 == std::min(y + 15, screenh - 1);
    };
}

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class Desktop : public ::testing::Test {
  protected:
    // Room for the window at twice the screen's size and for growing it.
    static constexpr int desktopw = 2000, desktoph = 1200;

    explicit Desktop(int w = desktopw, int h = desktoph) : x(w, h) {}

    XServer x;
    Child chart;
    WindowPlace window;
    const Rgb* slices = slicecolour;  // the colours of the first picture's slices

    // Starts piechart with the real pointer parked outside where its window will be, and
    // waits until the first picture is shown. The dummy sound device takes the tone and
    // plays nothing; "none" names no device at all.
    void start(const char* audio = "dummy", const std::vector<std::string>& args = {},
               const EnvChanges& more = {}, const std::string& stdoutfile = {},
               const std::string& stderrfile = {}) {
        ASSERT_TRUE(xdotool(x, {"mousemove", "--sync", "0", "0"}));
        std::vector<std::string> argv = {PIECHART_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        EnvChanges env = {{"DISPLAY", x.display()},
                          {"SDL_AUDIODRIVER", audio},
                          {"SDL_VIDEODRIVER", std::nullopt},
                          {"WAYLAND_DISPLAY", std::nullopt},
                          {"LSAN_OPTIONS", desktopleaks}};
        env.insert(env.end(), more.begin(), more.end());
        ChildOptions options;
        options.env = env;
        options.cwd = PIECHART_BIN_DIR;
        options.stdoutfile = stdoutfile;
        options.stderrfile = stderrfile;
        chart = Child::start(argv, options);
        const auto found = findwindow(x, "piechart", 5000);
        ASSERT_TRUE(found) << "no window of piechart's";
        window = *found;
        ASSERT_TRUE(waitfor([this](const Shown& s) { return firstpicture(s, slices); }))
            << "the first picture never appeared";
    }

    Shown shown() { return Shown(screenshot(x, window.id)); }

    bool waitfor(const std::function<bool(const Shown&)>& seen, int ms = 5000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            if (seen(shown())) return true;
            pause(20);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    // Moves the real pointer to a pixel of the window (not of the screen).
    void pointat(int wx, int wy) {
        ASSERT_TRUE(xdotool(x, {"mousemove", "--sync", "--window", std::to_string(window.id),
                                std::to_string(wx), std::to_string(wy)}));
    }
    // Moves the real pointer so that the kit gets screen pixel (sx, sy), by way of a
    // neighbouring pixel so that the kit sees motion even if the pointer was there, and
    // waits until the window shows the kit's pointer there.
    void pointatscreen(int sx, int sy) {
        const Shown s(Image{window.width, window.height, {}});
        ASSERT_NO_FATAL_FAILURE(pointat(s.left + s.scale * (sx + 1), s.top + s.scale * sy));
        ASSERT_NO_FATAL_FAILURE(pointat(s.left + s.scale * sx, s.top + s.scale * sy));
        ASSERT_TRUE(waitfor(pointeronlyat(sx, sy), 2000))
            << "the pointer never reached " << sx << "," << sy;
    }
    void clickat(int wx, int wy, int button = 1) {
        ASSERT_NO_FATAL_FAILURE(pointat(wx, wy));
        ASSERT_TRUE(xdotool(x, {"click", std::to_string(button)}));
    }

    void resize(int w, int h) {
        ASSERT_TRUE(xdotool(x, {"windowsize", "--sync", std::to_string(window.id),
                                std::to_string(w), std::to_string(h)}));
        const auto place = placeof(x, window.id);
        ASSERT_TRUE(place);
        window = *place;
    }
};

TEST_F(Desktop, FirstPictureFillsTheWindowAtTwiceItsSize) {
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(window.width, 2 * screenw);
    EXPECT_EQ(window.height, 2 * screenh);
    const Shown s = shown();
    ASSERT_EQ(s.scale, 2);

    // Nearest-neighbour scaling by two: every 2 x 2 block of the window is one colour.
    int blurred = 0;
    for (int y = 0; y < screenh; ++y)
        for (int x = 0; x < screenw; ++x) {
            const Rgb c = s.shot.at(2 * x, 2 * y);
            blurred += s.shot.at(2 * x + 1, 2 * y) != c || s.shot.at(2 * x, 2 * y + 1) != c ||
                       s.shot.at(2 * x + 1, 2 * y + 1) != c;
        }
    EXPECT_EQ(blurred, 0);

    // The frame band, wherever neither the title (columns 93 to 564, rows 3 to 18) nor the
    // close box (3 to 18) lies on it.
    const Box band[] = {{0, 0, 639, 2},   {0, 19, 639, 19},    {19, 0, 92, 19},   {565, 0, 639, 19},
                        {0, 20, 19, 479}, {620, 20, 639, 479}, {0, 460, 639, 479}};
    for (const Box& b : band) {
        const int area = (b.x2 - b.x1 + 1) * (b.y2 - b.y1 + 1);
        EXPECT_EQ(s.count(framecolour, b), area) << "band " << b.x1 << "," << b.y1;
    }
    for (int i = 0; i < 8; ++i) EXPECT_GT(s.count(slicecolour[i], piebox), 0) << "slice " << i;
}

class SmallDesktop : public Desktop {
  protected:
    SmallDesktop() : Desktop(1024, 768) {}
};

TEST_F(SmallDesktop, WindowStartsAtTheScreensSizeWithoutRoomForTwice) {
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(window.width, screenw);
    EXPECT_EQ(window.height, screenh);
}

// The hit area is x and y from 4 to 17; the box's outline at 3 and 18 does not count.
// Window pixels 2v and 2v + 1 show screen pixel v: each press is one window pixel away
// from the neighbouring screen pixel.
TEST_F(Desktop, CloseBoxCountsOnlyInsideItsOutline) {
    ASSERT_NO_FATAL_FAILURE(start());
    const std::pair<int, int> outside[] = {{7, 20}, {20, 7}, {36, 20}, {20, 36}};
    for (const auto& [wx, wy] : outside) {
        ASSERT_NO_FATAL_FAILURE(clickat(wx, wy));
        pause(150);
        ASSERT_TRUE(chart.running()) << "a press at window pixel " << wx << "," << wy << " quit";
    }
    ASSERT_NO_FATAL_FAILURE(clickat(35, 35));  // screen (17, 17)
    EXPECT_EQ(chart.waitexit(3000), 0);

    // Without any sound device the closing tone is silent and nothing fails.
    ASSERT_NO_FATAL_FAILURE(start("none"));
    ASSERT_NO_FATAL_FAILURE(clickat(8, 8, 3));  // screen (4, 4), the right button
    EXPECT_EQ(chart.waitexit(3000), 0);
}

TEST_F(Desktop, EscQuitsAndOtherKeysAreIgnored) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(pointat(200, 800));
    ASSERT_TRUE(xdotool(x, {"windowfocus", "--sync", std::to_string(window.id)}));
    ASSERT_TRUE(xdotool(x, {"key", "a", "Return", "Tab", "BackSpace", "space", "F1", "Left"}));
    pause(200);
    ASSERT_TRUE(chart.running());
    ASSERT_TRUE(xdotool(x, {"key", "Escape"}));
    EXPECT_EQ(chart.waitexit(3000), 0);
}

TEST_F(Desktop, PointerReachesTheKitInScreenPixelsClampedToTheScreen) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(pointat(200, 800));
    EXPECT_TRUE(waitfor(pointeronlyat(100, 400), 2000));

    // Grown to 1400 x 1000 the picture stays at twice its size, centred: 60 columns and 20
    // rows of letterbox. A position in the left bar reaches the kit as x = 0.
    ASSERT_NO_FATAL_FAILURE(resize(1400, 1000));
    ASSERT_NO_FATAL_FAILURE(pointat(10, 500));
    EXPECT_TRUE(waitfor(pointeronlyat(0, 240), 2000));
}

// The kit's pointer is part of the picture, so before each look it is put at one place on
// the screen: a virtual X server may report a stale pointer position when a window maps
// away from the pointer. The last look moves nothing: only the window's own repaint can
// bring the picture back.
TEST_F(Desktop, ResizingAndExposingBringThePictureBackWhole) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(pointatscreen(100, 400));
    const std::vector<Rgb> first = shown().screen();
    const auto same = [&](const Shown& s) { return s.whole() && s.screen() == first; };

    ASSERT_NO_FATAL_FAILURE(resize(1400, 1000));
    ASSERT_NO_FATAL_FAILURE(pointatscreen(100, 400));
    EXPECT_TRUE(waitfor([&](const Shown& s) { return s.scale == 2 && same(s); }, 2000));
    EXPECT_EQ(shown().shot.at(30, 500), black);  // the letterbox bar

    ASSERT_NO_FATAL_FAILURE(resize(1000, 700));
    ASSERT_NO_FATAL_FAILURE(pointatscreen(100, 400));
    EXPECT_TRUE(waitfor([&](const Shown& s) { return s.scale == 1 && same(s); }, 2000));

    // Unmapped and mapped again, the window's contents are gone until it paints again.
    const std::string id = std::to_string(window.id);
    ASSERT_TRUE(xdotool(x, {"windowunmap", "--sync", id}));
    ASSERT_TRUE(xdotool(x, {"windowmap", "--sync", id}));
    EXPECT_TRUE(waitfor(same, 2000));
    EXPECT_TRUE(chart.running());
}

// Each pointer move shows only what it changed: in a letterboxed window, moved far, a
// little and back, the kit's pointer is only ever where it was put, and the picture is
// the one a whole repaint (after the window lost its contents) brings.
TEST_F(Desktop, PointerMovesLeaveThePictureAsAWholeRepaintShowsIt) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(resize(1400, 1000));  // 60 columns and 20 rows of letterbox
    ASSERT_NO_FATAL_FAILURE(pointatscreen(300, 100));
    for (const auto& [sx, sy] :
         std::vector<std::pair<int, int>>{{100, 400}, {104, 397}, {630, 470}, {0, 0}, {330, 260}})
        ASSERT_NO_FATAL_FAILURE(pointatscreen(sx, sy));
    const std::vector<Rgb> moved = shown().shot.pixels;
    const std::string id = std::to_string(window.id);
    ASSERT_TRUE(xdotool(x, {"windowunmap", "--sync", id}));
    ASSERT_TRUE(xdotool(x, {"windowmap", "--sync", id}));
    EXPECT_TRUE(waitfor([&](const Shown& s) { return s.shot.pixels == moved; }, 2000));
}

// The three ways a desktop ends a program: the window's close button, Ctrl+C in the
// terminal that started it, and a plain kill.
struct Ending {
    const char* name;
    void (*apply)(const XServer& x, unsigned long window, Child& chart);
};

void PrintTo(const Ending& ending, std::ostream* os) {
    *os << ending.name;
}

class QuitFromTheDesktop : public Desktop, public ::testing::WithParamInterface<Ending> {
  protected:
    void end() { GetParam().apply(x, window.id, chart); }
};

TEST_P(QuitFromTheDesktop, EndsWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(start());
    end();
    EXPECT_EQ(chart.waitexit(2000), 0);
}

// The hold of a pull-out waits for a button and reads no key: the quit must get it out.
TEST_P(QuitFromTheDesktop, DuringTheHoldOfAPullOutEndsWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Slice 0 covers the turn 0 to 0.3125; (340, 227) lies on its top face. The press is
    // taken at the sample point, two pixels up and left of the hot spot.
    ASSERT_NO_FATAL_FAILURE(clickat(2 * 342, 2 * 229));
    // Held out 2.5 radii along its middle direction, slice 0 covers (443, 163), above the pie.
    ASSERT_TRUE(waitfor([](const Shown& s) { return s.at(443, 163) == slicecolour[0]; }, 3000))
        << "slice 0 never reached its held position";
    pause(100);  // past that frame's hold and the tone, into the wait for a button
    end();
    EXPECT_EQ(chart.waitexit(2000), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, QuitFromTheDesktop,
    ::testing::Values(
        Ending{"CloseButton", [](const XServer& x, unsigned long window,
                                 Child&) { ASSERT_TRUE(askwindowtoclose(x.display(), window)); }},
        Ending{"Interrupt", [](const XServer&, unsigned long, Child& c) { c.signal(SIGINT); }},
        Ending{"Terminate", [](const XServer&, unsigned long, Child& c) { c.signal(SIGTERM); }}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// With no display the one line says so, in SDL's words, and no library's own line (the
// Wayland library's about XDG_RUNTIME_DIR) comes before it.
TEST(DesktopWithoutDisplay, EndsWithStatusOneAndSaysSo) {
    Capture errors;
    ChildOptions options;
    options.env = {{"DISPLAY", std::nullopt},         {"WAYLAND_DISPLAY", std::nullopt},
                   {"XDG_RUNTIME_DIR", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt},
                   {"SDL_AUDIODRIVER", "dummy"},      {"LSAN_OPTIONS", desktopleaks}};
    options.cwd = PIECHART_BIN_DIR;
    options.stderrfile = errors.path;
    Child chart = Child::start({PIECHART_PROGRAM}, options);
    EXPECT_EQ(chart.waitexit(5000), 1);
    EXPECT_THAT(errors.text(),
                ::testing::MatchesRegex("piechart: no display to show the chart on: SDL found "
                                        "none \\([^\n]*\\); start it on a desktop[^\n]*\n"));
}

// A window that SDL refuses, or a window surface and then a renderer or texture, is no
// display adapter: status 1 and one line with SDL's reason for the last refusal, not a
// program running without a window.
TEST(DesktopWindowRefused, EndsWithStatusOneAndSDLsReason) {
    XServer x(1000, 800);
    struct Refusal {
        const char* refused;  // what SDL refuses
        const char* named;    // what the line says could not be made
    };
    for (const Refusal& r : {Refusal{"window", "window"}, Refusal{"surface,renderer", "renderer"},
                             Refusal{"surface,texture", "texture"}}) {
        Capture errors;
        ChildOptions options;
        options.env = {{"DISPLAY", x.display()},
                       {"SDL_AUDIODRIVER", "dummy"},
                       {"SDL_VIDEODRIVER", std::nullopt},
                       {"WAYLAND_DISPLAY", std::nullopt},
                       {"LD_PRELOAD", PIECHART_FAILING_SDL},
                       {"PIECHART_FAIL", r.refused},
                       {"ASAN_OPTIONS", "verify_asan_link_order=0"},
                       {"PIECHART_MESSAGE_BOX", "0"},  // the line alone (message_box_test.cpp)
                       {"LSAN_OPTIONS", desktopleaks}};
        options.cwd = PIECHART_BIN_DIR;
        options.stderrfile = errors.path;
        Child chart = Child::start({PIECHART_PROGRAM}, options);
        EXPECT_EQ(chart.waitexit(5000), 1) << r.refused;
        EXPECT_THAT(errors.text(),
                    ::testing::MatchesRegex("piechart: no display to show the chart on: SDL "
                                            "cannot make [^\n]*" +
                                            std::string(r.named) + "[^\n]*: injected failure\n"))
            << r.refused;
    }
}

// A video driver that gives the window no surface of its own (Wayland's), or one that
// SDL refuses: the renderer shows the picture instead, every pixel of the window the same.
TEST_F(Desktop, WithoutAWindowSurfaceARendererShowsThePicture) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(pointatscreen(100, 400));
    const std::vector<Rgb> ownsurface = shown().shot.pixels;
    ASSERT_TRUE(xdotool(x, {"key", "--window", std::to_string(window.id), "Escape"}));
    ASSERT_EQ(chart.waitexit(3000), 0);

    ASSERT_NO_FATAL_FAILURE(start("dummy", {},
                                  {{"LD_PRELOAD", PIECHART_FAILING_SDL},
                                   {"PIECHART_FAIL", "surface"},
                                   {"ASAN_OPTIONS", "verify_asan_link_order=0"}}));
    ASSERT_NO_FATAL_FAILURE(pointatscreen(100, 400));
    EXPECT_EQ(shown().shot.pixels, ownsurface);
}

// With --palette contrast the window shows every pixel in the colour that the runner's shot
// of the same run carries for it, on its own surface and through a renderer alike.
// With --keys the window's arrows, Home and Enter reach the program as DOS's codes: the
// pictures are the runner's for the same keys.
TEST_F(Desktop, KeysChooseAndPressASliceAsInTheRunner) {
    const std::vector<std::string> keys = {"--keys"};
    HeadlessRun run = runheadless(
        "move 101 400\npolls 1\nmove 100 400\npolls 1\nkey home\npolls 3\nkey right\npolls 3\n"
        "key right\npolls 3\nshot named.png\nkey enter\npolls 3\nshot held.png\nkey 27\npolls 3\n",
        keys);
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto screenof = [&](const char* name) {
        const IndexedImage s = shot(run, name);
        std::vector<Rgb> colours;
        for (std::uint8_t i : s.pixels)
            colours.push_back({s.palette[i].r, s.palette[i].g, s.palette[i].b});
        return colours;
    };
    const std::vector<Rgb> named = screenof("named.png"), held = screenof("held.png");
    ASSERT_NO_FATAL_FAILURE(start("dummy", keys));
    ASSERT_NO_FATAL_FAILURE(pointatscreen(100, 400));
    const std::string id = std::to_string(window.id);
    ASSERT_TRUE(xdotool(x, {"key", "--window", id, "Home", "Right", "KP_Right"}));
    EXPECT_TRUE(waitfor([&](const Shown& s) { return s.screen() == named; }, 3000)) << "named";
    ASSERT_TRUE(xdotool(x, {"key", "--window", id, "Return"}));
    EXPECT_TRUE(waitfor([&](const Shown& s) { return s.screen() == held; }, 3000)) << "held";
    ASSERT_TRUE(xdotool(x, {"key", "--window", id, "space"}));
    pause(200);
    ASSERT_TRUE(xdotool(x, {"key", "--window", id, "Escape"}));
    EXPECT_EQ(chart.waitexit(3000), 0);
}

TEST_F(Desktop, ContrastPaletteShowsTheColoursOfTheRunnersShot) {
    const std::vector<std::string> contrast = {"--palette", "contrast"};
    HeadlessRun run =
        runheadless("move 101 400\npolls 1\nmove 100 400\npolls 1\nshot s.png\nkey 27\n", contrast);
    ASSERT_EQ(run.status, 0) << run.errors;
    const IndexedImage expected = shot(run, "s.png");
    ASSERT_EQ(expected.palette.size(), 256u);
    const auto colourof = [&](int i) {
        const IndexedImage::Colour c = expected.palette[i];
        return Rgb{c.r, c.g, c.b};
    };
    std::vector<Rgb> want, chosen;
    for (std::uint8_t i : expected.pixels) want.push_back(colourof(i));
    for (int i = 1; i <= 8; ++i) chosen.push_back(colourof(i));
    ASSERT_NE(chosen[0], slicecolour[0]);
    slices = chosen.data();
    const EnvChanges renderer = {{"LD_PRELOAD", PIECHART_FAILING_SDL},
                                 {"PIECHART_FAIL", "surface"},
                                 {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
    for (const EnvChanges& env : {EnvChanges{}, renderer}) {
        ASSERT_NO_FATAL_FAILURE(start("dummy", contrast, env));
        ASSERT_NO_FATAL_FAILURE(pointatscreen(100, 400));
        EXPECT_TRUE(waitfor([&](const Shown& s) { return s.screen() == want; }, 2000))
            << (env.empty() ? "own surface" : "renderer");
        ASSERT_TRUE(xdotool(x, {"key", "--window", std::to_string(window.id), "Escape"}));
        ASSERT_EQ(chart.waitexit(3000), 0);
    }
}

// The window's icon is the pie (every slice colour in it), and the window asks the window
// manager never to be made smaller than the picture.
TEST_F(Desktop, WindowHasThePiesIconAndThePicturesMinimumSize) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto icon = windowicon(x.display(), window.id);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 128);
    EXPECT_EQ(icon->height, 128);
    ASSERT_EQ(icon->pixels.size(), 128u * 128u);
    for (const Rgb& c : slicecolour) {
        const std::uint32_t argb = 0xff000000u | c.r << 16 | c.g << 8 | c.b;
        EXPECT_GT(std::count(icon->pixels.begin(), icon->pixels.end(), argb), 0);
    }
    EXPECT_EQ(minimumsize(x.display(), window.id), std::make_pair(screenw, screenh));
}

// Whole picture, whatever its scale: the frame band in all four corners (a shrunk picture
// may leave a letterbox row or column) and every slice.
bool wholepicture(const Image& shot) {
    if (shot.width < 3 || shot.height < 3) return false;
    for (const int cx : {0, shot.width - 3})
        for (const int cy : {0, shot.height - 3}) {
            bool band = false;
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx) band |= shot.at(cx + dx, cy + dy) == framecolour;
            if (!band) return false;
        }
    for (const Rgb& c : slicecolour)
        if (std::find(shot.pixels.begin(), shot.pixels.end(), c) == shot.pixels.end()) return false;
    return true;
}

// A window made smaller than the picture anyway (here with no window manager to keep the
// minimum) shrinks the picture to fit instead of cutting it.
TEST_F(Desktop, WindowSmallerThanThePictureShowsItWholeShrunk) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(resize(320, 240));
    EXPECT_TRUE(waitfor([](const Shown& s) { return wholepicture(s.shot); }, 3000));
}

class TinyDesktop : public Desktop {
  protected:
    TinyDesktop() : Desktop(600, 400) {}
};

// A desktop smaller than 640 x 480: the window fits it with the picture's shape, and the
// picture is shrunk to it, the one case with a scale that is not a whole number.
TEST_F(TinyDesktop, WindowFitsTheDesktopWithThePictureShrunk) {
    ASSERT_NO_FATAL_FAILURE(xdotool(x, {"mousemove", "--sync", "0", "0"}));
    chart = Child({PIECHART_PROGRAM},
                  {{"DISPLAY", x.display()},
                   {"SDL_AUDIODRIVER", "dummy"},
                   {"SDL_VIDEODRIVER", std::nullopt},
                   {"WAYLAND_DISPLAY", std::nullopt},
                   {"LSAN_OPTIONS", desktopleaks}},
                  PIECHART_BIN_DIR);
    const auto found = findwindow(x, "piechart", 5000);
    ASSERT_TRUE(found);
    window = *found;
    EXPECT_LE(window.width, 600);
    EXPECT_LE(window.height, 400);
    EXPECT_NEAR(window.width * 3, window.height * 4, 4);
    EXPECT_TRUE(waitfor([](const Shown& s) { return wholepicture(s.shot); }, 3000));
}

// With a window manager that keeps fullscreen (evilwm), F11 and Alt+Enter switch it on
// and off and --fullscreen starts with it: the window covers the desktop and the picture
// is shown at the largest whole scale, centred.
class FullscreenDesktop : public Desktop {
  protected:
    void SetUp() override {
        manager = Child({"evilwm"}, {{"DISPLAY", x.display()}});
        pause(300);
    }
    Child manager;

    bool covers() {
        const auto place = placeof(x, window.id);
        if (!place) return false;
        window = *place;
        return window.width == desktopw && window.height == desktoph;
    }
    bool waitcovers(bool wanted) {
        for (int i = 0; i < 100; ++i) {
            if (covers() == wanted) return true;
            pause(30);
        }
        return false;
    }
    void key(const std::string& name) {
        ASSERT_TRUE(xdotool(x, {"windowfocus", "--sync", std::to_string(window.id)}));
        ASSERT_TRUE(xdotool(x, {"key", name}));
    }
};

TEST_F(FullscreenDesktop, F11AndAltEnterSwitchFullscreenOnAndOff) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_FALSE(covers());
    for (const char* name : {"F11", "alt+Return"}) {
        ASSERT_NO_FATAL_FAILURE(key(name));
        ASSERT_TRUE(waitcovers(true)) << name;
        EXPECT_TRUE(waitfor([](const Shown& s) { return s.scale == 2 && firstpicture(s); }, 3000));
        EXPECT_EQ(shown().shot.at(30, 600), black) << "the letterbox bar";
        ASSERT_NO_FATAL_FAILURE(key(name));
        EXPECT_TRUE(waitcovers(false)) << name;
    }
    EXPECT_TRUE(chart.running());
}

TEST_F(FullscreenDesktop, FullscreenOptionStartsFullscreen) {
    ASSERT_NO_FATAL_FAILURE(start("dummy", {"--fullscreen"}));
    EXPECT_TRUE(waitcovers(true));
    EXPECT_TRUE(waitfor([](const Shown& s) { return s.scale == 2 && firstpicture(s); }, 3000));
}

TEST_F(SmallDesktop, ScaleOptionSetsTheWindowsSizeAsFarAsItFits) {
    ASSERT_NO_FATAL_FAILURE(start("dummy", {"--scale", "3"}));
    EXPECT_EQ(window.width, screenw);  // 1024 x 768 has room for the picture only once
    ASSERT_TRUE(xdotool(x, {"key", "Escape"}));
}

TEST_F(Desktop, ScaleOptionSetsTheWindowsSize) {
    ASSERT_NO_FATAL_FAILURE(start("dummy", {"--scale", "1"}));
    EXPECT_EQ(window.width, screenw);
    EXPECT_EQ(window.height, screenh);
}

// Ctrl+F5 saves the kit's screen, pointer included: the same picture as the runner's shot
// with the pointer at the same place. A second one gets a name of its own.
TEST_F(Desktop, CtrlF5SavesTheScreenAsTheRunnerShowsIt) {
    namespace fs = std::filesystem;
    const fs::path pictures =
        fs::temp_directory_path() / ("piechart-shots-" + std::to_string(getpid()));
    fs::create_directories(pictures);
    Capture out;
    ASSERT_NO_FATAL_FAILURE(
        start("dummy", {}, {{"XDG_PICTURES_DIR", pictures.string()}}, out.path));
    ASSERT_NO_FATAL_FAILURE(pointatscreen(100, 400));
    const auto saved = [&] {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(pictures))
            if (e.path().extension() == ".png") found.push_back(e.path());
        return found;
    };
    for (std::size_t n = 1; n <= 2; ++n) {
        ASSERT_TRUE(xdotool(x, {"windowfocus", "--sync", std::to_string(window.id)}));
        ASSERT_TRUE(xdotool(x, {"key", "ctrl+F5"}));
        for (int i = 0; i < 100 && saved().size() < n; ++i) pause(30);
        ASSERT_EQ(saved().size(), n);
    }
    HeadlessRun run =
        runheadless("move 101 400\npolls 1\nmove 100 400\npolls 1\nshot s.png\nkey 27\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const IndexedImage expected = shot(run, "s.png");
    for (const fs::path& path : saved()) {
        IndexedImage got;
        ASSERT_TRUE(readindexedpng(path.string(), &got)) << path;
        EXPECT_EQ(got.pixels, expected.pixels) << path;
        EXPECT_THAT(path.filename().string(), ::testing::MatchesRegex("piechart-[-0-9]*\\.png"));
    }
    ASSERT_TRUE(xdotool(x, {"key", "Escape"}));
    EXPECT_EQ(chart.waitexit(3000), 0);
    EXPECT_THAT(out.text(),
                ::testing::HasSubstr("piechart: saved the screen as " + pictures.string()));
    fs::remove_all(pictures);
}

// The window bears the chart's title in UTF-8, whatever code page the screen font has: the
// built-in one, or a data file's, whose letters beyond code page 866 are its own. Ctrl+F5
// tells in its place for a while where the picture went, in the home folder's short form,
// and the title comes back; a picture that cannot be saved is told there too.
class WindowTitle : public Desktop {
  protected:
    // The window's name once it is no longer unwanted (or "" after ms).
    std::string nameother(const std::string& unwanted, int ms) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            const std::string name = windowname(x.display(), window.id).value_or("");
            if (name != unwanted) return name;
            pause(20);
        } while (std::chrono::steady_clock::now() < deadline);
        return "";
    }
    void ctrlf5() {
        ASSERT_TRUE(xdotool(x, {"windowfocus", "--sync", std::to_string(window.id)}));
        ASSERT_TRUE(xdotool(x, {"key", "ctrl+F5"}));
    }
    // Each start parks the real pointer at (0, 0), where xdotool is slow to move it when
    // it is there already: it leaves before the end.
    void escape() {
        ASSERT_NO_FATAL_FAILURE(pointat(200, 800));
        ASSERT_TRUE(xdotool(x, {"key", "--window", std::to_string(window.id), "Escape"}));
        ASSERT_EQ(chart.waitexit(3000), 0);
    }
};

TEST_F(WindowTitle, IsTheChartsAndCtrlF5TellsThereWhereTheScreenWasSaved) {
    namespace fs = std::filesystem;
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(windowname(x.display(), window.id),
              "Диаграмма доли рынка различных стран по производству сахара");
    ASSERT_NO_FATAL_FAILURE(escape());

    // Letters beyond code page 866 too, drawn from the glyph file beside the font.
    const std::string title = "Урожай яблок, 2024 г. — Café 中";
    const fs::path home = newrunfolder();
    fs::create_directories(home / "shots");
    const fs::path file = home / "apples.json";
    {
        // Eight slices, as the first picture is known by.
        std::ofstream json(file);
        json << R"({"title": ")" << title << R"(", "slices": [)";
        const char* between = "";
        for (const char* name : {"Антоновка", "Белый налив", "Грушовка", "Мельба", "Ранет", "Слава",
                                 "Штрейфлинг", "Пепин"}) {
            json << between << R"({"name": ")" << name << R"(", "value": 1})";
            between = ", ";
        }
        json << "]}";
    }
    ASSERT_NO_FATAL_FAILURE(
        start("dummy", {file.string()},
              {{"HOME", home.string()}, {"XDG_PICTURES_DIR", (home / "shots").string()}}));
    EXPECT_EQ(windowname(x.display(), window.id), title);
    ASSERT_NO_FATAL_FAILURE(ctrlf5());
    const std::string told = nameother(title, 3000);
    std::vector<fs::path> saved;
    for (const auto& e : fs::directory_iterator(home / "shots")) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(told, "Saved ~/shots/" + saved[0].filename().string() + " \u2014 " + title);
    EXPECT_EQ(nameother(told, 10000), title) << "the notice stayed";
    ASSERT_NO_FATAL_FAILURE(escape());

    // A home folder that is not there, and no other pictures folder: nothing is saved.
    const std::string nowhere = (home / "gone").string();
    ASSERT_NO_FATAL_FAILURE(
        start("dummy", {file.string()}, {{"HOME", nowhere}, {"XDG_PICTURES_DIR", std::nullopt}}));
    ASSERT_NO_FATAL_FAILURE(ctrlf5());
    const std::string failed = nameother(title, 3000);
    EXPECT_EQ(failed, "Not saved: cannot save a screenshot in " + nowhere +
                          ": No such file or directory \u2014 " + title);
    EXPECT_EQ(nameother(failed, 10000), title) << "the notice stayed";
}

// With no sound device the sound library complains once, at the first tone; the device is
// not asked again, so the two tones of a pull-out and the closing one add nothing.
TEST_F(Desktop, AMissingSoundDeviceIsAskedForOnce) {
    const auto complaints = [&](bool pullout) {
        Capture errors;
        start("alsa", {}, {}, {}, errors.path);
        if (pullout) {
            clickat(2 * 342, 2 * 229);  // on slice 0: out, with a tone
            pause(500);
            xdotool(x, {"click", "1"});  // back, with a tone
            pause(500);
        }
        xdotool(x, {"key", "--window", std::to_string(window.id), "Escape"});
        EXPECT_EQ(chart.waitexit(3000), 0);
        int lines = 0;
        for (char c : errors.text()) lines += c == '\n';
        return lines;
    };
    // The pull-out first: it leaves the real pointer off (0, 0), where start() parks it.
    const int three = complaints(true);
    EXPECT_EQ(complaints(false), three);
}

// A FIFO in the font's place, no writer at it: refused like a missing font, not waited on.
TEST(DesktopWithAFifoForItsFont, EndsWithStatusOne) {
    std::string folder = (std::filesystem::temp_directory_path() / "piechart-fifo-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    ASSERT_EQ(::mkfifo((std::filesystem::path(folder) / "8x16.rk").c_str(), 0600), 0);
    {
        XServer x(1280, 1024);
        Child chart({PIECHART_PROGRAM},
                    {{"DISPLAY", x.display()},
                     {"WAYLAND_DISPLAY", std::nullopt},
                     {"SDL_VIDEODRIVER", std::nullopt},
                     {"SDL_AUDIODRIVER", "dummy"},
                     {"PIECHART_MESSAGE_BOX", "0"},
                     {"LSAN_OPTIONS", desktopleaks}},
                    folder);
        EXPECT_EQ(chart.waitexit(5000), 1);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
