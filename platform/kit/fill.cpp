// fillarea: a 4-connected flood fill by runs of pixels, with an explicit stack of bounded
// size instead of recursion, and the regions it painted kept for the next fill at the
// same seed.
#include <algorithm>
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
// the same bytes.
class Stops {
  public:
    Stops(std::uint8_t border, std::uint8_t fill) : border_(border), fill_(fill) {}

    bool at(const std::uint8_t* p) const { return *p == border_ || *p == fill_; }

    // Precondition: the sixteen bytes from p lie on the screen.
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
// inside the viewport). A scan returns the first (or, leftward, the last) pixel that
// matches, or the x just beyond the range. The wide scan reads sixteen bytes at a time
// and drops the bits beyond the range; near the ends of the screen, where sixteen bytes
// would run off it, it goes pixel by pixel as the plain scan does everywhere.
class Scan {
  public:
    Scan(const Stops& stops, bool wide) : stops_(stops), wide_(wide) {}

    // The first pixel at or right of from that stops the fill (stop) or that does not.
    int first(const std::uint8_t* row, int from, int to, bool stop) const {
        int x = from;
        if (wide_) {
            const unsigned flip = stop ? 0u : 0xFFFFu;
            for (; x <= to && row + x + 16 <= end(); x += 16) {
                unsigned m = (stops_.sixteen(row + x) ^ flip) & 0xFFFFu;
                if (to - x < 15) m &= (1u << (to - x + 1)) - 1;  // only up to to
                if (m != 0) return x + __builtin_ctz(m);
            }
            if (x > to) return to + 1;
        }
        while (x <= to && stops_.at(row + x) != stop) ++x;
        return x;
    }

    // The last pixel at or left of from that stops the fill (to <= from), or to - 1.
    int laststop(const std::uint8_t* row, int from, int to) const {
        int x = from;
        if (wide_) {
            for (; x >= to && row + x - 15 >= machine.screen; x -= 16) {
                unsigned m = stops_.sixteen(row + x - 15);
                if (x - to < 15) m &= ~((1u << (15 - (x - to))) - 1) & 0xFFFFu;  // only from to
                if (m != 0) return x - 15 + (31 - __builtin_clz(m));
            }
            if (x < to) return to - 1;
        }
        while (x >= to && !stops_.at(row + x)) --x;
        return x;
    }

  private:
    static const std::uint8_t* end() { return machine.screen + screenbytes; }
    Stops stops_;
    bool wide_;
};

class Flood {
  public:
    Flood(const Stops& stops, std::uint8_t fill, bool wide)
        : stops_(stops), scan_(stops, wide), fill_(fill) {}

    bool paintable(int x, int y) const { return !stops_.at(machine.screen + offset(x, y)); }

    // Precondition: (x, y) lies in the viewport and is paintable. Paints the whole run
    // through it and pushes it.
    void paintrun(int x, int y) {
        const std::uint8_t* row = machine.screen + offset(0, y);
        const int xl = scan_.laststop(row, x - 1, machine.view.x1) + 1;
        const int xr = scan_.first(row, x + 1, machine.view.x2, true) - 1;
        std::memset(machine.screen + offset(xl, y), fill_, static_cast<std::size_t>(xr - xl + 1));
        const Run run{static_cast<std::int16_t>(y), static_cast<std::int16_t>(xl),
                      static_cast<std::int16_t>(xr)};
        machine.fillstack[top_++] = run;
        if (painted_ < maxregionruns) machine.fillruns[painted_] = run;
        ++painted_;
    }

