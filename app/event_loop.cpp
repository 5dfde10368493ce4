// The second half of presentchart: one pixel beside the pointer decides, by its colour
// alone, what the pointer is on.
#include "app/presentation.h"
#include "furniture/information.h"
#include "furniture/legend.h"
#include "platform/kit/kit.h"

namespace {

constexpr int esc = 27;

// The close box is drawn from (3, 3) to (18, 18), but only its inside counts.
bool inclosebox(const Chart& chart, int x, int y) {
    return chart.x1 + 3 < x && x < chart.x1 + 18 && chart.y1 + 3 < y && y < chart.y1 + 18;
}

// The information bar as the loop keeps it. It counts as shown from a landing on a slice
// until a background sample takes it down, so it is drawn once per landing, not on every
// pass. slice is the one whose name it shows while shown: a pointer can go from one slice
// straight onto another without a background sample between them (a fast mouse skips the
// one-pixel outline, a script's move always does), and the bar then takes the new slice's
// name, so it never names a slice the pointer has left.
struct Bar {
    bool shown = false;
    int slice = 0;
};

// The bar after a pass that sampled pointcolor.
void followpointer(const Chart& chart, int pointcolor, Bar* bar) {
    const int* color = chart.color;
    for (int j1 = 0; j1 < chart.n; ++j1) {
        if (pointcolor == color[backgroundslot] && bar->shown) {
            information(chart, j1, false);
            bar->shown = false;
        } else if (color[j1] == pointcolor && (!bar->shown || color[bar->slice] != pointcolor) &&
                   chart.share[j1] > 0) {
            // A slice with share 0 is nowhere in the pie; only its legend line shows its
            // colour, and that neither names it nor pulls it out.
            mousehide();
            information(chart, j1, true);
            mouseshow();
            bar->shown = true;
            bar->slice = j1;
        }
    }
}

// A press: the slice of pointcolor, if any, is pulled out and sent back.
void press(const Chart& chart, int pointcolor) {
    for (int j1 = 0; j1 < chart.n; ++j1) {
        if (chart.color[j1] != pointcolor || !(chart.share[j1] > 0)) continue;
        movingleft2(chart, j1);
        writingofprocents(chart);  // the pull-out cleared it
    }
}

}  // namespace

void eventloop(const Chart& chart) {
    Bar bar;
    for (;;) {
        int x = 0, y = 0, buttons = 0;  // buttons: the bits, 0 while none is down
        mousestatus(&x, &y, &buttons);
        // Two pixels left of and above the hot spot: never one of the pointer's own.
        followpointer(chart, getpoint(x - 2, y - 2), &bar);
        int key = 0;
        if (kbhit()) key = getch();  // one key code a pass
        if (buttons == 0 && key != esc) continue;
        if (inclosebox(chart, x, y)) key = esc;
        if (key == esc) {
            beep();
            return;
        }
        press(chart, getpoint(x - 2, y - 2));
    }
}
