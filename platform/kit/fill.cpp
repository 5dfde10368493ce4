// fillarea: a 4-connected flood fill by runs of pixels, with an explicit stack of bounded
// size instead of recursion.
#include <cstring>

#include "platform/kit/internal.h"

using namespace kit::detail;

namespace {

class Flood {
  public:
    Flood(std::uint8_t border, std::uint8_t fill) : border_(border), fill_(fill) {}

    bool paintable(int x, int y) const {
        const std::uint8_t p = machine.screen[offset(x, y)];
        return p != border_ && p != fill_;
    }

    // Precondition: (x, y) lies in the viewport and is paintable. Paints the whole run
    // through it and pushes it.
    void paintrun(int x, int y) {
        int xl = x, xr = x;
        while (xl > machine.view.x1 && paintable(xl - 1, y)) --xl;
        while (xr < machine.view.x2 && paintable(xr + 1, y)) ++xr;
        std::memset(machine.screen + offset(xl, y), fill_, static_cast<std::size_t>(xr - xl + 1));
        machine.fillstack[top_++] = {static_cast<std::int16_t>(y), static_cast<std::int16_t>(xl),
                                     static_cast<std::int16_t>(xr)};
    }

    // Precondition: row y lies in the viewport and view.x1 <= xl <= xr <= view.x2.
    void search(int y, int xl, int xr) {
        for (int x = xl; x <= xr; ++x) {
            if (!paintable(x, y)) continue;
            paintrun(x, y);
            x = machine.fillstack[top_ - 1].xr + 1;  // the pixel after the run cannot be painted
        }
    }

    void run() {
        while (top_ > 0) {
            const Run r = machine.fillstack[--top_];
            if (r.y > machine.view.y1) search(r.y - 1, r.xl, r.xr);
            if (r.y < machine.view.y2) search(r.y + 1, r.xl, r.xr);
        }
    }

  private:
    std::uint8_t border_, fill_;
    int top_ = 0;
};

}  // namespace

void fillarea(int x, int y, int border, int fill) {
    if (!inview(x, y)) return;
    Flood flood(static_cast<std::uint8_t>(border), static_cast<std::uint8_t>(fill));
    if (!flood.paintable(x, y)) return;
    flood.paintrun(x, y);
    flood.run();
    machine.changed = true;
}
