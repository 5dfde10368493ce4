#include "furniture/frame.h"

#include <cstdint>

#include "platform/kit/cells.h"
#include "platform/kit/kit.h"

namespace {

// The title's x as the original's 16-bit unsigned sum gives it: a title wider than
// x1 + h + x2 pixels wraps to a value far beyond the right edge, so nothing of it shows.
// The sum includes h, which puts the title about h/2 right of the window's centre. The
// length is in cells: a wide character of East Asian scripts takes two.
int titlex(int x1, int x2, int h, const char* name) {
    const auto length = static_cast<std::uint16_t>(textcells(name));
    const auto sum = static_cast<std::uint16_t>(x1 + h + x2 - 8 * length);
    return sum / 2;
}

// The close box sits at fixed offsets from the window's corner whatever the band's width:
// a 16 x 16 square with a black outline and an X whose strokes are two exact 45-degree
// lines each.
void closebox(int x1, int y1, int fill) {
    drwfillbox(1, fill, x1 + 3, y1 + 3, x1 + 18, y1 + 18);
    drwbox(1, 0, x1 + 3, y1 + 3, x1 + 18, y1 + 18);
    drwline(1, 0, x1 + 3, y1 + 3, x1 + 18, y1 + 18);  // the diagonal
    drwline(1, 0, x1 + 3, y1 + 4, x1 + 17, y1 + 18);  // one row below it
    drwline(1, 0, x1 + 3, y1 + 17, x1 + 17, y1 + 3);  // one row above the anti-diagonal
    drwline(1, 0, x1 + 3, y1 + 18, x1 + 18, y1 + 3);  // the anti-diagonal
}

}  // namespace

void ramka(const Chart& chart) {
    const int x1 = chart.x1, y1 = chart.y1, x2 = chart.x2, y2 = chart.y2, h = chart.w;
    const int* color = chart.color;
    const char* name = chart.title.c_str();
    drwfillbox(1, color[frameslot], x1, y1, x2, y2);
    drwfillbox(1, color[backgroundslot], x1 + h, y1 + h, x2 - h, y2 - h);
    drwstring(1, 0, color[frameslot], name, titlex(x1, x2, h, name), y1 + 3);
    closebox(x1, y1, color[closeboxslot]);
}
