// presentchart and its two halves: the start-up with the first picture, the event loop, and
// the closing that gives the screen back.
#pragma once

#include <string>
#include <vector>

#include "app/layout.h"
#include "furniture/font_search.h"
#include "render/chart.h"

class Keyboard;  // app/keyboard.h

// What the command line adds to the original's ways of driving the chart; the defaults
// keep them as they were.
struct Controls {
    // --keys: Right and Down (Left and Up) put the pointer on the next (previous) slice,
    // Home and End on the first and the last, Enter and Space press.
    bool keys = false;
    // --no-animation: a pull-out draws only the last frame of each way.
    bool animation = true;
};

// presentchart: presents the n slices with these values (each not negative, their total
// positive) and names under the title, reading the screen font from the first of fonts
// that exists, with the legend chosen. Returns only when the user quits; a failed start-up
// check ends the program with status 1 and one line to the user (messages.h).
void presentchart(const char* title, const Name* names, const double* values, int n,
                  const std::vector<std::string>& fonts = {fontfilename},
                  const Controls& controls = {}, const LegendChoice& legend = {});

// The event loop: polls the pointer and the keyboard until Esc or a press in the close
// box, then sounds the tone and returns.
void eventloop(const Chart& chart, const Controls& controls = {});

// movingleft2: the pull-out of slice k: it slides out in six frames, stays out with the
// legend redrawn until a button goes down (or, with controls.keys, the keyboard reads
// Enter, Space or Esc from keyboard), slides back and the pie is redrawn.
void movingleft2(const Chart& chart, int k, const Controls& controls = {},
                 Keyboard* keyboard = nullptr);

// Stops the pointer and brings back vmode, the video mode in force before the start-up.
void endpresentation(int vmode);
