// The kit's state: the screen in memory, the viewport, the font, the change flag and the
// backend the kit talks to.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/kit/internal.h"

int maxx = 0;
int maxy = 0;

namespace kit::detail {

// Aligned for the wide stores of whole-screen clears.
alignas(64) std::uint8_t screenbuf[screenbytes];
View view{0, 0, screenwidth - 1, screenheight - 1};
bool changed = false;
Font font;
LineHook linehook = nullptr;
Backend* backend = nullptr;

namespace {
Backend builtin;  // every device present, no input: Backend's own defaults
}  // namespace

}  // namespace kit::detail

namespace kit {

using namespace detail;

void reset(Backend* b) {
    std::memset(screenbuf, 0, sizeof screenbuf);
    maxx = 0;
    maxy = 0;
    view = {0, 0, screenwidth - 1, screenheight - 1};
    changed = false;
    font = Font{};
    linehook = nullptr;
    backend = b != nullptr ? b : &builtin;
    resetpointer();
}

const std::uint8_t* screen() {
    return screenbuf;
}

std::uint8_t pixel(int x, int y) {
    return screenbuf[offset(x, y)];
}

bool takechanged() {
    return std::exchange(changed, false);
}

View viewport() {
    return view;
}

void setlinehook(LineHook hook) {
    linehook = hook;
}

}  // namespace kit

using namespace kit::detail;

// The rectangle with these corners in either order, cut to the screen: the screen memory
// ends there, so nothing may draw beyond it whatever the program asks for.
void setview(int x1, int y1, int x2, int y2) {
    view.x1 = std::max(std::min(x1, x2), 0);
    view.y1 = std::max(std::min(y1, y2), 0);
    view.x2 = std::min(std::max(x1, x2), kit::screenwidth - 1);
    view.y2 = std::min(std::max(y1, y2), kit::screenheight - 1);
}

int getpoint(int x, int y) {
    if (x < 0 || x >= kit::screenwidth || y < 0 || y >= kit::screenheight) return offscreencolor;
    return screenbuf[offset(x, y)];
}
