#include "render/quick_trig.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The quick value v of a coordinate truncated, and in *ok whether it truncates as the
// library's would: v lies farther than d (margin(), below) from every integer, so that
// the library's value lies strictly between the same two integers. Its distance beyond
// the integer it truncates to, |v - trunc v|, is then above d and below 1 - d. NaN and
// values an int cannot hold never pass (they are truncated as 0). Every test is made
// whatever the others give and combined without short-circuits, so the loop that calls
// it runs without branches.
inline int truncated(double v, double d, bool* ok) {
    const bool held = std::fabs(v) < 1e9;
    const int whole = static_cast<int>(held ? v : 0.0);
    const double beyond = std::fabs(v - whole);
    *ok = *ok & held & (beyond > d) & (beyond < 1 - d);
    return whole;
}

// The difference between a quick and a library coordinate base + R x (sine or cosine) is
// at most |R| x 1e-13 from the sine or cosine plus four roundings of values below |base|
// + |R| + 1, each below 1.2e-16 of that; 1e-12 of it covers both with a wide margin.
double margin(int base, int R) {
    return (std::fabs(double(base)) + std::fabs(double(R)) + 1) * 1e-12;
}

// The angle's step k mod 64, for the table, and the rest's sine and cosine by their series.
struct Reduced {
    int step;
    double sr, cr;
};

inline Reduced reduced(double t) {
    const double k = nearestinteger(t * stepsperradian);
    const double r = (t - k * step1) - k * step2;
    const double z = r * r;
    const double sr = r + r * z * (-1.0 / 6 + z * (1.0 / 120 + z * (-1.0 / 5040)));
    const double cr = 1 + z * (-0.5 + z * (1.0 / 24 + z * (-1.0 / 720 + z * (1.0 / 40320))));
    return {static_cast<int>(k) & 63, sr, cr};  // sin and cos repeat every 64 steps
}

// The quick sine and cosine without the range test; see quicksincos.
inline void sincosquick(double t, double* s, double* c) {
    const Reduced q = reduced(t);
    *s = table.s[q.step] * q.cr + table.c[q.step] * q.sr;
    *c = table.c[q.step] * q.cr - table.s[q.step] * q.sr;
}

// The ellipse of a run of chords, and the margins of its coordinates.
struct Ellipse {
    double xc, yc, rx, ry, dx, dy;
};

// The chord from t the quick way, and whether both its ends are sure to be the library's.
inline bool quickchord(double t, const Ellipse& e, pie::Point* from, pie::Point* to) {
    bool ok = std::fabs(t) <= 64;
    double s, c;
    sincosquick(ok ? t : 0.0, &s, &c);
    const double se = s * chordcos + c * chordsin, ce = c * chordcos - s * chordsin;
    *from = {truncated(e.xc + e.rx * c, e.dx, &ok), truncated(e.yc - e.ry * s, e.dy, &ok)};
    *to = {truncated(e.xc + e.rx * ce, e.dx, &ok), truncated(e.yc - e.ry * se, e.dy, &ok)};
    return ok;
}

#if defined(__SSE2__)
// quickchord for the chords from t[0] and t[1], one in each half of every register; bit
// 0 of the answer is set when the first must be worked out again, bit 1 for the second.
inline __m128d twice(double v) {
    return _mm_set1_pd(v);
}

// truncated() for both halves: the whole parts, and in *ok (all ones per half) the test.
inline __m128i truncatedpair(__m128d v, double d, __m128d* ok) {
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    const __m128d held = _mm_cmplt_pd(_mm_and_pd(v, magnitude), twice(1e9));
    const __m128i whole = _mm_cvttpd_epi32(_mm_and_pd(v, held));
    const __m128d beyond = _mm_and_pd(_mm_sub_pd(v, _mm_cvtepi32_pd(whole)), magnitude);
    *ok = _mm_and_pd(*ok, _mm_and_pd(held, _mm_and_pd(_mm_cmpgt_pd(beyond, twice(d)),
                                                      _mm_cmplt_pd(beyond, twice(1 - d)))));
    return whole;
}