    // Precondition: row y lies in the viewport and view.x1 <= xl <= xr <= view.x2.
    void search(int y, int xl, int xr) {
        const std::uint8_t* row = machine.screen + offset(0, y);
        for (int x = scan_.first(row, xl, xr, false); x <= xr; x = scan_.first(row, x, xr, false)) {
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

    // How many runs the fill painted; the first maxregionruns are in machine.fillruns.
    int painted() const { return painted_; }

  private:
    Stops stops_;
    Scan scan_;
    std::uint8_t fill_;
    int top_ = 0;
    int painted_ = 0;
};

// ---- Kept regions ---------------------------------------------------------------------
//
// A fill paints the 4-connected region of paintable pixels around its seed in the
// viewport. Take a region R that an earlier fill painted (connected, whatever colours it
// shows now). If R contains the seed, every pixel of R is paintable now, and every pixel
// of the viewport next to R but outside it stops the fill, then the fill paints exactly
// R: R lies in the seed's region, and no path from the seed leaves R without stepping on
// a pixel that stops it. So a region is kept as its runs, with the pixels around it as
// spans, and a fill at the same seed with the same border and viewport that finds both
// conditions true on the screen paints the runs without searching; one that does not
// searches as ever and keeps what it found instead. The test reads the screen itself, so
// nothing drawn in between can make it wrong.

bool byrow(const Run& a, const Run& b) {
    return a.y != b.y ? a.y < b.y : a.xl < b.xl;
}

bool sameview(const kit::View& a, const kit::View& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// The kept region at this seed, if the screen shows that the fill would paint exactly it.
const Region* match(int x, int y, const Stops& stops, std::uint8_t border) {
    const Scan scan(stops, true);
    auto none = [&](const Run& r) {
        return scan.first(machine.screen + offset(0, r.y), r.xl, r.xr, true) > r.xr;
    };
    auto all = [&](const Run& r) {
        return scan.first(machine.screen + offset(0, r.y), r.xl, r.xr, false) > r.xr;
    };
    for (int i = 0; i < regionslots; ++i) {
        RegionKey& key = machine.regionkeys[i];
        if (!key.valid || key.x != x || key.y != y || key.border != border ||
            !sameview(key.view, machine.view))
            continue;
        const Region& r = machine.regions[i];
        // The seed lies in R: it is the seed R was found from.
        if (!std::all_of(r.runs, r.runs + r.runcount, none)) return nullptr;
        if (!std::all_of(r.around, r.around + r.aroundcount, all)) return nullptr;
        key.used = ++machine.regionclock;
        return &r;
    }
    return nullptr;
}

bool addaround(Region& r, int y, int xl, int xr) {
    if (xl > xr) return true;
    if (r.aroundcount == maxaroundspans) return false;
    r.around[r.aroundcount++] = {static_cast<std::int16_t>(y), static_cast<std::int16_t>(xl),
                                 static_cast<std::int16_t>(xr)};
    return true;
}

// The pixels of row y from xl to xr that no run of the region covers, as spans; none
// outside the viewport's rows.
bool uncovered(Region& r, const kit::View& view, int y, int xl, int xr) {
    if (y < view.y1 || y > view.y2) return true;
    const Run first{static_cast<std::int16_t>(y), -32768, -32768};
    const Run* run = std::lower_bound(r.runs, r.runs + r.runcount, first, byrow);
    int x = xl;
    for (; run != r.runs + r.runcount && run->y == y && x <= xr; ++run) {
        if (run->xr < x) continue;
        if (!addaround(r, y, x, std::min<int>(xr, run->xl - 1))) return false;
        x = std::max<int>(x, run->xr + 1);
    }
    return addaround(r, y, x, xr);
}

// Every pixel of the viewport next to a run and not in the region: left and right of
// each run, and the parts of the rows above and below it that no run covers. False when
// they do not fit.
bool around(Region& r, const kit::View& view) {
    r.aroundcount = 0;
    for (int i = 0; i < r.runcount; ++i) {
        const Run run = r.runs[i];
        if (run.xl > view.x1 && !addaround(r, run.y, run.xl - 1, run.xl - 1)) return false;
        if (run.xr < view.x2 && !addaround(r, run.y, run.xr + 1, run.xr + 1)) return false;
        if (!uncovered(r, view, run.y - 1, run.xl, run.xr)) return false;
        if (!uncovered(r, view, run.y + 1, run.xl, run.xr)) return false;
    }
    return true;
}

// Keeps the runs the fill just painted (machine.fillruns) as the region at this seed, in
// the place of the one kept there before or of the least recently used, if they and the
// spans around them fit.
void keep(int x, int y, std::uint8_t border, int count) {
    int pick = 0;
    for (int i = 0; i < regionslots; ++i) {
        const RegionKey& k = machine.regionkeys[i];
        if (k.valid && k.x == x && k.y == y && k.border == border) {
            pick = i;
            break;
        }
        const RegionKey& p = machine.regionkeys[pick];
        if (!k.valid || (p.valid && k.used < p.used)) pick = i;
    }
    RegionKey& key = machine.regionkeys[pick];
    Region& r = machine.regions[pick];
    key.valid = false;
    if (count > maxregionruns) return;
    std::copy(machine.fillruns, machine.fillruns + count, r.runs);
    std::sort(r.runs, r.runs + count, byrow);
    r.runcount = count;
    r.x1 = r.y1 = 1 << 30;
    r.x2 = r.y2 = -1;
    for (int i = 0; i < count; ++i) {
        r.x1 = std::min<int>(r.x1, r.runs[i].xl), r.x2 = std::max<int>(r.x2, r.runs[i].xr);
        r.y1 = std::min<int>(r.y1, r.runs[i].y), r.y2 = std::max<int>(r.y2, r.runs[i].y);
    }
    if (!around(r, machine.view)) return;
    key = {true, x, y, border, machine.view, ++machine.regionclock};
}

void paint(const Region& r, std::uint8_t fill) {
    for (int i = 0; i < r.runcount; ++i) {
        const Run& run = r.runs[i];
        std::memset(machine.screen + offset(run.xl, run.y), fill,
                    static_cast<std::size_t>(run.xr - run.xl + 1));
    }
}

}  // namespace

void fillarea(int x, int y, int border, int fill) {
    if (!inview(x, y)) return;
    const auto b = static_cast<std::uint8_t>(border), f = static_cast<std::uint8_t>(fill);
    const Stops stops(b, f);
    const bool keeping = machine.keptfills && !kit::plain();
    if (keeping) {
        if (const Region* r = match(x, y, stops, b)) {
            paint(*r, f);
            machine.changed = true;
            return;
        }
    }
    Flood flood(stops, f, machine.widefill && !kit::plain());
    if (!flood.paintable(x, y)) return;
    flood.paintrun(x, y);
    flood.run();
    machine.changed = true;
    if (keeping) keep(x, y, b, flood.painted());
}

namespace kit {

bool fillkeptwithin(int x, int y, int border, int fill, View box) {
    if (!machine.keptfills || plain() || !inview(x, y)) return false;
    const auto b = static_cast<std::uint8_t>(border), f = static_cast<std::uint8_t>(fill);
    const Region* r = match(x, y, Stops(b, f), b);
    if (r == nullptr) return false;
    if (r->x1 >= box.x1 && r->x2 <= box.x2 && r->y1 >= box.y1 && r->y2 <= box.y2) {
        paint(*r, f);
        machine.changed = true;
    }
    return true;
}

void setwidefill(bool on) {
    machine.widefill = on;
}

void setkeptfills(bool on) {
    machine.keptfills = on;
    for (RegionKey& k : machine.regionkeys) k.valid = false;
}

}  // namespace kit
