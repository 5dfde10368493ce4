// fontset and drwstring: text in a bitmap font, one glyph cell per character.
#include <algorithm>
#include <cstring>

#include "platform/kit/internal.h"

using namespace kit::detail;

void fontset(const Font* f) {
    std::memcpy(&machine.font, f, sizeof machine.font);
}

namespace {

// Precondition: the columns k0..k1 of the glyph cell whose top-left corner is
// (left, top), rows r0..r1, lie in the viewport.
void paintcell(const std::uint8_t* glyph, std::uint8_t fg, std::uint8_t bg, long long left,
               long long top, int k0, int k1, int r0, int r1) {
    for (int r = r0; r <= r1; ++r) {
        const unsigned bits = glyph[r];
        // left may lie off the screen; only left + k0 .. left + k1 are sure to be on it.
        const std::ptrdiff_t row = (top + r) * kit::screenwidth + left;
        for (int k = k0; k <= k1; ++k) machine.screen[row + k] = (bits >> (7 - k)) & 1u ? fg : bg;
    }
}

}  // namespace

int textcells(const char* text) {
    if (machine.cells == nullptr) return static_cast<int>(std::strlen(text));
    return machine.cells->measure(text);
}

void drwstring(int mode, int fcolor, int bcolor, const char* text, int x, int y) {
    // A text with glyphs beyond the font record; any other goes on as it always has.
    if (machine.cells != nullptr && machine.cells->draw(mode, fcolor, bcolor, text, x, y)) return;
    const int w = machine.font.width, h = machine.font.height;
    if (mode != 1 || w < 1 || w > 8 || h < 1 || h > 16) return;  // no cell to draw
    const long long count = std::min<long long>(std::strlen(text), 1024 / w);
    const int r0 =
        static_cast<int>(std::clamp<long long>(machine.view.y1 - static_cast<long long>(y), 0, h));
    const int r1 = static_cast<int>(
        std::clamp<long long>(machine.view.y2 - static_cast<long long>(y), -1, h - 1));
    if (count == 0 || r0 > r1) return;
    const auto fg = static_cast<std::uint8_t>(fcolor), bg = static_cast<std::uint8_t>(bcolor);
    bool drawn = false;
    for (long long i = 0; i < count; ++i) {
        const long long left = x + i * w;
        const int k0 = static_cast<int>(std::clamp<long long>(machine.view.x1 - left, 0, w));
        const int k1 = static_cast<int>(std::clamp<long long>(machine.view.x2 - left, -1, w - 1));
        if (k0 > k1) continue;
        const auto c = static_cast<unsigned char>(text[i]);
        paintcell(machine.font.data + 16 * c, fg, bg, left, y, k0, k1, r0, r1);
        drawn = true;
    }
    if (drawn) machine.changed = true;
}
