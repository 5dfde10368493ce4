// presentchart and its two halves: the start-up with the first picture, the event loop, and
// the closing that gives the screen back.
#pragma once

#include <string>
#include <vector>

#include "app/layout.h"
#include "app/rows.h"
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

struct Presenting;

// The loop over a chart's levels once the top one is drawn (app/levels.cpp): a press on a
// level's "Other" while it is out goes a level down, Esc or the close box a level up, and
// at the top it returns. Only the programs that read data files have rows with levels, and
// only they link it, through Presenting::browse.
void browselevels(const Chart& top, const Presenting& how);

// How a chart is presented beyond its slices: where the screen font is looked for, the
// ways of driving it, the legend's form (for every level) and the levels below the top,
// opened by browse (browselevels) when there are any.
struct Presenting {
    std::vector<std::string> fonts = {fontfilename};
    Controls controls;
    LegendChoice legend;
    Levels levels;
    void (*browse)(const Chart& top, const Presenting& how) = nullptr;
};

// The chart in words, for a backend that tells it beside the screen (describechart): its
// title, and each slice's name with its value and share.
void describe(const Chart& chart, const double* values);

// The window over the whole screen, as the view leaves it: frame, title and close box, the
// legend, then the view narrowed to the inner area, where all later drawing stays, and
// the pie in it.
void drawwindow(const Chart& chart);

// presentchart: presents the n slices with these values (each not negative, their total
// positive) and names under the title, reading the screen font from the first of how.fonts
// that exists, with the legend chosen. Returns only when the user quits; a failed start-up
// check ends the program with status 1 and one line to the user (messages.h). With
// how.levels.rows and how.browse, the slices are those of the rows' top level, and its
// "Other" opens the levels below (rows.h): each is drawn afresh in its turn, under its own
// title, which names the window (settitle) and the chart in words (describechart); Esc or
// the close box in one goes back to the level above, drawn afresh with its "Other" back in
// the pie, and quits only from the top.
void presentchart(const char* title, const Name* names, const double* values, int n,
                  const Presenting& how = {});

// The event loop: polls the pointer and the keyboard until Esc or a press in the close
// box, then sounds the tone and returns quit. opens: the slice whose chart a press on it
// while it is pulled out opens (-1: none); the loop returns opened once it is back in
// the pie.
enum class LoopEnd { quit, opened };
LoopEnd eventloop(const Chart& chart, const Controls& controls = {}, int opens = -1);

// movingleft2: the pull-out of slice k: it slides out in six frames, stays out with the
// legend redrawn until a button goes down (or, with controls.keys, the keyboard reads
// Enter, Space or Esc from keyboard), slides back and the pie is redrawn. True when k is
// opens and what ended the hold was a press on it (the pointer on its colour, or Enter or
// Space).
bool movingleft2(const Chart& chart, int k, const Controls& controls = {},
                 Keyboard* keyboard = nullptr, int opens = -1);

// Stops the pointer and brings back vmode, the video mode in force before the start-up.
void endpresentation(int vmode);
