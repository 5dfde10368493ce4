// The second half of presentchart: one pixel beside the pointer decides, by its colour
// alone, what the pointer is on.
#include "app/presentation.h"
#include "furniture/colour_table.h"
#include "furniture/information.h"
#include "furniture/legend.h"
#include "platform/kit/kit.h"
#include "render/pullout.h"

namespace {

constexpr int esc = 27;

// The close box is drawn from (3, 3) to (18, 18), but only its inside counts.
bool inclosebox(int x, int y, int x1, int y1) {
    return x1 + 3 < x && x < x1 + 18 && y1 + 3 < y && y < y1 + 18;
}

}  // namespace

void eventloop(const Name* inf, const double* percent, int n, int xc, int yc, int rx, int ry, int h,
               const int* color, const Label* percents, int x1, int y1, int x2, int y2) {
    // Whether the bar counts as shown; only a background sample takes it down, so the bar
    // is drawn once per landing on a slice, not on every pass.
    bool barshown = false;
    // The slice whose name the bar shows while barshown holds. A pointer can go from one slice
    // straight onto another without a background sample between them (a fast mouse skips
    // the one-pixel outline, a script's move always does): the bar then takes the new
    // slice's name, so it never names a slice the pointer has left.
    int shown = 0;
    for (;;) {
        int i = 0, x = 0, y = 0, buttons = 0;  // buttons: the bits, 0 while none is down
        mousestatus(&x, &y, &buttons);
        // Two pixels left of and above the hot spot: never one of the pointer's own.
        int pointcolor = getpoint(x - 2, y - 2);
        for (int j1 = 0; j1 < n; ++j1) {
            if (pointcolor == color[backgroundslot] && barshown) {
                information(inf[j1], color[j1], color[backgroundslot], x1, x2, y2, 0);
                barshown = false;
            } else if (color[j1] == pointcolor && (!barshown || color[shown] != pointcolor) &&
                       percent[j1] > 0) {
                // A slice with share 0 is nowhere in the pie; only its legend line shows
                // its colour, and that neither names it nor pulls it out.
                mousehide();
                information(inf[j1], color[j1], color[backgroundslot], x1, x2, y2, 1);
                mouseshow();
                barshown = true;
                shown = j1;
            }
        }
        if (kbhit()) i = getch();  // one key code a pass
        if (buttons == 0 && i != esc) continue;
        if (inclosebox(x, y, x1, y1)) i = esc;
        if (i == esc) {
            beep();
            return;
        }
        pointcolor = getpoint(x - 2, y - 2);
        for (int j1 = 0; j1 < n; ++j1) {
            if (color[j1] != pointcolor || !(percent[j1] > 0)) continue;
            double ugol = 0.0;  // ugol (angle): the turn position where slice j1 starts
            for (int j = 0; j < j1; ++j) ugol = percent[j] + ugol;
            movingleft2(percent, xc, yc, rx, ry, h, color, 0, n, j1, ugol, percents, x1, y1);
            writingofprocents(color, percents, x1, y1, n);  // the pull-out cleared it
        }
    }
}
