#include "render/arc.h"

#include "platform/kit/kit.h"
#include "render/geometry.h"
#include "render/shortcuts/shortcuts.h"

namespace pie {

bool arcdraws(double from, double to) {
    return from * pi <= to * pi - chordangle;
}

}  // namespace pie

void myduga(double from, double to, Ellipse e, int color) {
    if (pie::shortcuts::arc(from, to, e, color)) return;
    // Chord by chord: t accumulates the steps, and the bound is formed from the end before
    // every chord.
    double t = from * pie::pi;
    while (t <= to * pie::pi - pie::chordangle) {
        pie::line(color, pie::toppointat(t, e), pie::toppointat(t + pie::chordangle, e));
        t = t + pie::arcstep;
    }
}
