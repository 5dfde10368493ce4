// The renderer's shortcuts behind one door: quicker ways to exactly the pixels the plain
// drawing sets. The plain drawing asks here first (myduga in arc.cpp, sincosat in
// geometry.h, containedfill in contained_fill.cpp) and does the work itself when the
// answer is no.
//
// The one switch is the kit's: while kit::plain() is set (setplain, kit_state.h) every
// shortcut here and in the kit (platform/kit/shortcuts/) answers no, and the plain paths
// draw everything; tests/render/shortcuts holds both ways to the same screens, frame by frame.
// Everything the shortcuts keep lives in one state (state.h), which kit::reset starts
// afresh. Each shortcut's proof that it keeps the pixels stands beside its code.
//
//   kept arcs (kept_arcs.cpp)    an arc's pixels kept as spans, drawn again in one call;
//                                arcs that start alike share their chords' ends
//   chord patterns (the same)    a short chord's pixels marked from offsets traced once
//   quick chord ends             the chords' ends from a quicker sine and cosine, four at
//     (quick_trig.cpp)           a time, each checked to truncate as the library's would
//   kept sines (kept_trig.cpp)   the library's sine and cosine of the few angles asked for
//                                again and again (the slices' ends), handed out again
//   bounded fills (the kit's)    a fill that must stay in a box searched within the box
//     (bounded_fills.cpp)        and a pixel around it, taken back if it gets beyond: no
//                                pass over the pixels first; a region the kit kept is
//                                painted again, once the screen shows it would be
//
// What they save, in bench_piechart's terms (Release, one core): the whole pie drawn again
// (BM_WholePie) takes about 8 us with them and about 440 us on the plain paths; the first
// pie after a reset (BM_WholePieFirstTime), every arc worked out and every fill searched
// once, about 45 us; a half-turn arc (BM_HalfTurnArc) 0.11 us against 32 us; a pull-out's
// twelve frames and two pies (BM_WholePullout) about 65 us.
#pragma once

#include "render/chart.h"

namespace pie {
struct SinCos;
struct Box;
}  // namespace pie

namespace pie::shortcuts {

// myduga(from, to, e, color) from the arc's kept pixel set, or worked out once and kept;
// the line hook is told of every chord as drwline would tell it. True when the arc is
// drawn; false when the plain path is to draw it (kit::plain(), an arc of more chords than
// are kept, one kept inside a viewport that now cuts it).
bool arc(double from, double to, Ellipse e, int color);

// std::sin(t) and std::cos(t), bit for bit, kept for the angle t: true with them in *out;
// false under kit::plain().
bool keptsincos(double t, SinCos* out);

// containedfill(x, y, border, fill, box): true, the fill made if it stays in box and none
// otherwise; false under kit::plain(), when the plain path is to find out.
bool containedfill(int x, int y, int border, int fill, Box box);

}  // namespace pie::shortcuts
