// glyphset and the drawing of texts with glyphs beyond the font record (cells.h). Reached
// only through the pointer glyphset puts in the machine, so that a program without it
// (the page's chart alone) carries none of this.
#include <algorithm>

#include "platform/kit/internal.h"

using namespace kit::detail;

namespace {

// What a marked character missing from the table shows: an empty box, so that it is seen
// to be there.
CellGlyph boxglyph(char32_t code, int cells) {
    CellGlyph box{code, static_cast<std::uint8_t>(cells), {}};
    const std::uint16_t edge = cells == 2 ? 0x7FFE : 0x7E00;
    const std::uint16_t sides = cells == 2 ? 0x4002 : 0x4200;
    for (int r = 2; r <= 13; ++r) box.rows[r] = r == 2 || r == 13 ? edge : sides;
    return box;
}

const CellGlyph* lookup(char32_t code) {
    const CellGlyph* end = machine.cells->glyphs + machine.cells->count;
    const CellGlyph* found =
        std::lower_bound(machine.cells->glyphs, end, code,
                         [](const CellGlyph& g, char32_t c) { return g.code < c; });
    return found != end && found->code == code ? found : nullptr;
}

// The bits of a cell row, bit 15 the leftmost pixel: a font record glyph's byte, or a
// glyph's row.
using Row = std::uint16_t;

// Precondition: the columns k0..k1 of the cells whose top-left corner is (left, top),
// rows r0..r1, lie in the viewport.
void paintrows(const Row* rows, std::uint8_t fg, std::uint8_t bg, long long left, long long top,
               int k0, int k1, int r0, int r1) {
    for (int r = r0; r <= r1; ++r) {
        const unsigned bits = rows[r];
        const std::ptrdiff_t row = (top + r) * kit::screenwidth + left;
        for (int k = k0; k <= k1; ++k)
            machine.screen[row + k] = k < 16 && (bits >> (15 - k)) & 1u ? fg : bg;
    }
}

bool hasmarks(const char* text) {
    for (const char* p = text; *p != '\0'; ++p)
        if (*p == narrowmark || *p == widemark) return true;
    return false;
}

// As drwstring draws a text, one glyph a cell or two: the cells the font's width apart,
// at most 1024 pixels of them (the last characters dropped), clipped to the viewport.
bool drawcells(int mode, int fcolor, int bcolor, const char* text, int x, int y) {
    if (!hasmarks(text)) return false;
    const int w = machine.font.width, h = machine.font.height;
    if (mode != 1 || w < 1 || w > 8 || h < 1 || h > 16) return true;  // no cell to draw
    const int r0 =
        static_cast<int>(std::clamp<long long>(machine.view.y1 - static_cast<long long>(y), 0, h));
    const int r1 = static_cast<int>(
        std::clamp<long long>(machine.view.y2 - static_cast<long long>(y), -1, h - 1));
    if (r0 > r1) return true;
    const auto fg = static_cast<std::uint8_t>(fcolor), bg = static_cast<std::uint8_t>(bcolor);
    bool drawn = false;
    long long left = x;
    for (const char* p = text; *p != '\0';) {
        const MarkedCell cell = nextcell(p);
        p = cell.end;
        const int width = cell.cells * w;
        if (left - x + width > 1024) break;
        Row rows[16];
        if (cell.marked) {
            const CellGlyph* glyph = lookup(cell.code);
            const CellGlyph shown = glyph != nullptr ? *glyph : boxglyph(cell.code, cell.cells);
            std::copy(std::begin(shown.rows), std::end(shown.rows), rows);
        } else {
            const std::uint8_t* glyph = machine.font.data + 16 * static_cast<unsigned char>(p[-1]);
            for (int r = 0; r < 16; ++r) rows[r] = static_cast<Row>(glyph[r] << 8);
        }
        const int k0 = static_cast<int>(std::clamp<long long>(machine.view.x1 - left, 0, width));
        const int k1 =
            static_cast<int>(std::clamp<long long>(machine.view.x2 - left, -1, width - 1));
        if (k0 <= k1) {
            paintrows(rows, fg, bg, left, y, k0, k1, r0, r1);
            drawn = true;
        }
        left += width;
    }
    if (drawn) machine.changed = true;
    return true;
}

int countcells(const char* text) {
    int cells = 0;
    for (const char* p = text; *p != '\0';) {
        const MarkedCell cell = nextcell(p);
        cells += cell.cells;
        p = cell.end;
    }
    return cells;
}

Cells table;  // what glyphset last set, while machine.cells points here

}  // namespace

void glyphset(const CellGlyph* glyphs, int count) {
    table = {glyphs, count, drawcells, countcells};
    machine.cells = glyphs == nullptr || count <= 0 ? nullptr : &table;
}
