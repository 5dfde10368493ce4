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
//                                   again is one; and a fill within a box paints a region
//                                   kept from a box of the same size moved, once the
//                                   screen shows it would: a pulled-out slice's faces,
//                                   frame after frame
//   bounded fills (bounded_fill.cpp) a fill that must stay in a box searched only as far
//                                   as the box and a pixel around it, and taken back when
//                                   it reaches beyond: no pass over the pixels first to
//                                   see where it would go; a region of one run a row is
//                                   walked row by row first and painted once known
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

// The proof of a kept column from its runs (kept_regions.cpp) and the column walk's quick
// step (bounded_fill.cpp) buy a pull-out's first frames some microseconds for a few
// kilobytes of code. The page's build, whose download is kept small, leaves them out: the
// proof from the marks and the scans paint the same pixels, a little more slowly.
#if defined(__EMSCRIPTEN__)
inline constexpr bool smallcode = true;
#else
inline constexpr bool smallcode = false;
#endif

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
// keptruns of them in fillrecord(); box is the box a fill within a box stayed in, or
// nullptr; bounds the runs' bounding box where the fill knows it, or nullptr.
void keepfill(int x, int y, std::uint8_t border, int count, const View* box = nullptr,
              const View* bounds = nullptr);

// For a fill at (x, y) in the viewport that must stay in box: when the region kept at this
// seed, border and viewport holds on the screen as it is, paints it if it lies in the box
// (nothing otherwise) and returns true; when a region kept from a fill within a box of the
// same size, its seed at the same place in it, holds moved here, paints it moved and
// returns true; false, having done nothing, otherwise.
bool fillkeptwithin(int x, int y, const detail::Stops& stops, View box);

}  // namespace kit::shortcuts
