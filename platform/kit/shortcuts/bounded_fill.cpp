// Bounded fills: fillwithin, a fill that must stay in a box, made in one search that goes
// no farther than the box and the pixels around it, and taken back when it reaches beyond
// the box. The plain way first searches where the fill would go, pixel by pixel, and
// fills only then (the renderer's containedfill); this one makes the same fill or none.
//
// The fill paints R, the 4-connected region of paintable pixels around the seed in the
// viewport V. Take B the box, B' the box grown by a pixel on every side, and R' the region
// around the seed in V cut to B' (the viewport this search is made in).
//   If R lies in B, then R' = R: R lies in V and B', is connected and holds the seed, so
//   R lies in R'; and R' lies in R, since V cut to B' lies in V.
//   If R reaches beyond B, a path inside R from the seed to a pixel beyond B meets a first
//   pixel beyond B, next to the one before it, which lies in B: that pixel lies in B' and
//   in V, and so does the path up to it, so R' holds a pixel beyond B.
// So the search in V cut to B' finds a pixel beyond B exactly when the plain way makes no
// fill, and otherwise paints exactly R. What it painted before it found one is put back
// byte for byte from what it wrote down, and the change flag is left as it was: the
// screen is as before, as the plain way leaves it. A region found so lies in V, holds the
// seed and is connected, which is all that a kept region needs (kept_regions.cpp) to be
// kept with the viewport V.
#include <algorithm>
#include <cstdint>

#include "platform/kit/flood.h"
#include "platform/kit/internal.h"
#include "platform/kit/shortcuts/shortcuts.h"

using namespace kit::detail;

namespace {

// What a bounded fill writes down to take itself back: scratch, never kept from one fill
// to the next.
Run undoruns[maxruns];
std::uint8_t undounder[screenbytes];

bool within(int x, int y, const kit::View& box) {
    return x >= box.x1 && x <= box.x2 && y >= box.y1 && y <= box.y2;
}

}  // namespace

namespace kit {

bool fillwithin(int x, int y, int border, int fill, View box) {
    if (plain()) return false;
    const Stops stops(static_cast<std::uint8_t>(border), static_cast<std::uint8_t>(fill));
    // A seed outside the viewport, or one that stops the fill, paints nothing; a paintable
    // seed outside the box is itself a pixel beyond it.
    if (!inview(x, y) || stops.at(machine.screen + offset(x, y)) || !within(x, y, box)) return true;
    if (shortcuts::fillkeptwithin(x, y, stops, box)) return true;
    const View view = machine.view;
    machine.view = {std::max(view.x1, box.x1 - 1), std::max(view.y1, box.y1 - 1),
                    std::min(view.x2, box.x2 + 1), std::min(view.y2, box.y2 + 1)};
    Undo undo{undoruns, undounder, 0, 0};
    Flood flood(stops, true, &undo, box);
    flood.paintrun(x, y, {-1, 0, -1});
    flood.run();
    machine.view = view;
    if (flood.escaped()) {
        const std::uint8_t* under = undo.under;
        for (int i = 0; i < undo.count; ++i) {
            const Run& r = undo.runs[i];
            const int width = r.xr - r.xl + 1;
            std::copy(under, under + width, machine.screen + offset(r.xl, r.y));
            under += width;
        }
        return true;
    }
    machine.changed = true;
    shortcuts::keepfill(x, y, stops.border(), flood.painted(), &box);
    return true;
}

}  // namespace kit
