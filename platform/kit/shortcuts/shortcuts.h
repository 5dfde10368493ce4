// The kit's shortcuts behind one door, the one the plain fill (fill.cpp) asks: quicker
// ways to exactly the pixels the plain fill paints. kit::plain() (the one switch,
// kit_state.h's setplain) sends every fill down its plain path; everything they keep lives
// in one state, kept_regions.cpp's, which kit::reset starts afresh.
//
//   wide scans (wide_scan.h)        the fill's row scans sixteen or thirty-two pixels at a
//                                   time instead of one
//   the run found from (fill.cpp)   a row's search leaves out the part under the run it
//                                   was found from, which the fill painted first
//   kept regions (kept_regions.cpp) a fill at a seed whose region an earlier fill painted
//                                   paints it again from its runs, once the screen shows
//                                   it would paint exactly them: every fill of a pie drawn
//                                   again is one
//   spans (spans.cpp)               many one-row runs painted in one call, for the
//                                   renderer's kept arcs (kit.h's paintspans)
//
// What they save, and the renderer's, is told at the top of render/shortcuts/shortcuts.h.
#pragma once

#include <cstdint>

#include "platform/kit/internal.h"

namespace kit::shortcuts {

inline bool on() {
    return !kit::plain();
}

// How many of a fill's runs a kept region holds; a fill that paints more is not kept.
inline constexpr int keptruns = 256;

// Forgets every kept region (kit::reset).
void reset();

// fillarea(x, y, stops.border(), stops.fill()) from a kept region: when the region kept
// at this seed, border and viewport holds on the screen as it is, paints it and returns
// true; false, having done nothing, otherwise.
bool fillkept(int x, int y, const detail::Stops& stops);

// Where a fill writes down the first keptruns runs it paints, in order, for keepfill.
detail::Run* fillrecord();

// Keeps what the fill at (x, y) with this border just painted: count runs, the first
// keptruns of them in fillrecord().
void keepfill(int x, int y, std::uint8_t border, int count);

}  // namespace kit::shortcuts
