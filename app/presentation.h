// presentchart and its two halves: the start-up with the first picture, the event loop, and
// the closing that gives the screen back.
#pragma once

#include <string>
#include <vector>

#include "furniture/font_search.h"
#include "render/chart.h"

// presentchart: presents the n slices with these values (each not negative, their total
// positive) and names under the title, reading the screen font from the first of fonts
// that exists. Returns only when the user quits; a failed start-up check ends the program
// with status 1 and one line to the user (messages.h).
void presentchart(const char* title, const Name* names, const double* values, int n,
                  const std::vector<std::string>& fonts = {fontfilename});

// The event loop: polls the pointer and the keyboard until Esc or a press in the close
// box, then sounds the tone and returns.
void eventloop(const Chart& chart);

// movingleft2: the pull-out of slice k: it slides out in six frames, stays out with the
// legend redrawn until a button goes down, slides back and the pie is redrawn.
void movingleft2(const Chart& chart, int k);

// Stops the pointer and brings back vmode, the video mode in force before the start-up.
void endpresentation(int vmode);
