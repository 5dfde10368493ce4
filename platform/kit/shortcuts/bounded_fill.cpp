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

// A row of the walk, as the quick step below finds it: run, the run under the last one, in
// (xl, xr), and whether (b) and (c) hold for it; end, every pixel under the last run stops
// the fill; asknext, the step cannot tell from the pixels it reads, and the scans must.
enum class Step { run, end, asknext };

// Whether none of the n pixels from p stops the fill (n >= 1); the sixteen bytes from p
// lie in p's row when n < 16.
bool nonestops(const kit::shortcuts::WideStops& wide, const std::uint8_t* p, int n) {
    if (n < 16) return (wide.sixteen(p) & ((1u << n) - 1)) == 0;
    unsigned stops = wide.sixteen(p + n - 16);
    for (int i = 0; i < n - 16; i += 16) stops |= wide.sixteen(p + i);
    return stops == 0;
}

// The walk's step to the next row, from two reads of sixteen pixels there, one at each end
// of the last run (bit i of a is the pixel 8 + i left of its left end, of b the pixel
// 7 - i left of its right end), and the pixels between, which must all be paintable: the
// run under the last one when its ends lie within eight pixels of the last run's. It
// finds what the scans of the walk find (the first paintable pixel under the last run,
// the run through it, the scans of (b) and (c)) wherever it answers run or end.
Step quickstep(const kit::shortcuts::WideStops& wide, const std::uint8_t* row,
               const std::uint8_t* lastrow, const Run& last, const kit::View& v, int* runxl,
               int* runxr, bool* whole) {
    const int l = last.xl, r = last.xr;
    if (l < 8 || r + 8 >= kit::screenwidth) return Step::asknext;  // reads beyond the row
    const unsigned a = wide.sixteen(row + l - 8);
    int xl = 0, x0 = 0;
    if ((a & 0x100u) == 0) {
        // The last stop left of l, from the viewport's left edge on, or that edge.
        x0 = l;
        unsigned before = a & 0xFFu;
        if (l - 8 < v.x1) before &= ~((1u << (v.x1 - (l - 8))) - 1);  // 1..8 of them out
        if (before != 0) {
            xl = l - 8 + (31 - __builtin_clz(before)) + 1;
        } else if (v.x1 >= l - 8) {
            xl = v.x1;
        } else {
            return Step::asknext;
        }
    } else {
        // The first paintable pixel after l under the last run.
        const int upto = std::min(r, l + 7) - (l - 8);  // 8..15
        const unsigned paintable = ~a & ((2u << upto) - 1) & 0xFE00u;
        if (paintable == 0) return r <= l + 7 ? Step::end : Step::asknext;
        xl = x0 = l - 8 + __builtin_ctz(paintable);
    }
    // The first stop right of x0, up to the viewport's right edge: the pixels up to r - 8
    // paintable, and the stop among r - 7 .. r + 8, or the edge there.
    const int from = x0 + 1;
    if (from <= r - 8 && !nonestops(wide, row + from, r - 8 - from + 1)) return Step::asknext;
    const unsigned b = wide.sixteen(row + r - 7);
    unsigned after = b & (0xFFFFu << (std::max(from, r - 7) - (r - 7)));  // from from on
    if (r + 8 > v.x2) after &= (2u << (v.x2 - (r - 7))) - 1;              // up to the edge
    int xr = 0;
    if (after != 0) {
        xr = r - 7 + __builtin_ctz(after) - 1;
    } else if (v.x2 <= r + 8) {
        xr = v.x2;
    } else {
        return Step::asknext;
    }
    // (b) and (c), from the same reads and those at the last run's ends in its row. The run
    // ends at r - 8 or later, so xr + 2 .. r lie in b; its left end at l - 7 or later, and
    // its right end r + 8 or earlier.
    bool ok = true;
    if (xr + 2 <= r) {
        const unsigned need = 0xFFu & (0xFFFFu << (xr + 2 - (r - 7)));
        ok = (b & need) == need;
    }
    if (xl < l) {
        const unsigned need = 0xFFu & (0xFFFFu << (xl - (l - 8)));
        ok = ok && (wide.sixteen(lastrow + l - 8) & need) == need;
    }
    if (xr > r) {
        const unsigned need = ((2u << (xr - (r - 7))) - 1) & 0xFF00u;
        ok = ok && (wide.sixteen(lastrow + r - 7) & need) == need;
    }
    *runxl = xl, *runxr = xr, *whole = ok;
    return Step::run;
}

