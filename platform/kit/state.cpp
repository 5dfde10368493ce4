// The kit's state: the one machine, with the screen in memory, the viewport, the font,
// the change flag and the backend the kit talks to.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/kit/internal.h"
#include "platform/kit/shortcuts/shortcuts.h"

int maxx = 0;
int maxy = 0;

namespace kit::detail {

Machine machine;

namespace {
Backend builtin;          // every device present, no input: Backend's own defaults
bool plainpaths = false;  // not the machine's: reset leaves it

// What reset calls for the layers above (onreset).
constexpr int forgetslots = 4;
void (*forgets[forgetslots])() = {};
}  // namespace

}  // namespace kit::detail

namespace kit {

using namespace detail;

void reset(Backend* b) {
    std::memset(machine.screen, 0, sizeof machine.screen);
    maxx = 0;
    maxy = 0;
    machine.view = {0, 0, screenwidth - 1, screenheight - 1};
    machine.changed = false;
    machine.font = Font{};
    machine.cells = nullptr;
    machine.linehook = nullptr;
    machine.backend = b != nullptr ? b : &builtin;
    resetpointer();
    shortcuts::reset();
    for (void (*forget)() : forgets)
        if (forget != nullptr) forget();
}

void onreset(void (*forget)()) {
    for (auto& slot : forgets) {
        if (slot == forget) return;
        if (slot == nullptr) {
            slot = forget;
            return;
        }
    }
}

const std::uint8_t* screen() {
    return machine.screen;
}

std::uint8_t pixel(int x, int y) {
    return machine.screen[offset(x, y)];
}

bool takechanged() {
    return std::exchange(machine.changed, false);
}

View viewport() {
    return machine.view;
}

void setlinehook(LineHook hook) {
    machine.linehook = hook;
}

bool linehooked() {
    return machine.linehook != nullptr;
}

void hookline(int color, int x1, int y1, int x2, int y2) {
    if (machine.linehook != nullptr) machine.linehook(color, x1, y1, x2, y2);
}

void setplain(bool on) {
    plainpaths = on;
}

bool plain() {
    return plainpaths;
}

}  // namespace kit

using namespace kit::detail;

// The rectangle with these corners in either order, cut to the screen: the screen memory
// ends there, so nothing may draw beyond it whatever the program asks for.
void setview(int x1, int y1, int x2, int y2) {
    kit::View& view = machine.view;
    view.x1 = std::max(std::min(x1, x2), 0);
    view.y1 = std::max(std::min(y1, y2), 0);
    view.x2 = std::min(std::max(x1, x2), kit::screenwidth - 1);
    view.y2 = std::min(std::max(y1, y2), kit::screenheight - 1);
}

int getpoint(int x, int y) {
    if (x < 0 || x >= kit::screenwidth || y < 0 || y >= kit::screenheight) return offscreencolor;
    return machine.screen[offset(x, y)];
}
