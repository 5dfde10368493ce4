// The fill's row scans sixteen and thirty-two pixels at a time: the question Stops::at
// asks of one pixel, asked of sixteen bytes at once with SSE2 (one byte at a time where the
// processor has none), a bit per pixel, bit i for the pixel i places to the right. The same
// bytes give the same answers; only the bits beyond the range scanned are dropped.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/kit/internal.h"

namespace kit::shortcuts {

// The question asked of sixteen bytes, with the two colours spread over sixteen bytes
// once, for the loops that ask it again and again (a fill's scans, a kept region's proof).
class WideStops {
  public:
    explicit WideStops(const detail::Stops& stops)
#if defined(__SSE2__)
        : border_(_mm_set1_epi8(static_cast<char>(stops.border()))),
          fill_(_mm_set1_epi8(static_cast<char>(stops.fill())))
#else
        : stops_(stops)
#endif
    {
    }

    // Precondition: the sixteen bytes from p lie on the screen.
    unsigned sixteen(const std::uint8_t* p) const {
#if defined(__SSE2__)
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, border_), _mm_cmpeq_epi8(v, fill_));
        return static_cast<unsigned>(_mm_movemask_epi8(hit));
#else
        unsigned bits = 0;
        for (int i = 0; i < 16; ++i) bits |= unsigned(stops_.at(p + i)) << i;
        return bits;
#endif
    }

    // The same for the thirty-two bytes from p, bit i for p + i.
    unsigned thirtytwo(const std::uint8_t* p) const {
        return sixteen(p) | sixteen(p + 16) << 16;
    }

  private:
#if defined(__SSE2__)
    __m128i border_, fill_;
#else
    detail::Stops stops_;
#endif
};

inline const std::uint8_t* screenend() {
    return detail::machine.screen + detail::screenbytes;
}

// The scan for the first pixel at or right of *x, up to to, that stops the fill (stop) or
// that does not: thirty-two at a time while they lie in the range and on the screen, then
// the rest sixteen at a time. True with *x the answer, that pixel or to + 1; false with *x
// where the scan pixel by pixel takes over, near the end of the screen where sixteen bytes
// would run off it.
inline bool scanfirst(const WideStops& stops, const std::uint8_t* row, int* at, int to, bool stop) {
    int x = *at;
    const std::uint8_t* last = screenend() - 32;
    for (; x + 31 <= to && row + x <= last; x += 32) {
        const unsigned m = stops.thirtytwo(row + x) ^ (stop ? 0u : 0xFFFFFFFFu);
        if (m != 0) {
            *at = x + __builtin_ctz(m);
            return true;
        }
    }
    const unsigned flip = stop ? 0u : 0xFFFFu;
    for (; x <= to && row + x + 16 <= screenend(); x += 16) {
        unsigned m = (stops.sixteen(row + x) ^ flip) & 0xFFFFu;
        if (to - x < 15) m &= (1u << (to - x + 1)) - 1;  // only up to to
        if (m != 0) {
            *at = x + __builtin_ctz(m);
            return true;
        }
    }
    *at = x > to ? to + 1 : x;
    return x > to;
}

// The scan for the last pixel at or left of *x, down to to, that stops the fill, sixteen at
// a time: true with *x that pixel or to - 1, false with *x where the scan pixel by pixel
// takes over, near the start of the screen.
inline bool scanlaststop(const WideStops& stops, const std::uint8_t* row, int* at, int to) {
    int x = *at;
    for (; x >= to && row + x - 15 >= detail::machine.screen; x -= 16) {
        unsigned m = stops.sixteen(row + x - 15);
        if (x - to < 15) m &= ~((1u << (15 - (x - to))) - 1) & 0xFFFFu;  // only from to
        if (m != 0) {
            *at = x - 15 + (31 - __builtin_clz(m));
            return true;
        }
    }
    *at = x < to ? to - 1 : x;
    return x < to;
}

}  // namespace kit::shortcuts
