// The chart value the start-up lays out (render/chart.h).
#pragma once

#include <string>

#include "render/chart.h"

// The legend's form the command line chose (--legend). With names, a name too wide for
// the cells beside the pie (furniture/legend.h) is cut short to end in ellipsis, a text
// as drwstring draws it whose glyph the glyph set has (TextLayout::ellipsis).
struct LegendChoice {
    LegendForm form = LegendForm::shares;
    std::string ellipsis = "...";
};

// The chart for the n slices on the screen of the graphics mode (maxx and maxy as res640
// sets them): the window over the whole screen with a band of 20, the pie of radii 75 and
// 30, 50 high, at the screen's centre, the colour table, and the values turned into
// shares, starts and labels; the values themselves are left as they are. They are values
// sharesvalid accepts. With names, each legend line is the share to one decimal, a space
// and the name, within legendcells.
Chart makechart(const char* title, const Name* names, const double* values, int n,
                const LegendChoice& legend = {});
