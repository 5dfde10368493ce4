// drwline: Bresenham's line between two ends (bresenham.h), cut to the viewport.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/kit/bresenham.h"
#include "platform/kit/internal.h"
#include "platform/kit/stores.h"

using namespace kit::detail;

namespace {

// Products of two coordinate differences of 32-bit ints need up to 66 bits.
__extension__ typedef __int128 wide;

// The walker drwline draws with (bresenham.h): an offset into the screen, which a step
// along the major axis moves by along and a step along both by across, instead of one
// worked out from (x, y) for every pixel. An offset, not a pointer: the walk steps once
// more after the last pixel, and that step may leave the screen.
template <bool Steep>
struct Painter {
    std::uint8_t color;
    std::ptrdiff_t at = 0;
    std::ptrdiff_t along = Steep ? kit::screenwidth : 1, across = 0;
    void start(int x, int y, int step) {
        at = offset(x, y);
        across = along + step * (Steep ? 1 : kit::screenwidth);
    }
    void mark() { machine.screen[at] = color; }
    void stepalong() { at += along; }
    void stepacross() { at += across; }
};

// Precondition: both ends lie in the viewport, so every pixel between them is on the
// screen. A line along a row is one run of pixels.
void bresenham(std::uint8_t color, int x1, int y1, int x2, int y2) {
    if (y1 == y2) {
        paintpixels(machine.screen + offset(std::min(x1, x2), y1),
                    static_cast<std::size_t>(std::abs(x2 - x1) + 1), color);
    } else if (kit::steepline(x1, y1, x2, y2)) {
        Painter<true> painter{color};
        kit::walkalong<true>(y1, x1, y2, x2, painter);
    } else {
        Painter<false> painter{color};
        kit::walkalong<false>(x1, y1, x2, y2, painter);
    }
}

// A parameter t = num / den (den > 0) along the line, with the viewport edge that bounds
// it there: 0 none, 1 a vertical edge (x fixed), 2 a horizontal edge (y fixed).
struct Bound {
    wide num, den;
    int edge;
    int at;  // the edge's x or y
};

bool before(const Bound& a, const Bound& b) {
    return a.num * b.den < b.num * a.den;
}

// Narrows [lo, hi] by lo <= x(t) <= hi with x(t) = from + t * delta.
bool narrow(Bound& lo, Bound& hi, long long from, long long delta, int vlo, int vhi, int edge) {
    if (delta == 0) return from >= vlo && from <= vhi;
    // delta > 0: enters at vlo, leaves at vhi; delta < 0 the other way round.
    const int enter = delta > 0 ? vlo : vhi;
    const int leave = delta > 0 ? vhi : vlo;
    const long long sign = delta > 0 ? 1 : -1;
    const Bound in{wide(enter - from) * sign, wide(delta) * sign, edge, enter};
    const Bound out{wide(leave - from) * sign, wide(delta) * sign, edge, leave};
    if (before(lo, in)) lo = in;
    if (before(out, hi)) hi = out;
    return true;
}

// The point where the line meets the edge of b, its other coordinate the exact intercept
// truncated toward zero.
void moveto(const Bound& b, int x1, int y1, int x2, int y2, int& x, int& y) {
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    if (b.edge == 1) {
        x = b.at;
        y = static_cast<int>((wide(y1) * dx + wide(b.at - static_cast<long long>(x1)) * dy) / dx);
    } else if (b.edge == 2) {
        y = b.at;
        x = static_cast<int>((wide(x1) * dy + wide(b.at - static_cast<long long>(y1)) * dx) / dy);
    }
}

// Cuts the line to the viewport: each end outside it moves onto the edge the line
// crosses there. False when no part of the line lies in the viewport.
bool cut(int& x1, int& y1, int& x2, int& y2) {
    Bound lo{0, 1, 0, 0};
    Bound hi{1, 1, 0, 0};
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    if (!narrow(lo, hi, x1, dx, machine.view.x1, machine.view.x2, 1)) return false;
    if (!narrow(lo, hi, y1, dy, machine.view.y1, machine.view.y2, 2)) return false;
    if (before(hi, lo)) return false;
    const int ox1 = x1, oy1 = y1, ox2 = x2, oy2 = y2;
    moveto(lo, ox1, oy1, ox2, oy2, x1, y1);
    moveto(hi, ox1, oy1, ox2, oy2, x2, y2);
    return true;
}

}  // namespace

void drwline(int mode, int color, int x1, int y1, int x2, int y2) {
    if (machine.linehook != nullptr) machine.linehook(color, x1, y1, x2, y2);
    if (mode != 1) return;
    if (!(inview(x1, y1) && inview(x2, y2)) && !cut(x1, y1, x2, y2)) return;
    bresenham(static_cast<std::uint8_t>(color), x1, y1, x2, y2);
    machine.changed = true;
}
