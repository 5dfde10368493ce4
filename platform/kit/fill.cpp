// fillarea: a 4-connected flood fill by runs of pixels (flood.h), with an explicit stack of
// bounded size instead of recursion. Its shortcuts (wide scans, the run found from, kept
// regions) are asked through their door, shortcuts/shortcuts.h.
#include "platform/kit/flood.h"
#include "platform/kit/internal.h"
#include "platform/kit/shortcuts/shortcuts.h"

using namespace kit::detail;

void fillarea(int x, int y, int border, int fill) {
    if (!inview(x, y)) return;
    const Stops stops(static_cast<std::uint8_t>(border), static_cast<std::uint8_t>(fill));
    const bool quick = kit::shortcuts::on();
    if (quick && kit::shortcuts::fillkept(x, y, stops)) return;
    Flood flood(stops, quick);
    if (!flood.paintable(x, y)) return;
    flood.paintrun(x, y, {-1, 0, -1});
    flood.run();
    machine.changed = true;
    if (quick) kit::shortcuts::keepfill(x, y, stops.border(), flood.painted());
}
