#include "render/contained_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/kit/kit.h"
#include "render/shortcuts/shortcuts.h"

namespace {

// The pixels the probe has reached, one bit of the screen each, cleared after every probe
// from the stack of the pixels it set.
struct Pixel {
    std::int16_t x, y;
};
std::uint8_t seen[kit::screenheight][kit::screenwidth];
Pixel stack[kit::screenwidth * kit::screenheight];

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
    // The fill is cut to the viewport, so only the box's part inside it can be reached.
    const int x1 = std::max(box.x1, v.x1), y1 = std::max(box.y1, v.y1);
    const int x2 = std::min(box.x2, v.x2), y2 = std::min(box.y2, v.y2);
    int top = 0, done = 0;
    bool inside = true;
    auto visit = [&](int px, int py) {
        if (px < v.x1 || px > v.x2 || py < v.y1 || py > v.y2) return;
        if (seen[py][px] || !paintable(px, py)) return;
        seen[py][px] = 1;
        stack[top++] = {static_cast<std::int16_t>(px), static_cast<std::int16_t>(py)};
        if (px < x1 || px > x2 || py < y1 || py > y2) inside = false;
    };
    visit(x, y);
    // Every pixel reached stays on the stack, so the marks can be cleared afterwards.
    while (done < top && inside) {
        const Pixel p = stack[done++];
        visit(p.x - 1, p.y);
        visit(p.x + 1, p.y);
        visit(p.x, p.y - 1);
        visit(p.x, p.y + 1);
    }
    for (int i = 0; i < top; ++i) seen[stack[i].y][stack[i].x] = 0;
    return inside;
}

void containedfill(int x, int y, int border, int fill, Box box) {
    // The shortcuts make the fill in one search that stops at the box; the plain path
    // probes first.
    if (shortcuts::containedfill(x, y, border, fill, box)) return;
    if (fillstaysin(x, y, border, fill, box)) fillarea(x, y, border, fill);
}

bool wellinside(Point p, Point a, Point b, Point c) {
    // The signed distance of p from the line through q and r, positive on the side of s.
    auto side = [p](Point q, Point r, Point s) {
        const double dx = r.x - q.x, dy = r.y - q.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        if (length == 0) return -1.0;
        const double d = (dx * (p.y - q.y) - dy * (p.x - q.x)) / length;
        const double t = dx * (s.y - q.y) - dy * (s.x - q.x);
        return t > 0 ? d : -d;
    };
    return side(a, b, c) >= 1 && side(b, c, a) >= 1 && side(c, a, b) >= 1;
}

}  // namespace pie
