#include "render/contained_fill.h"

#include <cmath>
#include <cstdint>

#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"

namespace {

// The pixels the probe has reached, one bit of the screen each, cleared after every probe
// from the stack of the pixels it set.
std::uint8_t seen[kit::screenheight][kit::screenwidth];
int stack[kit::screenwidth * kit::screenheight];

}  // namespace

namespace pie {

bool fillstaysin(int x, int y, int border, int fill, Box box) {
    const kit::View v = kit::viewport();
    const std::uint8_t* screen = kit::screen();
    const auto b = static_cast<std::uint8_t>(border), f = static_cast<std::uint8_t>(fill);
    auto paintable = [&](int px, int py) {
        const std::uint8_t p = screen[py * kit::screenwidth + px];
        return p != b && p != f;
    };
    if (x < v.x1 || x > v.x2 || y < v.y1 || y > v.y2 || !paintable(x, y)) return true;
    int top = 0, count = 0;
    bool inside = true;
    stack[top++] = y * kit::screenwidth + x;
    seen[y][x] = 1;
    // Every pixel pushed stays on the stack's lower part, so the marks can be cleared.
    while (count < top) {
        const int at = stack[count++];
        const int px = at % kit::screenwidth, py = at / kit::screenwidth;
        if (px < box.x1 || px > box.x2 || py < box.y1 || py > box.y2) {
            inside = false;
            break;
        }
        const int nx[4] = {px - 1, px + 1, px, px};
        const int ny[4] = {py, py, py - 1, py + 1};
        for (int i = 0; i < 4; ++i) {
            if (nx[i] < v.x1 || nx[i] > v.x2 || ny[i] < v.y1 || ny[i] > v.y2) continue;
            if (seen[ny[i]][nx[i]] || !paintable(nx[i], ny[i])) continue;
            seen[ny[i]][nx[i]] = 1;
            stack[top++] = ny[i] * kit::screenwidth + nx[i];
        }
    }
    for (int i = 0; i < top; ++i) seen[stack[i] / kit::screenwidth][stack[i] % kit::screenwidth] = 0;
    return inside;
}

void containedfill(int x, int y, int border, int fill, Box box) {
    if (fillstaysin(x, y, border, fill, box)) fillarea(x, y, border, fill);
}

bool wellinside(int x, int y, int ax, int ay, int bx, int by, int cx, int cy) {
    // Signed distance of (x, y) from the line through p and q, positive on the side of r.
    auto side = [&](int px, int py, int qx, int qy, int rx, int ry) {
        const double dx = qx - px, dy = qy - py;
        const double length = std::sqrt(dx * dx + dy * dy);
        if (length == 0) return -1.0;
        const double d = (dx * (y - py) - dy * (x - px)) / length;
        const double r = dx * (ry - py) - dy * (rx - px);
        return r > 0 ? d : -d;
    };
    return side(ax, ay, bx, by, cx, cy) >= 1 && side(bx, by, cx, cy, ax, ay) >= 1 &&
           side(cx, cy, ax, ay, bx, by) >= 1;
}

}  // namespace pie
