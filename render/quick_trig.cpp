#include "render/quick_trig.h"

#include <cmath>

#include "platform/kit/kit_state.h"

namespace {

bool quick = true;

// Rounds to the nearest integer (ties to even) for |v| < 2^51: adding 1.5 x 2^52 leaves
// no bits below the units, and taking it away again is exact.
double nearestinteger(double v) {
    constexpr double shift = 6755399441055744.0;  // 1.5 x 2^52
    return (v + shift) - shift;
}

// The angle is cut into k steps of pi / 32 and a rest r with |r| <= pi / 64 (plus a
// rounding). pi / 32 comes in two parts: the first has 33 significant bits, so k times it
// is exact for the |k| <= 652 that |t| <= 64 gives, and t minus that is exact as well
// (the two lie within a factor of 2 of each other for k != 0). The second part is the
// double nearest the rest of pi / 32; what it leaves out moves r by less than 1e-28.
constexpr double step1 = 0.09817477042088285;          // 0x1.921fb544p-4
constexpr double step2 = 3.7981878165663700e-12;       // pi / 32 - step1
constexpr double stepsperradian = 10.185916357881302;  // 32 / pi

// sin and cos of k pi / 32 for k = 0..63, from the library: each within 1e-15 of the true
// value (the library's error and that of rounding k pi / 32 to a double).
struct Table {
    double s[64], c[64];
    Table() {
        for (int k = 0; k < 64; ++k) {
            s[k] = std::sin(k * (3.141592653589793 / 32));
            c[k] = std::cos(k * (3.141592653589793 / 32));
        }
    }
};
const Table table;

// cos and sin of the chord angle, the step from a chord's start to its end.
const double chordcos = std::cos(pie::chordangle), chordsin = std::sin(pie::chordangle);

// The quick value v of a coordinate truncated, in *out, if it truncates as the library's
// would: v lies farther than d (margin(), below) from every integer, so that the library's
// value lies strictly between the same two integers. Its distance beyond the integer it
// truncates to, |v - trunc v|, is then above d and below 1 - d. NaN and values an int
// cannot hold never pass.
inline bool safe(double v, double d, int* out) {
    if (!(std::fabs(v) < 1e9)) return false;
    *out = static_cast<int>(v);
    const double beyond = std::fabs(v - *out);
    return beyond > d && beyond < 1 - d;
}

// The difference between a quick and a library coordinate base + R x (sine or cosine) is
// at most |R| x 1e-13 from the sine or cosine plus four roundings of values below |base|
// + |R| + 1, each below 1.2e-16 of that; 1e-12 of it covers both with a wide margin.
double margin(int base, int R) {
    return (std::fabs(double(base)) + std::fabs(double(R)) + 1) * 1e-12;
}

// The quick sine and cosine without the range test; see quicksincos.
inline void sincosquick(double t, double* s, double* c) {
    const double k = nearestinteger(t * stepsperradian);
    const double r = (t - k * step1) - k * step2;
    const double z = r * r;
    const double sr = r + r * z * (-1.0 / 6 + z * (1.0 / 120 + z * (-1.0 / 5040)));
    const double cr = 1 + z * (-0.5 + z * (1.0 / 24 + z * (-1.0 / 720 + z * (1.0 / 40320))));
    const int i = static_cast<int>(k) & 63;  // sin and cos repeat every 64 steps
    *s = table.s[i] * cr + table.c[i] * sr;
    *c = table.c[i] * cr - table.s[i] * sr;
}

}  // namespace

namespace pie {

// With t = k pi / 32 + r: sin t = sin(k pi / 32) cos r + cos(k pi / 32) sin r, and the
// like for cos t. sin r and cos r by their Taylor series to r^7 and r^8: the first terms
// left out are below |r|^9 / 9! < 5e-18 and |r|^10 / 10! < 3e-20. The table's errors,
// the series' and the roundings of these few operations (each below 1.2e-16 of values
// below 2) stay below 2e-15; the library's own error is below 2.3e-16.
bool quicksincos(double t, double* s, double* c) {
    if (!(std::fabs(t) <= 64)) return false;
    sincosquick(t, s, c);
    return true;
}

// A chord's end comes from its start by turning through the chord angle: sin(t + a) =
// sin t cos a + cos t sin a, and the like. That adds under 1e-15 to the start's error,
// and t + a as a double lies within half a unit in the last place (< 7.2e-15 for |t| <=
// 64) of t + a, which moves the sine and cosine by no more: within 1e-13 in all.
void chordends(const double* t, int count, int xc, int yc, int rx, int ry, Point* froms,
               Point* tos) {
    const bool fast = quicktrig();
    const double dx = margin(xc, rx), dy = margin(yc, ry);
    for (int i = 0; i < count; ++i) {
        const double te = t[i] + chordangle;
        bool ok = fast && std::fabs(t[i]) <= 64;
        double s = 0, c = 0;
        if (ok) sincosquick(t[i], &s, &c);
        const double se = s * chordcos + c * chordsin, ce = c * chordcos - s * chordsin;
        const double x1 = xc + rx * c, y1 = yc - ry * s, x2 = xc + rx * ce, y2 = yc - ry * se;
        // Near an integer the point is worked out exactly the library's way.
        int ax = 0, ay = 0, bx = 0, by = 0;
        // All four are worked out whatever the others give, so the loop need not branch.
        const bool safex1 = safe(x1, dx, &ax), safey1 = safe(y1, dy, &ay);
        const bool safex2 = safe(x2, dx, &bx), safey2 = safe(y2, dy, &by);
        ok = ok && safex1 && safey1 && safex2 && safey2;
        if (ok) {
            froms[i] = {ax, ay};
            tos[i] = {bx, by};
        } else {
            froms[i] = toppointat(t[i], xc, yc, rx, ry);
            tos[i] = toppointat(te, xc, yc, rx, ry);
        }
    }
}

void setquicktrig(bool on) {
    quick = on;
}

bool quicktrig() {
    return quick && !kit::plain();
}

}  // namespace pie
