// What the kit's own files share: the one machine the kit stands in for, with its screen
// memory, viewport, font, pointer, fill stack and backend. Nothing outside platform/kit/
// includes this. What the kit's shortcuts keep lives apart, in their own state
// (shortcuts/shortcuts.h), which reset starts afresh with the machine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/kit/backend.h"
#include "platform/kit/cells.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"

namespace kit::detail {

inline constexpr int screenbytes = screenwidth * screenheight;

// ---- The pointer (pointer.cpp) ----------------------------------------------------------

inline constexpr int pointerwidth = 16;
inline constexpr int pointerheight = 24;
using PointerImage = std::array<std::array<std::uint8_t, pointerwidth>, pointerheight>;

struct Pointer {
    bool running = false;  // mouseenter .. mouseexit
    bool shown = false;
    int x = 0, y = 0, buttons = 0;
    int xmax = 0, ymax = 0;  // the range is 0..xmax x 0..ymax
    PointerImage image{};    // the arrow once reset has run
    PointerImage under{};    // the screen under the image while shown
    int left = 0, top = 0;   // where under was taken
};

// ---- The fill (fill.cpp) ----------------------------------------------------------------

// A pixel stops a fill when it has the border colour or the fill colour.
class Stops {
  public:
    Stops(std::uint8_t border, std::uint8_t fill) : border_(border), fill_(fill) {}
    bool at(const std::uint8_t* p) const { return *p == border_ || *p == fill_; }
    std::uint8_t border() const { return border_; }
    std::uint8_t fill() const { return fill_; }

  private:
    std::uint8_t border_, fill_;
};

// A run of pixels a fill painted.
struct Run {
    std::int16_t y, xl, xr;
};

// A run painted and waiting on the fill's stack, with the run it was found from (on row
// fromy, the row above or below; none for the seed's run, whose fromy is -1).
struct Waiting {
    std::int16_t y, xl, xr;
    std::int16_t fromy, fromxl, fromxr;
};

// Every run waiting on the stack was widened until a pixel that could not be painted on
// either side, and painting only removes paintable pixels, so waiting runs of one row
// never touch: at most one every two columns of a row, on every row.
inline constexpr int maxruns = (screenwidth + 1) / 2 * screenheight;

// ---- Glyphs beyond the font record (cells.cpp) ------------------------------------------

struct Cells {
    const CellGlyph* glyphs;
    int count;
    // Draws a text as drwstring does, when it has a mark (else false: drwstring's own path).
    bool (*draw)(int mode, int fcolor, int bcolor, const char* text, int x, int y);
    int (*measure)(const char* text);  // textcells
};

// ---- The machine ------------------------------------------------------------------------

// Everything the kit remembers between calls, in one object that reset puts back as a
// fresh machine. It is one global reached directly: the primitives' inner loops index
// its screen as they would a plain array.
struct Machine {
    // Aligned for the wide stores of whole-screen clears.
    alignas(64) std::uint8_t screen[screenbytes];
    // Always cut to the screen by setview; empty when x1 > x2 or y1 > y2.
    View view{0, 0, screenwidth - 1, screenheight - 1};
    bool changed = false;
    Font font{};
    // The glyphs beyond the font record (cells.h) with what draws and measures a text with
    // them; null until glyphset, so a program that never calls it never links them.
    const Cells* cells = nullptr;
    LineHook linehook = nullptr;
    Backend* backend = nullptr;  // never null once reset has run: the built-in one at least
    Pointer pointer;
    // Scratch for fillarea: empty between calls, so reset leaves it alone.
    Waiting fillstack[maxruns];
};

extern Machine machine;

// Offset of (x, y) in the screen memory; the caller keeps (x, y) on the screen.
inline std::ptrdiff_t offset(int x, int y) {
    return static_cast<std::ptrdiff_t>(y) * screenwidth + x;
}

inline bool inview(int x, int y) {
    const View& v = machine.view;
    return x >= v.x1 && x <= v.x2 && y >= v.y1 && y <= v.y2;
}

// One cell or two of a text for cells (cells.h), from p, which is not its end: a byte
// of the font record, or a mark with its character (code, 0 when the mark is followed by
// no well-formed lead byte, which is then left for the next cell).
struct MarkedCell {
    const char* end;  // where the next begins
    int cells;
    bool marked;
    char32_t code;
};
inline MarkedCell nextcell(const char* p) {
    if (*p != narrowmark && *p != widemark) return {p + 1, 1, false, 0};
    MarkedCell cell{p + 1, *p == widemark ? 2 : 1, true, 0};
    const auto lead = static_cast<unsigned char>(*cell.end);
    const int length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (lead >= 0xF8 || length == 0) return cell;
    char32_t code = lead & (0x7Fu >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(cell.end[i]);
        if ((next & 0xC0) != 0x80) return cell;  // cut short: the zero ends it at the latest
        code = code << 6 | (next & 0x3Fu);
    }
    cell.end += length;
    cell.code = code;
    return cell;
}

// Puts the pointer services back to their state before mouseenter (pointer.cpp).
void resetpointer();

}  // namespace kit::detail
