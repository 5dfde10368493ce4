// The software pointer: the kit draws the pointer image into the screen itself and keeps
// the pixels under it, as the DOS pointer driver's graphics cursor did.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/kit/internal.h"

using namespace kit::detail;

namespace {

constexpr int imagewidth = pointerwidth;
constexpr int imageheight = pointerheight;
constexpr std::uint8_t clear = 255;  // transparent image byte

// The hot spot is image column 1, row 2: the image's top-left corner is (x - 1, y - 2).
constexpr int hotx = 1;
constexpr int hoty = 2;

using Image = PointerImage;

// The default arrow, its tip on the hot spot: '#' outline 0, 'o' body 15.
constexpr const char* arrowrows[imageheight] = {
    "................", "................", ".#..............", ".##.............",
    ".#o#............", ".#oo#...........", ".#ooo#..........", ".#oooo#.........",
    ".#ooooo#........", ".#oooooo#.......", ".#ooooooo#......", ".#oooooooo#.....",
    ".#ooooo#####....", ".#oo#oo#........", ".#o#.#oo#.......", ".##..#oo#.......",
    ".#....#oo#......", "......#oo#......", ".......##.......", "................",
    "................", "................", "................", "................",
};

constexpr Image makearrow() {
    Image image{};
    for (int r = 0; r < imageheight; ++r)
        for (int c = 0; c < imagewidth; ++c)
            image[r][c] = arrowrows[r][c] == '#' ? 0 : arrowrows[r][c] == 'o' ? 15 : clear;
    return image;
}

constexpr Image arrow = makearrow();

Pointer& ptr = machine.pointer;

// Calls f(screen offset, image row, image column) for every image pixel on the screen
// when the image's top-left corner is (left, top).
template <class F>
void eachpixel(int left, int top, F f) {
    const int r0 = std::max(0, -top), r1 = std::min(imageheight, kit::screenheight - top);
    const int c0 = std::max(0, -left), c1 = std::min(imagewidth, kit::screenwidth - left);
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) f(offset(left + c, top + r), r, c);
}

void saveanddraw() {
    ptr.left = ptr.x - hotx;
    ptr.top = ptr.y - hoty;
    eachpixel(ptr.left, ptr.top, [](std::ptrdiff_t at, int r, int c) {
        ptr.under[r][c] = machine.screen[at];
        if (ptr.image[r][c] != clear) machine.screen[at] = ptr.image[r][c];
    });
    machine.changed = true;
}

void restore() {
    eachpixel(ptr.left, ptr.top,
              [](std::ptrdiff_t at, int r, int c) { machine.screen[at] = ptr.under[r][c]; });
    machine.changed = true;
}

}  // namespace

void kit::detail::resetpointer() {
    ptr = Pointer{};
    ptr.image = arrow;
}

int whichmouse() {
    return machine.backend->pointerdriver() ? 1 : 0;
}

const char* whymouse() {
    return machine.backend->pointerproblem();
}

// Starting the driver again takes a shown pointer off the screen first, so its image
// does not stay behind in the picture.
void mouseenter() {
    if (ptr.shown) restore();
    ptr.running = true;
    ptr.shown = false;
    ptr.xmax = maxx;
    ptr.ymax = maxy;
    ptr.x = maxx / 2;
    ptr.y = maxy / 2;
    ptr.image = arrow;
    machine.backend->pointerstart(ptr.x, ptr.y);
}

void mouseexit() {
    mousehide();
    ptr.running = false;
    machine.backend->pointerstop();
}

void mousecursordefault() {
    if (!ptr.running) return;
    if (ptr.shown) restore();
    ptr.image = arrow;
    if (ptr.shown) saveanddraw();
}

void mouseshow() {
    if (!ptr.running || ptr.shown) return;
    saveanddraw();
    ptr.shown = true;
}

void mousehide() {
    if (!ptr.shown) return;
    restore();
    ptr.shown = false;
}

void mousestatus(int* x, int* y, int* buttons) {
    if (!ptr.running) {
        *x = *y = *buttons = 0;
        return;
    }
    machine.backend->pollpointer();
    *x = ptr.x;
    *y = ptr.y;
    *buttons = ptr.buttons;
}

void mouseplace(int x, int y) {
    if (!ptr.running) return;
    kit::pointermoved(x, y);
    machine.backend->pointerplaced(ptr.x, ptr.y);
}

namespace kit {

void pointermoved(int x, int y) {
    if (!ptr.running) return;
    x = std::clamp(x, 0, ptr.xmax);
    y = std::clamp(y, 0, ptr.ymax);
    if (x == ptr.x && y == ptr.y) return;
    if (ptr.shown) restore();
    ptr.x = x;
    ptr.y = y;
    if (ptr.shown) saveanddraw();
}

void pointerbuttons(int bits) {
    ptr.buttons = bits;
}

void screenwithoutpointer(std::uint8_t* into) {
    std::memcpy(into, machine.screen, sizeof machine.screen);
    if (!ptr.shown) return;
    eachpixel(ptr.left, ptr.top,
              [into](std::ptrdiff_t at, int r, int c) { into[at] = ptr.under[r][c]; });
}

}  // namespace kit
