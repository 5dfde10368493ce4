// fillarea: a 4-connected flood fill by runs of pixels, with an explicit stack of bounded
// size instead of recursion.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/kit/internal.h"

using namespace kit::detail;

namespace {

// A pixel stops the fill when it has the border colour or the fill colour. The wide scan
// tests sixteen pixels at once and gives a bit per pixel, bit i for the pixel i places to
// the right of p; the plain scan tests one pixel at a time. Both ask the same question of
// the same bytes and fill the same runs in the same order.
class Stops {
  public:
    Stops(std::uint8_t border, std::uint8_t fill) : border_(border), fill_(fill) {}

    bool at(const std::uint8_t* p) const { return *p == border_ || *p == fill_; }

    unsigned sixteen(const std::uint8_t* p) const {
#if defined(__SSE2__)
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(border_))),
                                         _mm_cmpeq_epi8(v, _mm_set1_epi8(char(fill_))));
        return static_cast<unsigned>(_mm_movemask_epi8(hit));
#else
        unsigned bits = 0;
        for (int i = 0; i < 16; ++i) bits |= unsigned(at(p + i)) << i;
        return bits;
#endif
    }

  private:
    std::uint8_t border_, fill_;
};

// The row scans the fill makes, each over x = from .. to of one row (both included,
// inside the viewport, so every byte read lies on the screen). A scan returns the first
// (or, leftward, the last) pixel that matches, or the x just beyond the range.
class Scan {
  public:
    Scan(const Stops& stops, bool wide) : stops_(stops), wide_(wide) {}

    // The first pixel at or right of from that stops the fill.
    int firststop(const std::uint8_t* row, int from, int to) const {
        int x = from;
        if (wide_) {
            for (; x + 15 <= to; x += 16)
                if (const unsigned m = stops_.sixteen(row + x)) return x + __builtin_ctz(m);
        }
        while (x <= to && !stops_.at(row + x)) ++x;
        return x;
    }

    // The first pixel at or right of from that can be painted.
    int firstpaintable(const std::uint8_t* row, int from, int to) const {
        int x = from;
        if (wide_) {
            for (; x + 15 <= to; x += 16)
                if (const unsigned m = ~stops_.sixteen(row + x) & 0xFFFFu)
                    return x + __builtin_ctz(m);
        }
        while (x <= to && stops_.at(row + x)) ++x;
        return x;
    }

    // The last pixel at or left of from that stops the fill (to <= from), or to - 1.
    int laststop(const std::uint8_t* row, int from, int to) const {
        int x = from;
        if (wide_) {
            for (; x - 15 >= to; x -= 16)
                if (const unsigned m = stops_.sixteen(row + x - 15))
                    return x - 15 + (31 - __builtin_clz(m));
        }
        while (x >= to && !stops_.at(row + x)) --x;
        return x;
    }

  private:
    Stops stops_;
    bool wide_;
};

class Flood {
  public:
    Flood(std::uint8_t border, std::uint8_t fill, bool wide)
        : stops_(border, fill), scan_(stops_, wide), fill_(fill) {}

    bool paintable(int x, int y) const { return !stops_.at(machine.screen + offset(x, y)); }

    // Precondition: (x, y) lies in the viewport and is paintable. Paints the whole run
    // through it and pushes it.
    void paintrun(int x, int y) {
        const std::uint8_t* row = machine.screen + offset(0, y);
        const int xl = scan_.laststop(row, x - 1, machine.view.x1) + 1;
        const int xr = scan_.firststop(row, x + 1, machine.view.x2) - 1;
        std::memset(machine.screen + offset(xl, y), fill_, static_cast<std::size_t>(xr - xl + 1));
        machine.fillstack[top_++] = {static_cast<std::int16_t>(y), static_cast<std::int16_t>(xl),
                                     static_cast<std::int16_t>(xr)};
    }

    // Precondition: row y lies in the viewport and view.x1 <= xl <= xr <= view.x2.
    void search(int y, int xl, int xr) {
        const std::uint8_t* row = machine.screen + offset(0, y);
        for (int x = scan_.firstpaintable(row, xl, xr); x <= xr;
             x = scan_.firstpaintable(row, x, xr)) {
            paintrun(x, y);
            x = machine.fillstack[top_ - 1].xr + 2;  // the pixel after the run cannot be painted
        }
    }

    void run() {
        while (top_ > 0) {
            const Run r = machine.fillstack[--top_];
            if (r.y > machine.view.y1) search(r.y - 1, r.xl, r.xr);
            if (r.y < machine.view.y2) search(r.y + 1, r.xl, r.xr);
        }
    }

  private:
    Stops stops_;
    Scan scan_;
    std::uint8_t fill_;
    int top_ = 0;
};

}  // namespace

void fillarea(int x, int y, int border, int fill) {
    if (!inview(x, y)) return;
    Flood flood(static_cast<std::uint8_t>(border), static_cast<std::uint8_t>(fill),
                machine.widefill && !kit::plain());
    if (!flood.paintable(x, y)) return;
    flood.paintrun(x, y);
    flood.run();
    machine.changed = true;
}

namespace kit {

void setwidefill(bool on) {
    machine.widefill = on;
}

}  // namespace kit
