// The second half of presentchart: one pixel beside the pointer decides, by its colour
// alone, what the pointer is on. With --keys the keys move the pointer onto a slice and
// press, as the pointing device does (app/keyboard.h).
#include "app/keyboard.h"
#include "app/presentation.h"
#include "furniture/information.h"
#include "furniture/legend.h"
#include "platform/kit/kit.h"

namespace {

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
//
// pinned: the keys chose a slice with no pixel of its own colour and put the pointer at
// (pinx, piny); until the pointer moves from there it counts as on that slice whatever
// its sample shows.
struct Bar {
    bool shown = false;
    int slice = 0;
    bool pinned = false;
    int pinx = 0, piny = 0;
};

void showbar(const Chart& chart, int k, Bar* bar) {
    mousehide();
    information(chart, k, true);
    mouseshow();
    bar->shown = true;
    bar->slice = k;
}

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
            showbar(chart, j1, bar);
        }
    }
}

// A step of the keys: the pointer goes onto the slice it lands on, and the next pass's
// sample names it, as after a move of the mouse. A slice with no pixel to be on is named
// at once and the pointer pinned to it.
void step(const Chart& chart, Key key, Bar* bar) {
    const int k = steppedslice(chart, bar->shown ? bar->slice : -1, key);
    mousehide();  // the pointer's own pixels would hide the slice's
    const SlicePoint p = pointonslice(chart, k);
    mouseplace(p.x + 2, p.y + 2);  // the sample point two pixels left of and above it
    mouseshow();
    bar->pinned = !p.hit;
    if (p.hit) return;
    bar->pinx = p.x + 2;
    bar->piny = p.y + 2;
    showbar(chart, k, bar);
}

// Slice k pulled out and sent back: true when a press on it while it was out opens its
// chart.
bool pullout(const Chart& chart, int k, const Controls& controls, Keyboard* keyboard, int opens) {
    const bool opened = movingleft2(chart, k, controls, keyboard, opens);
    writingofprocents(chart);  // the pull-out cleared it
    return opened;
}

// A press: the slice of pointcolor, if any, is pulled out and sent back.
bool press(const Chart& chart, int pointcolor, const Controls& controls, Keyboard* keyboard,
           int opens) {
    bool opened = false;
    for (int j1 = 0; j1 < chart.n; ++j1) {
        if (chart.color[j1] != pointcolor || !(chart.share[j1] > 0)) continue;
        opened = pullout(chart, j1, controls, keyboard, opens) || opened;
    }
    return opened;
}

}  // namespace

LoopEnd eventloop(const Chart& chart, const Controls& controls, int opens) {
    Bar bar;
    Keyboard keyboard(controls.keys);
    for (;;) {
        int x = 0, y = 0, buttons = 0;  // buttons: the bits, 0 while none is down
        mousestatus(&x, &y, &buttons);
        if (bar.pinned && (x != bar.pinx || y != bar.piny)) bar.pinned = false;
        // Two pixels left of and above the hot spot: never one of the pointer's own.
        if (!bar.pinned) followpointer(chart, getpoint(x - 2, y - 2), &bar);
        Key key = keyboard.read();  // one key code a pass
        if (isstep(key)) {
            step(chart, key, &bar);
            continue;  // a button held is seen at the new place by the next pass
        }
        if (buttons == 0 && key != Key::press && key != Key::quit) continue;
        if (inclosebox(chart, x, y)) key = Key::quit;
        if (key == Key::quit) {
            beep();
            return LoopEnd::quit;
        }
        const bool opened = bar.pinned
                                ? pullout(chart, bar.slice, controls, &keyboard, opens)
                                : press(chart, getpoint(x - 2, y - 2), controls, &keyboard, opens);
        if (opened) return LoopEnd::opened;
    }
}
