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

// ---- Runs of chords ------------------------------------------------------------------
//
// An arc's chords start one arcstep apart (each start is the last plus arcstep, rounded),
// so the chords of a run of them are the run's first start turned through j arcsteps,
// and the ends the same turned through j arcsteps and the chord angle. The turns come
// from a table of the library's sines and cosines, once; what a start's roundings add to
// j arcsteps, eps, is turned through as well, to first order.

constexpr int runlength = 16;

struct Turns {
    double steps[runlength];              // j arcsteps
    double s[runlength], c[runlength];    // their sine and cosine
    double es[runlength], ec[runlength];  // those of j arcsteps plus the chord angle
    Turns() {
        for (int j = 0; j < runlength; ++j) {
            steps[j] = j * pie::arcstep;
            s[j] = std::sin(steps[j]);
            c[j] = std::cos(steps[j]);
            es[j] = std::sin(steps[j] + pie::chordangle);
            ec[j] = std::cos(steps[j] + pie::chordangle);
        }
    }
};
const Turns turns;

// A chord start may lie this far from the run's first start plus j arcsteps: far more
// than the roundings of 16 additions (each below 7.2e-15 for angles up to 64), and close
// enough that turning through eps to first order leaves out less than eps^2 / 2 = 5e-15.
constexpr double epsbound = 1e-7;

// The whole part of v, and in *ok whether v lies farther than d from every integer, for
// |v| < 1e9 (the caller makes sure of it).
#if defined(__SSE2__)
inline __m128d twice(double v) {
    return _mm_set1_pd(v);
}

inline __m128i wholepair(__m128d v, __m128d d, __m128d* ok) {
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    const __m128i whole = _mm_cvttpd_epi32(v);
    const __m128d beyond = _mm_and_pd(_mm_sub_pd(v, _mm_cvtepi32_pd(whole)), magnitude);
    const __m128d offcentre = _mm_and_pd(_mm_sub_pd(beyond, twice(0.5)), magnitude);
    *ok = _mm_and_pd(*ok, _mm_cmplt_pd(offcentre, _mm_sub_pd(twice(0.5), d)));
    return whole;
}

// The chords j and j + 1 of the run whose first start has sine sa and cosine ca; bit 0 of
// the answer is set when chord j must be worked out again, bit 1 for chord j + 1.
inline int runpair(const double* t, double first, double sa, double ca, int j, const Ellipse& e,
                   pie::Point* froms, pie::Point* tos) {
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    const __m128d eps =
        _mm_sub_pd(_mm_sub_pd(_mm_loadu_pd(t), twice(first)), _mm_loadu_pd(turns.steps + j));
    __m128d ok = _mm_cmple_pd(_mm_and_pd(eps, magnitude), twice(epsbound));
    const __m128d vsa = twice(sa), vca = twice(ca);
    // The start turned through j arcsteps plus eps.
    const __m128d ts = _mm_loadu_pd(turns.s + j), tc = _mm_loadu_pd(turns.c + j);
    const __m128d sd = _mm_add_pd(ts, _mm_mul_pd(eps, tc)),
                  cd = _mm_sub_pd(tc, _mm_mul_pd(eps, ts));
    const __m128d s = _mm_add_pd(_mm_mul_pd(vsa, cd), _mm_mul_pd(vca, sd));
    const __m128d c = _mm_sub_pd(_mm_mul_pd(vca, cd), _mm_mul_pd(vsa, sd));
    // The end, through the chord angle more.
    const __m128d es = _mm_loadu_pd(turns.es + j), ec = _mm_loadu_pd(turns.ec + j);
    const __m128d sde = _mm_add_pd(es, _mm_mul_pd(eps, ec)),
                  cde = _mm_sub_pd(ec, _mm_mul_pd(eps, es));
    const __m128d se = _mm_add_pd(_mm_mul_pd(vsa, cde), _mm_mul_pd(vca, sde));
    const __m128d ce = _mm_sub_pd(_mm_mul_pd(vca, cde), _mm_mul_pd(vsa, sde));
    const __m128d dx = twice(e.dx), dy = twice(e.dy);
    const __m128i x1 = wholepair(_mm_add_pd(twice(e.xc), _mm_mul_pd(twice(e.rx), c)), dx, &ok);
    const __m128i y1 = wholepair(_mm_sub_pd(twice(e.yc), _mm_mul_pd(twice(e.ry), s)), dy, &ok);
    const __m128i x2 = wholepair(_mm_add_pd(twice(e.xc), _mm_mul_pd(twice(e.rx), ce)), dx, &ok);
    const __m128i y2 = wholepair(_mm_sub_pd(twice(e.yc), _mm_mul_pd(twice(e.ry), se)), dy, &ok);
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
// Along a run of chords (SSE2, two at a time): the start at a + j arcsteps + eps, a the
// run's first start, comes from a's quick sine and cosine (within 2e-15) turned through
// j arcsteps (the table's, within 1.2e-16 each) and through eps to first order (leaving
// out under eps^2 / 2 = 5e-15, and eps itself is formed with an error below 1e-17). The
// ten roundings of the turns, of values below 2, add under 3e-15. The end is turned
// through j arcsteps plus the chord angle the same way, and the library takes it at t +
// a rounded, within 7.2e-15 of that: each stays within 3e-14 of the library's value, well
// inside 1e-13. The run's coordinates are tested as the single chord's are, knowing
// from the ellipse (reach below) that every one lies well within an int; a chord whose
// start is off its run's steps, or whose ends land too near an integer, is worked out on
// its own afterwards, and one still unsure the library's way.
void chordends(const double* t, int count, int xc, int yc, int rx, int ry, Point* froms,
               Point* tos) {
    const double reach = std::max(std::fabs(double(xc)) + std::fabs(double(rx)),
                                  std::fabs(double(yc)) + std::fabs(double(ry)));
    if (!quicktrig() || !(reach < 1e8)) {
        for (int i = 0; i < count; ++i) libraryends(t[i], xc, yc, rx, ry, &froms[i], &tos[i]);
        return;
    }
    const Ellipse e{double(xc), double(yc), double(rx), double(ry), margin(xc, rx), margin(yc, ry)};
    int redo[runlength];
    for (int first = 0; first < count; first += runlength) {
        const int n = std::min(runlength, count - first);
        int redos = 0;
        int j = 0;
        double sa = 0, ca = 0;
        if (std::fabs(t[first]) <= 64) {
            sincosquick(t[first], &sa, &ca);
#if defined(__SSE2__)
            for (; j + 1 < n; j += 2) {
                const int unsafe = runpair(t + first + j, t[first], sa, ca, j, e, froms + first + j,
                                           tos + first + j);
                redo[redos] = j;
                redos += unsafe & 1;
                redo[redos] = j + 1;
                redos += unsafe >> 1;
            }
#endif
        }
        for (; j < n; ++j) redo[redos++] = j;
        // A start off the run's steps is worked out on its own, and one still unsure the
        // library's way.
        for (int k = 0; k < redos; ++k) {
            const int i = first + redo[k];
            if (!quickchord(t[i], e, &froms[i], &tos[i]))
                libraryends(t[i], xc, yc, rx, ry, &froms[i], &tos[i]);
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
