// drwbox and drwfillbox: rectangle outlines and filled rectangles, cut to the viewport.
#include <algorithm>
#include <cstring>

#include "platform/kit/internal.h"

using namespace kit::detail;

namespace {

// Precondition: view.x1 <= xa <= xb <= view.x2 and view.y1 <= ya <= yb <= view.y2.
void fillrows(std::uint8_t color, int xa, int ya, int xb, int yb) {
    const std::size_t run = static_cast<std::size_t>(xb - xa + 1);
    if (run == kit::screenwidth) {  // whole rows lie end to end in the screen memory
        std::memset(machine.screen + offset(0, ya), color,
                    run * static_cast<std::size_t>(yb - ya + 1));
        return;
    }
    for (int y = ya; y <= yb; ++y) std::memset(machine.screen + offset(xa, y), color, run);
}

// The rectangle xa..xb x ya..yb (xa <= xb, ya <= yb) cut to the viewport, if any is left.
void clippedrect(std::uint8_t color, int xa, int ya, int xb, int yb) {
    xa = std::max(xa, machine.view.x1);
    ya = std::max(ya, machine.view.y1);
    xb = std::min(xb, machine.view.x2);
    yb = std::min(yb, machine.view.y2);
    if (xa > xb || ya > yb) return;
    fillrows(color, xa, ya, xb, yb);
    machine.changed = true;
}

}  // namespace

// Four sides that share no pixel: the top and bottom rows whole, the columns between.
void drwbox(int mode, int color, int x1, int y1, int x2, int y2) {
    if (mode != 1) return;
    const auto c = static_cast<std::uint8_t>(color);
    const int xa = std::min(x1, x2), xb = std::max(x1, x2);
    const int ya = std::min(y1, y2), yb = std::max(y1, y2);
    const long long rows = static_cast<long long>(yb) - ya + 1;  // up to 2^32
    clippedrect(c, xa, ya, xb, ya);
    if (rows == 1) return;
    clippedrect(c, xa, yb, xb, yb);
    if (rows == 2) return;
    clippedrect(c, xa, ya + 1, xa, yb - 1);
    if (xb != xa) clippedrect(c, xb, ya + 1, xb, yb - 1);
}

void drwfillbox(int mode, int color, int x1, int y1, int x2, int y2) {
    if (mode != 1) return;
    clippedrect(static_cast<std::uint8_t>(color), std::min(x1, x2), std::min(y1, y2),
                std::max(x1, x2), std::max(y1, y2));
}