inline int quickpair(const double* t, const Ellipse& e, pie::Point* froms, pie::Point* tos) {
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    const __m128d shift = twice(6755399441055744.0);  // nearestinteger's
    __m128d a = _mm_loadu_pd(t);
    __m128d ok = _mm_cmple_pd(_mm_and_pd(a, magnitude), twice(64));
    a = _mm_and_pd(a, ok);  // 0 in place of an angle out of range
    // reduced(), both halves.
    const __m128d k = _mm_sub_pd(_mm_add_pd(_mm_mul_pd(a, twice(stepsperradian)), shift), shift);
    const __m128d r =
        _mm_sub_pd(_mm_sub_pd(a, _mm_mul_pd(k, twice(step1))), _mm_mul_pd(k, twice(step2)));
    const __m128d z = _mm_mul_pd(r, r);
    __m128d ps = _mm_add_pd(twice(1.0 / 120), _mm_mul_pd(z, twice(-1.0 / 5040)));
    ps = _mm_add_pd(twice(-1.0 / 6), _mm_mul_pd(z, ps));
    const __m128d sr = _mm_add_pd(r, _mm_mul_pd(_mm_mul_pd(r, z), ps));
    __m128d pc = _mm_add_pd(twice(-1.0 / 720), _mm_mul_pd(z, twice(1.0 / 40320)));
    pc = _mm_add_pd(twice(1.0 / 24), _mm_mul_pd(z, pc));
    pc = _mm_add_pd(twice(-0.5), _mm_mul_pd(z, pc));
    const __m128d cr = _mm_add_pd(twice(1), _mm_mul_pd(z, pc));
    const __m128i steps = _mm_and_si128(_mm_cvttpd_epi32(k), _mm_set1_epi32(63));
    const int i0 = _mm_cvtsi128_si32(steps), i1 = _mm_cvtsi128_si32(_mm_srli_si128(steps, 4));
    // sincosquick()'s turn of the table's values.
    const __m128d ts = _mm_set_pd(table.s[i1], table.s[i0]);
    const __m128d tc = _mm_set_pd(table.c[i1], table.c[i0]);
    const __m128d s = _mm_add_pd(_mm_mul_pd(ts, cr), _mm_mul_pd(tc, sr));
    const __m128d c = _mm_sub_pd(_mm_mul_pd(tc, cr), _mm_mul_pd(ts, sr));
    const __m128d se = _mm_add_pd(_mm_mul_pd(s, twice(chordcos)), _mm_mul_pd(c, twice(chordsin)));
    const __m128d ce = _mm_sub_pd(_mm_mul_pd(c, twice(chordcos)), _mm_mul_pd(s, twice(chordsin)));
    const __m128i x1 =
        truncatedpair(_mm_add_pd(twice(e.xc), _mm_mul_pd(twice(e.rx), c)), e.dx, &ok);
    const __m128i y1 =
        truncatedpair(_mm_sub_pd(twice(e.yc), _mm_mul_pd(twice(e.ry), s)), e.dy, &ok);
    const __m128i x2 =
        truncatedpair(_mm_add_pd(twice(e.xc), _mm_mul_pd(twice(e.rx), ce)), e.dx, &ok);
    const __m128i y2 =
        truncatedpair(_mm_sub_pd(twice(e.yc), _mm_mul_pd(twice(e.ry), se)), e.dy, &ok);
    // Points are x, y pairs of ints, one after the other.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(froms), _mm_unpacklo_epi32(x1, y1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(tos), _mm_unpacklo_epi32(x2, y2));
    return _mm_movemask_pd(ok) ^ 3;
}
#endif

// The chord from t as the library's sine and cosine give it.
void libraryends(double t, int xc, int yc, int rx, int ry, pie::Point* from, pie::Point* to) {
    *from = pie::toppointat(t, xc, yc, rx, ry);
    *to = pie::toppointat(t + pie::chordangle, xc, yc, rx, ry);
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
//
// The ends are worked out without a branch, two chords at a time where the processor has
// SSE2, noting each chord whose ends land too near an integer; then those few are worked
// out again the library's way. Both ways form every value by the same operations in the
// same order as sincosquick and the line below, so the bound holds for either.
void chordends(const double* t, int count, int xc, int yc, int rx, int ry, Point* froms,
               Point* tos) {
    if (!quicktrig()) {
        for (int i = 0; i < count; ++i) libraryends(t[i], xc, yc, rx, ry, &froms[i], &tos[i]);
        return;
    }
    const Ellipse e{double(xc), double(yc), double(rx), double(ry), margin(xc, rx), margin(yc, ry)};
    constexpr int block = 256;
    int redo[block];
    for (int first = 0; first < count; first += block) {
        const int last = std::min(count, first + block);
        int redos = 0;
        int i = first;
#if defined(__SSE2__)
        for (; i + 1 < last; i += 2) {
            const int unsafe = quickpair(t + i, e, froms + i, tos + i);
            redo[redos] = i;
            redos += unsafe & 1;
            redo[redos] = i + 1;
            redos += unsafe >> 1;
        }
#endif
        for (; i < last; ++i) {
            redo[redos] = i;
            redos += !quickchord(t[i], e, &froms[i], &tos[i]);
        }
        for (int j = 0; j < redos; ++j) {
            const int k = redo[j];
            libraryends(t[k], xc, yc, rx, ry, &froms[k], &tos[k]);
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
