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
//
// A column first: most regions filled within a box (a slice's faces) hold one run on each
// of their rows, and each run overlaps the one above it. The walk finds such a region
// without painting and without a stack, a row at a time down from the seed's run and then
// up from it, in V cut to B' as the search is; it paints only once the whole region is
// known, so that it writes nothing down to take back. Say C is the set of runs it found:
// the seed's, then on each row next to the last run found the run through the first
// paintable pixel under that run. The walk goes on only while
//   (a) each run is whole: the pixel beyond either end stops the fill or lies beyond the
//       viewport (the scans end each run there);
//   (b) under a run, in the next row, the pixels outside that row's run stop the fill: the
//       scan for the first paintable pixel passed those left of the run, and those right of
//       it up to the end of the run above are scanned and must all stop;
//   (c) over a run, in the row it was found from, the pixels of its own columns outside
//       that row's run stop the fill (its parts reaching beyond either end are scanned);
// and it ends a direction at a row where every pixel under the last run stops the fill, or
// at the viewport's edge. Then C is connected (each run overlaps the one it was found
// from) and holds the seed, its pixels are paintable, and by (a), (b), (c) and the rows it
// ended at every pixel of the viewport next to C and not in it stops the fill: no path
// from the seed leaves C, so C is R'. A run of C beyond B is a pixel of R' beyond B, so
// the fill is not made, as above; and a region that breaks (b) or (c) is not a column and
// is searched after all, nothing painted by the walk.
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

enum class Column { made, beyond, notone };

// The walk over a column (above), in the viewport as it stands (V cut to B'), from the seed
// (x, y), which lies in it, in the box and is paintable. made: the region is the column,
// painted, its runs, the seed's first, written down for keeping (shortcuts::fillrecord,
// *count of them); beyond: a run reaches beyond the box, nothing painted; notone: not a
// column, or one of more runs than a kept region holds, nothing painted.
Column column(int x, int y, const Stops& stops, const kit::View& box, int* count) {
    const kit::View& v = machine.view;
    const Scan scan(stops, true);
    auto rowat = [](int ry) { return machine.screen + offset(0, ry); };
    auto outside = [&box](int xl, int xr) { return xl < box.x1 || xr > box.x2; };
    const std::uint8_t* seedrow = rowat(y);
    const Run seed{static_cast<std::int16_t>(y),
                   static_cast<std::int16_t>(scan.laststop(seedrow, x - 1, v.x1) + 1),
                   static_cast<std::int16_t>(scan.first(seedrow, x + 1, v.x2, true) - 1)};
    if (outside(seed.xl, seed.xr)) return Column::beyond;
    Run* columnruns = kit::shortcuts::fillrecord();
    int n = 0;
    columnruns[n++] = seed;
    for (const int step : {1, -1}) {
        Run last = seed;
        for (int ny = y + step; ny >= v.y1 && ny <= v.y2; ny += step) {
            const std::uint8_t* row = rowat(ny);
            const int x0 = scan.first(row, last.xl, last.xr, false);
            if (x0 > last.xr) break;  // every pixel under the last run stops the fill
            // The scan passed pixels that stop the fill: the run starts at x0 unless x0 is
            // the first pixel under the last run.
            const int xl = x0 == last.xl ? scan.laststop(row, x0 - 1, v.x1) + 1 : x0;
            const int xr = scan.first(row, x0 + 1, v.x2, true) - 1;
            if (ny < box.y1 || ny > box.y2 || outside(xl, xr)) return Column::beyond;
            // (b): nothing paintable right of the run under the last one.
            if (xr + 2 <= last.xr && scan.first(row, xr + 2, last.xr, false) <= last.xr)
                return Column::notone;
            // (c): the run's parts beyond the last run's ends meet only pixels that stop the
            // fill in the last run's row.
            const std::uint8_t* lastrow = rowat(last.y);
            if (xl < last.xl && scan.first(lastrow, xl, last.xl - 1, false) < last.xl)
                return Column::notone;
            if (xr > last.xr && scan.first(lastrow, last.xr + 1, xr, false) <= xr)
                return Column::notone;
            if (n == kit::shortcuts::keptruns) return Column::notone;
            last = {static_cast<std::int16_t>(ny), static_cast<std::int16_t>(xl),
                    static_cast<std::int16_t>(xr)};
            columnruns[n++] = last;
        }
    }
    for (int i = 0; i < n; ++i) {
        const Run& r = columnruns[i];
        paintpixels(machine.screen + offset(r.xl, r.y), static_cast<std::size_t>(r.xr - r.xl + 1),
                    stops.fill());
    }
    *count = n;
    return Column::made;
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
    int count = 0;
    const Column walked = column(x, y, stops, box, &count);
    if (walked != Column::notone) {
        machine.view = view;
        if (walked == Column::beyond) return true;
        machine.changed = true;
        shortcuts::keepfill(x, y, stops.border(), count, &box);
        return true;
    }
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
