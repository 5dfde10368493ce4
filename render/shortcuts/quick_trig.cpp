#include "render/shortcuts/quick_trig.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/kit/kit.h"

namespace {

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
struct Margins {
    double xc, yc, rx, ry, dx, dy;
};

// The chord from t the quick way, and whether both its ends are sure to be the library's.
inline bool quickchord(double t, const Margins& e, pie::Point* from, pie::Point* to) {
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
// so the chords of a run of them are the run's first start a turned through j arcsteps,
// and the ends the same turned through j arcsteps and the chord angle. Along a run, four
// chords at a time in single precision: R cos(a + u) = (R cos a) cos u - (R sin a) sin u,
// and the like for R sin, with R cos a and R sin a from a's quick sine and cosine and the
// turns from a table of the library's, both rounded to floats.
//
// Its error: every float rounding is below 2^-24 = 6e-8 of its value. R cos a and the
// turn's cosine come rounded once each, their product once more, the same for the other
// product, and their difference once: 7 roundings of values below |R|, so within 4.2e-7
// |R| of R cos(a + u) (the double values' own errors are below 1e-14 |R|). The start lies
// within epsbound of a + j arcsteps, which moves the value by at most 1e-9 |R|, and the
// library's sum R cos t within 3e-16 |R| of the true one: the float stays within 4.3e-7
// |R| of the library's, the margin below is (|R| + 1) 1e-6.
//
// Its pixel: with n = floor(v) of the float v = R cos(a + u), and v farther than the
// margin from every integer, the library's R cos t lies strictly between n and n + 1, at
// least 1e-6 from both, and so does xc + R cos t minus xc as the library rounds it (the
// rounding of sums below 1e8 is under 1e-8): the pixel is xc + n while that is not
// negative. A y is yc - R sin t, so it lies strictly between yc - n - 1 and yc - n, and
// the pixel is yc - n - 1. The runs are taken only for ellipses whose pixels cannot be
// negative (every n is at least -|R|: an n of -|R| - 1 would lie within the margin).

constexpr int runlength = 16;

#if defined(__SSE2__)
constexpr int lanes = 4;

struct Turns {
    double steps[runlength];             // j arcsteps
    float s[runlength], c[runlength];    // their sine and cosine
    float es[runlength], ec[runlength];  // those of j arcsteps plus the chord angle
    Turns() {
        for (int j = 0; j < runlength; ++j) {
            steps[j] = j * pie::arcstep;
            s[j] = static_cast<float>(std::sin(steps[j]));
            c[j] = static_cast<float>(std::cos(steps[j]));
            es[j] = static_cast<float>(std::sin(steps[j] + pie::chordangle));
            ec[j] = static_cast<float>(std::cos(steps[j] + pie::chordangle));
        }
    }
};
const Turns turns;

// A chord start may lie this far from the run's first start plus j arcsteps: far more
// than the roundings of 16 additions (each below 7.2e-15 for angles up to 64).
constexpr double epsbound = 1e-9;

// Whether the ellipse's chords can be worked out along runs: every pixel not negative
// (see above) and every value v well within what a float holds exactly to the unit.
bool runsfit(Ellipse e) {
    const long long ax = std::llabs(e.rx), ay = std::llabs(e.ry);
    return e.xc - ax - 1 >= 0 && e.yc - ay - 2 >= 0 && ax < (1 << 22) && ay < (1 << 22);
}

// The run's first start a turned, ready for four chords at once.
struct Run {
    __m128 rxcos, rxsin, rysin, rycos;  // R cos a and R sin a for both radii
    __m128i xc, ym1;                    // xc and yc - 1
    __m128 dx, dy;                      // the margins
};

Run runfrom(double sa, double ca, Ellipse e) {
    const int xc = e.xc, yc = e.yc, rx = e.rx, ry = e.ry;
    auto four = [](double v) { return _mm_set1_ps(static_cast<float>(v)); };
    return {four(rx * ca),
            four(rx * sa),
            four(ry * sa),
            four(ry * ca),
            _mm_set1_epi32(xc),
            _mm_set1_epi32(yc - 1),
            four((std::fabs(double(rx)) + 1) * 1e-6),
            four((std::fabs(double(ry)) + 1) * 1e-6)};
}

// floor(v), and in ok whether v lies farther than d from every integer.
inline __m128i floored(__m128 v, __m128 d, __m128* ok) {
    const __m128i toward = _mm_cvttps_epi32(v);
    const __m128 back = _mm_cvtepi32_ps(toward);
    const __m128 below = _mm_cmplt_ps(v, back);  // a negative v truncated upwards
    // v - floor(v), in [0, 1), within 6e-8 (adding the 1 may round).
    const __m128 beyond = _mm_add_ps(_mm_sub_ps(v, back), _mm_and_ps(below, _mm_set1_ps(1)));
    *ok = _mm_and_ps(*ok, _mm_and_ps(_mm_cmpgt_ps(beyond, d),
                                     _mm_cmplt_ps(beyond, _mm_sub_ps(_mm_set1_ps(1), d))));
    return _mm_add_epi32(toward, _mm_castps_si128(below));  // below is all ones: -1
}

// Whether the starts t[0..3] lie within epsbound of first plus j .. j + 3 arcsteps, as
// four all-ones or all-zeros lanes.
inline __m128 onsteps(const double* t, double first, int j) {
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    auto near = [&](int k) {
        const __m128d eps = _mm_sub_pd(_mm_sub_pd(_mm_loadu_pd(t + k), _mm_set1_pd(first)),
                                       _mm_loadu_pd(turns.steps + j + k));
        return _mm_cmple_pd(_mm_and_pd(eps, magnitude), _mm_set1_pd(epsbound));
    };
    // The low 32 bits of each 64-bit lane, both pairs side by side.
    return _mm_shuffle_ps(_mm_castpd_ps(near(0)), _mm_castpd_ps(near(2)), _MM_SHUFFLE(2, 0, 2, 0));
}

// The chords j .. j + 3 of the run; bit i of the answer is set when chord j + i must be
// worked out again.
inline int runfour(const double* t, double first, const Run& r, int j, pie::Point* froms,
                   pie::Point* tos) {
    __m128 ok = onsteps(t, first, j);
    const __m128 c = _mm_loadu_ps(turns.c + j), s = _mm_loadu_ps(turns.s + j);
    const __m128 ec = _mm_loadu_ps(turns.ec + j), es = _mm_loadu_ps(turns.es + j);
    // R cos and R sin of the start and of the end.
    const __m128 x1 = _mm_sub_ps(_mm_mul_ps(r.rxcos, c), _mm_mul_ps(r.rxsin, s));
    const __m128 y1 = _mm_add_ps(_mm_mul_ps(r.rysin, c), _mm_mul_ps(r.rycos, s));
    const __m128 x2 = _mm_sub_ps(_mm_mul_ps(r.rxcos, ec), _mm_mul_ps(r.rxsin, es));
    const __m128 y2 = _mm_add_ps(_mm_mul_ps(r.rysin, ec), _mm_mul_ps(r.rycos, es));
    const __m128i fx = _mm_add_epi32(r.xc, floored(x1, r.dx, &ok));
    const __m128i fy = _mm_sub_epi32(r.ym1, floored(y1, r.dy, &ok));
    const __m128i tx = _mm_add_epi32(r.xc, floored(x2, r.dx, &ok));
    const __m128i ty = _mm_sub_epi32(r.ym1, floored(y2, r.dy, &ok));
    // Points are x, y pairs of ints, one after the other.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(froms), _mm_unpacklo_epi32(fx, fy));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(froms + 2), _mm_unpackhi_epi32(fx, fy));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(tos), _mm_unpacklo_epi32(tx, ty));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(tos + 2), _mm_unpackhi_epi32(tx, ty));
    return _mm_movemask_ps(ok) ^ 15;
}
#endif

// The chords of the run of n from t (n <= runlength) the quick ways; returns a bit for
// each the run leaves to be worked out on its own, bit j for chord j.
unsigned quickrun(const double* t, int n, Ellipse e, pie::Point* froms, pie::Point* tos) {
    unsigned unsafe = 0;
    int j = 0;
#if defined(__SSE2__)
    if (std::fabs(t[0]) <= 64 && runsfit(e)) {
        double sa, ca;
        sincosquick(t[0], &sa, &ca);
        const Run r = runfrom(sa, ca, e);
        for (; j + lanes <= n; j += lanes)
            unsafe |= static_cast<unsigned>(runfour(t + j, t[0], r, j, froms + j, tos + j)) << j;
    }
#else
    (void)t, (void)e, (void)froms, (void)tos;
#endif
    return unsafe | (((1u << n) - 1) & ~((1u << j) - 1));
}

// The chord from t as the library's sine and cosine give it.
void libraryends(double t, Ellipse e, pie::Point* from, pie::Point* to) {
    *from = pie::toppointat(t, e);
    *to = pie::toppointat(t + pie::chordangle, e);
}

// Whether the chord from t moves with the centre (quick_trig.h), from the library's own
// values of its coordinates less the centre's. w - floor(w) comes within 2^-53 of its
// value (exact from 1 up), so the test below 1 - 2^-41 holds it below 1 - 2^-42.
bool librarymoves(double t, Ellipse e) {
    auto settles = [](double w) { return w - std::floor(w) <= 1 - 0x1p-41; };
    const double u = t + pie::chordangle;
    return settles(e.rx * std::cos(t)) && settles(-(e.ry * std::sin(t))) &&
           settles(e.rx * std::cos(u)) && settles(-(e.ry * std::sin(u)));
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
// Along a run of chords, the runs' own argument above holds; a chord whose start is off
// its run's steps, or whose ends land too near an integer, is worked out on its own
// afterwards, and one still unsure the library's way.
//
// A chord the runs worked out moves with the centre: its pixel is the centre's coordinate
// plus n (or less n + 1), with the library's R cos t (or R sin t) at least 1e-6 from n
// and n + 1, more than quick_trig.h asks of it. Any other chord is asked the library's
// way.
void chordends(const double* t, int count, Ellipse el, Point* froms, Point* tos,
               std::uint8_t* movable) {
    const int xc = el.xc, yc = el.yc, rx = el.rx, ry = el.ry;
    const double reach = std::max(std::fabs(double(xc)) + std::fabs(double(rx)),
                                  std::fabs(double(yc)) + std::fabs(double(ry)));
    if (kit::plain() || !(reach < 1e8)) {
        for (int i = 0; i < count; ++i) {
            libraryends(t[i], el, &froms[i], &tos[i]);
            if (movable != nullptr) movable[i] = librarymoves(t[i], el);
        }
        return;
    }
    if (movable != nullptr) std::fill(movable, movable + count, std::uint8_t{1});
    const Margins e{double(xc), double(yc), double(rx), double(ry), margin(xc, rx), margin(yc, ry)};
    for (int first = 0; first < count; first += runlength) {
        const int n = std::min(runlength, count - first);
        // A start off the run's steps is worked out on its own, and one still unsure the
        // library's way.
        for (unsigned left = quickrun(t + first, n, el, froms + first, tos + first); left != 0;
             left &= left - 1) {
            const int i = first + __builtin_ctz(left);
            if (!quickchord(t[i], e, &froms[i], &tos[i])) libraryends(t[i], el, &froms[i], &tos[i]);
            if (movable != nullptr) movable[i] = librarymoves(t[i], el);
        }
    }
}

}  // namespace pie
