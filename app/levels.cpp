// The levels below a chart's top one (rows.h), each drawn afresh over the whole window as
// the start-up draws the first. Kept apart from the start-up (startup.cpp) so that a
// program without rows, the page's first one, links none of it.
#include <string>

#include "app/datafile.h"
#include "app/layout.h"
#include "app/presentation.h"
#include "app/rows.h"
#include "platform/kit/kit.h"

namespace {

// Level d of the rows as its chart: the window names it and the words tell it first.
Chart drawlevel(const Presenting& how, int d) {
    const Levels& levels = how.levels;
    const LevelSlices s = levelslices(*levels.rows, d, levels.othername);
    const std::string title = leveltitle(levels.title, d, levels.othername, titlelimit,
                                         levels.ellipsis, levels.ellipsiscells);
    Chart chart = makechart(title.c_str(), s.name, s.value, s.n, how.legend);
    if (levels.utf8 != nullptr) settitle(levels.utf8(chart.title).c_str());
    describe(chart, s.value);
    mousehide();
    setview(0, 0, maxx, maxy);
    drawwindow(chart);
    mouseshow();
    return chart;
}

}  // namespace

void browselevels(const Chart& top, const Presenting& how) {
    const Levels& levels = how.levels;
    const int last = levels.rows == nullptr ? 0 : levels.rows->levels - 1;
    int d = 0;
    Chart chart = top;
    for (;;) {
        const LoopEnd end = eventloop(chart, how.controls, d < last ? chart.n - 1 : -1);
        if (end == LoopEnd::quit && d == 0) return;
        d += end == LoopEnd::opened ? 1 : -1;
        chart = drawlevel(how, d);
    }
}
