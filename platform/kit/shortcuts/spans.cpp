// paintspans: many one-row runs of one colour in one call, for a renderer that keeps a
// shape as its runs and paints it again.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/kit/internal.h"

using namespace kit::detail;

namespace {

// Sets the n >= 1 bytes from p to the colour, most runs being a few pixels: two stores
// that may overlap cover any length from a store's width to twice it, and never reach
// beyond the run.
void paintrun(std::uint8_t* p, int n, std::uint8_t color) {
    if (n >= 8) {
        const std::uint64_t eight = 0x0101010101010101ull * color;
        for (; n > 8; n -= 8, p += 8) std::memcpy(p, &eight, 8);
        std::memcpy(p + n - 8, &eight, 8);
    } else if (n >= 4) {
        const std::uint32_t four = 0x01010101u * color;
        std::memcpy(p, &four, 4);
        std::memcpy(p + n - 4, &four, 4);
    } else {
        p[0] = color;
        p[n / 2] = color;
        p[n - 1] = color;
    }
}

}  // namespace

namespace kit {

void paintspans(int color, const Span* spans, int count) {
    const View v = machine.view;
    const auto c = static_cast<std::uint8_t>(color);
    bool painted = false;
    for (int i = 0; i < count; ++i) {
        const Span s = spans[i];
        const int xa = std::max<int>(s.xa, v.x1), xb = std::min<int>(s.xb, v.x2);
        if (s.y < v.y1 || s.y > v.y2 || xa > xb) continue;
        paintrun(machine.screen + offset(xa, s.y), xb - xa + 1, c);
        painted = true;
    }
    if (painted) machine.changed = true;
}

}  // namespace kit
