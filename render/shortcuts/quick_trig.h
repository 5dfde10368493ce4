// The arcs' chord ends with a quicker sine and cosine than the library's, giving exactly
// the pixels the library's would.
//
// A chord end is (trunc(xc + R cos t), trunc(yc - R sin t)): only which two integers each
// sum lies between matters. The quick sine and cosine lie within 1e-13 of the library's
// (quick_trig.cpp says why), so a sum formed with them lies within a small distance d of
// the sum formed with the library's. When the quick sum lies farther than d from every
// integer, both sums lie strictly between the same two integers and truncate alike;
// otherwise the point is worked out again the library's way.
#pragma once

#include "render/geometry.h"

namespace pie {

// For i < count: froms[i] = toppointat(t[i], e) and tos[i] = toppointat(t[i] +
// chordangle, e), the ends of the chords an arc starts at the angles t, for every input.
// The quick way, or the library's while kit::plain() is set.
void chordends(const double* t, int count, Ellipse e, Point* froms, Point* tos);

// The quick sine and cosine of t: within 1e-13 of the library's for |t| <= 64, where they
// answer true; false for any other t (and NaN), where only the library's will do.
bool quicksincos(double t, double* s, double* c);

}  // namespace pie
