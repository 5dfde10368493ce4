// Setting runs of pixels to one colour, the way the fill and the kept regions paint: a
// store wide enough for the run rather than a call of memset for each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit::detail {

// Sets the n pixels from p (n >= 1) to the fill colour. The fill paints many short runs,
// where a call of memset for each costs more than the stores: sixteen pixels at a time,
// the last sixteen overlapping those before, and a run shorter than that in two
// overlapping stores of eight, four or two pixels, or one. Long runs go to memset, whose
// wider stores pay for its call there.
inline void paintpixels(std::uint8_t* p, std::size_t n, std::uint8_t fill) {
    if (n >= 128) {
        std::memset(p, fill, n);
        return;
    }
    if (n >= 16) {
#if defined(__SSE2__)
        const __m128i v = _mm_set1_epi8(static_cast<char>(fill));
        for (std::size_t i = 0; i + 16 < n; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 16), v);
#else
        std::memset(p, fill, n);
#endif
        return;
    }
    const std::uint64_t v = 0x0101010101010101ull * fill;
    auto twice = [&](std::size_t bytes) {
        std::memcpy(p, &v, bytes);
        std::memcpy(p + n - bytes, &v, bytes);
    };
    if (n >= 8)
        twice(8);
    else if (n >= 4)
        twice(4);
    else if (n >= 2)
        twice(2);
    else
        *p = fill;
}

}  // namespace kit::detail