// The walk over a column (above), in the viewport as it stands (V cut to B'), from the seed
// (x, y), which lies in it, in the box and is paintable. made: the region is the column,
// painted, its runs, the seed's first, written down for keeping (shortcuts::fillrecord,
// *count of them, their bounding box in *bounds); beyond: a run reaches beyond the box,
// nothing painted; notone: not a column, or one of more runs than a kept region holds,
// nothing painted.
Column column(int x, int y, const Stops& stops, const kit::View& box, int* count,
              kit::View* bounds) {
    const kit::View& v = machine.view;
    const Scan scan(stops, true);
    const kit::shortcuts::WideStops wide(stops);
    auto outside = [&box](int xl, int xr) { return xl < box.x1 || xr > box.x2; };
    const std::uint8_t* seedrow = machine.screen + offset(0, y);
    const Run seed{static_cast<std::int16_t>(y),
                   static_cast<std::int16_t>(scan.laststop(seedrow, x - 1, v.x1) + 1),
                   static_cast<std::int16_t>(scan.first(seedrow, x + 1, v.x2, true) - 1)};
    if (outside(seed.xl, seed.xr)) return Column::beyond;
    Run* columnruns = kit::shortcuts::fillrecord();
    int n = 0;
    columnruns[n++] = seed;
    int rows[2] = {y, y};  // the last rows walked down and up
    for (const int step : {1, -1}) {
        Run last = seed;
        const std::ptrdiff_t pitch = step * kit::screenwidth;
        const std::uint8_t* lastrow = seedrow;
        for (int ny = y + step; ny >= v.y1 && ny <= v.y2; ny += step, lastrow += pitch) {
            const std::uint8_t* row = lastrow + pitch;
            int xl = 0, xr = 0;
            bool whole = true;
            const Step quick = kit::shortcuts::smallcode
                                   ? Step::asknext
                                   : quickstep(wide, row, lastrow, last, v, &xl, &xr, &whole);
            if (quick == Step::end) break;
            if (quick == Step::asknext) {
                // The first paintable pixel under the last run, and the run through it: it
                // starts there unless that is the first pixel under the last run.
                xl = last.xl;
                if (stops.at(row + xl)) {
                    xl = scan.first(row, xl + 1, last.xr, false);
                    if (xl > last.xr) break;  // every pixel under the last run stops the fill
                } else {
                    xl = scan.laststop(row, xl - 1, v.x1) + 1;
                }
                xr = scan.first(row, std::max<int>(xl, last.xl) + 1, v.x2, true) - 1;
                // (b): nothing paintable right of the run under the last one.
                // (c): the run's parts beyond the last run's ends meet only pixels that stop
                // the fill in the last run's row.
                whole =
                    !(xr + 2 <= last.xr && scan.first(row, xr + 2, last.xr, false) <= last.xr) &&
                    !(xl < last.xl && scan.first(lastrow, xl, last.xl - 1, false) < last.xl) &&
                    !(xr > last.xr && scan.first(lastrow, last.xr + 1, xr, false) <= xr);
            }
            if (ny < box.y1 || ny > box.y2 || outside(xl, xr)) return Column::beyond;
            if (!whole || n == kit::shortcuts::keptruns) return Column::notone;
            last = {static_cast<std::int16_t>(ny), static_cast<std::int16_t>(xl),
                    static_cast<std::int16_t>(xr)};
            columnruns[n++] = last;
        }
        rows[step < 0] = last.y;
    }
    kit::View around{seed.xl, rows[1], seed.xr, rows[0]};
    for (int i = 0; i < n; ++i) {
        const Run& r = columnruns[i];
        paintpixels(machine.screen + offset(r.xl, r.y), static_cast<std::size_t>(r.xr - r.xl + 1),
                    stops.fill());
        around.x1 = std::min<int>(around.x1, r.xl), around.x2 = std::max<int>(around.x2, r.xr);
    }
    *count = n;
    *bounds = around;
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
    View bounds{};
    const Column walked = column(x, y, stops, box, &count, &bounds);
    if (walked != Column::notone) {
        machine.view = view;
        if (walked == Column::beyond) return true;
        machine.changed = true;
        shortcuts::keepfill(x, y, stops.border(), count, &box, &bounds);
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
