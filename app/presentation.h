// presentchart and its two halves: the start-up with the first picture, the event loop, and
// the closing that gives the screen back.
#pragma once

#include <string>
#include <vector>

#include "furniture/font_search.h"
#include "furniture/legend.h"

// An entry of the name table: a zero-terminated code page 866 name, zero-padded.
inline constexpr int namebytes = 50;
using Name = char[namebytes];

// Every per-slice table has this many entries; only 12 slice colours exist.
inline constexpr int tableentries = 13;
inline constexpr int slicecolours = 12;

// presentchart: presents the n slices of the share list percent (values on entry, shares
// from the start-up on) with their names inf under the title name, reading the screen
// font from the first of fonts that exists. Returns only when the user quits; a failed
// start-up check ends the program with status 1 and one line on stderr.
void presentchart(const char* name, const Name* inf, double* percent, int n,
                  const std::vector<std::string>& fonts = {fontfilename});

// The event loop: polls the pointer and the keyboard until Esc or a press in the close
// box, then sounds the tone and returns.
void eventloop(const Name* inf, const double* percent, int n, int xc, int yc, int rx, int ry, int h,
               const int* color, const Label* percents, int x1, int y1, int x2, int y2);

// Stops the pointer and brings back vmode, the video mode in force before the start-up.
void endpresentation(int vmode);
