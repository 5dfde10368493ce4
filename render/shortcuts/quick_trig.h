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

#include <cstdint>

#include "render/geometry.h"

namespace pie {

// For i < count: froms[i] = toppointat(t[i], e) and tos[i] = toppointat(t[i] +
// chordangle, e), the ends of the chords an arc starts at the angles t, for every input.
// The quick way, or the library's while kit::plain() is set.
//
// And, when movable is given, movable[i] = 1 when chord i moves with the centre: its ends
// for the same radii around any other centre (x, y) are (x - e.xc, y - e.yc) away from
// these, wherever both lie on the screen; 0 when that is not sure. Each of the chord's
// four coordinates is trunc(c + w), c the centre's coordinate and w = R cos t or -(R sin t)
// as the library rounds it. With n = floor(w) and w - n <= 1 - 2^-42, c + w lies in
// [c + n, c + n + 1 - 2^-42]; for a pixel c + n on the screen that is below 1024, where
// the library's rounding of the sum moves it by at most 2^-44, so the sum as rounded
// stays in [c + n, c + n + 1) and truncates to c + n, whatever c is.
void chordends(const double* t, int count, Ellipse e, Point* froms, Point* tos,
               std::uint8_t* movable = nullptr);

// The quick sine and cosine of t: within 1e-13 of the library's for |t| <= 64, where they
// answer true; false for any other t (and NaN), where only the library's will do.
bool quicksincos(double t, double* s, double* c);

}  // namespace pie
