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

    // The same for the thirty-two bytes from p, bit i for p + i.
    unsigned thirtytwo(const std::uint8_t* p) const {
        return sixteen(p) | sixteen(p + 16) << 16;
    }

  private:
    std::uint8_t border_, fill_;
};

// Sets the n pixels from p (n >= 1) to the fill colour. The fill paints many short runs,
// where a call of memset for each costs more than the stores: sixteen pixels at a time,
// the last sixteen overlapping those before, and a run shorter than that in two
// overlapping stores of eight, four or two pixels, or one. Long runs go to memset, whose
// wider stores pay for its call there.
void paintpixels(std::uint8_t* p, std::size_t n, std::uint8_t fill) {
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

// The row scans the fill makes, each over x = from .. to of one row (both included,
// inside the viewport). A scan returns the first (or, leftward, the last) pixel that
// matches, or the x just beyond the range. The wide scan reads sixteen or thirty-two bytes at a
// time and drops the bits beyond the range; near the ends of the screen, where sixteen bytes would
// run off it, it goes pixel by pixel as the plain scan does everywhere.
class Scan {
  public:
    Scan(const Stops& stops, bool wide) : stops_(stops), wide_(wide) {}

    // The first pixel at or right of from that stops the fill (stop) or that does not.
    int first(const std::uint8_t* row, int from, int to, bool stop) const {
        int x = from;
        if (wide_) {
            // Thirty-two at a time while they lie in the range and on the screen, then the
            // rest sixteen at a time.
            const std::uint8_t* last = end() - 32;
            for (; x + 31 <= to && row + x <= last; x += 32) {
                const unsigned m = stops_.thirtytwo(row + x) ^ (stop ? 0u : 0xFFFFFFFFu);
                if (m != 0) return x + __builtin_ctz(m);
            }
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
    Flood(const Stops& stops, std::uint8_t fill, bool wide, bool skipfound)
        : stops_(stops), scan_(stops, wide), fill_(fill), skipfound_(skipfound) {}

    bool paintable(int x, int y) const { return !stops_.at(machine.screen + offset(x, y)); }

    // Precondition: (x, y) lies in the viewport and is paintable, and so is (x - 1, y)
    // unless leftstops. Paints the whole run through it and pushes it, found from the run
    // from (on row from.y, or none when from.y is -1).
    void paintrun(int x, int y, const Run& from, bool leftstops = false) {
        const std::uint8_t* row = machine.screen + offset(0, y);
        const int xl = leftstops ? x : scan_.laststop(row, x - 1, machine.view.x1) + 1;
        const int xr = scan_.first(row, x + 1, machine.view.x2, true) - 1;
        paintpixels(machine.screen + offset(xl, y), static_cast<std::size_t>(xr - xl + 1), fill_);
        const Run run{static_cast<std::int16_t>(y), static_cast<std::int16_t>(xl),
                      static_cast<std::int16_t>(xr)};
        machine.fillstack[top_++] = {run.y, run.xl, run.xr, from.y, from.xl, from.xr};
        if (painted_ < maxregionruns) machine.fillruns[painted_] = run;
        ++painted_;
    }

    // Precondition: row y lies in the viewport and view.x1 <= xl <= xr <= view.x2.
    void search(int y, int xl, int xr, const Run& from) {
        const std::uint8_t* row = machine.screen + offset(0, y);
        // A run found beyond the first pixel searched starts there: the pixels the scan
        // passed stop the fill.
        for (int x = scan_.first(row, xl, xr, false); x <= xr; x = scan_.first(row, x, xr, false)) {
            paintrun(x, y, from, x > xl);
            x = machine.fillstack[top_ - 1].xr + 2;  // the pixel after the run cannot be painted
        }
    }

    // Searches row y (above or below the waiting run w) under w. When it is the row w was
    // found from, the part under that run has the fill colour and stops the fill: only
    // what w reaches beyond either end of it can be new.
    void searchnext(int y, const Waiting& w) {
        if (y < machine.view.y1 || y > machine.view.y2) return;
        const Run run{w.y, w.xl, w.xr};
        if (!skipfound_ || y != w.fromy) return search(y, w.xl, w.xr, run);
        if (w.xl < w.fromxl) search(y, w.xl, std::min<int>(w.xr, w.fromxl - 1), run);
        if (w.xr > w.fromxr) search(y, std::max<int>(w.xl, w.fromxr + 1), w.xr, run);
    }

    void run() {
        while (top_ > 0) {
            const Waiting w = machine.fillstack[--top_];
            searchnext(w.y - 1, w);
            searchnext(w.y + 1, w);
        }
    }

    // How many runs the fill painted; the first maxregionruns are in machine.fillruns.
    int painted() const { return painted_; }

  private:
    Stops stops_;
    Scan scan_;
    std::uint8_t fill_;
    bool skipfound_;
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
// a pixel that stops it. So a region is kept as its runs, with its pixels and the pixels
// around it marked in the pieces of the screen they lie in, and a fill at the same seed
// with the same border and viewport that finds both conditions true on the screen paints
// the runs without searching; one that does not searches as ever and keeps what it found
// instead. The test reads the screen itself, so nothing drawn in between can make it
// wrong.

bool sameview(const kit::View& a, const kit::View& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// Whether the screen shows both conditions for the region: in each of its pieces, the
// pixels that stop the fill among those it cares about are exactly those that must. Every
// piece is read whatever the earlier ones showed, so the loop has no branch to mispredict.
bool holds(const Region& r, const Stops& stops) {
    unsigned wrong = 0;
    for (int i = 0; i < r.piececount; ++i) {
        const Piece& p = r.pieces[i];
        wrong |= (stops.sixteen(machine.screen + p.at * piecepixels) & p.care) ^ p.stop;
    }
    return wrong == 0;
}

bool prove(RegionKey& key, Region& r);

// The kept region at this seed, if the screen shows that the fill would paint exactly it.
const Region* match(int x, int y, const Stops& stops, std::uint8_t border) {
    for (int i = 0; i < regionslots; ++i) {
        RegionKey& key = machine.regionkeys[i];
        if (!key.valid || key.x != x || key.y != y || key.border != border ||
            !sameview(key.view, machine.view))
            continue;
        // The proof is worked out the first time it is asked for: many regions are
        // filled once only. It depends on the runs and the viewport alone, and the key
        // holds the viewport the runs were found in.
        Region& r = machine.regions[i];
        if (!key.proved && !prove(key, r)) {
            key.valid = false;
            return nullptr;
        }
        // The seed lies in R: it is the seed R was found from.
        if (!holds(r, stops)) return nullptr;
        key.used = ++machine.regionclock;
        return &machine.regions[i];
    }
    return nullptr;
}

// The region's pixels, a bit each, sixty-four to a word: bit i of word w of row y is the
// pixel (64 w + i, y), so bits 16 k .. 16 k + 15 of a word are its piece k. The first word
// of the screen is at machine.fillinside + rowwords, so the rows above and below the
// screen read as empty.
std::uint64_t* inside() {
    return machine.fillinside + rowwords;
}

constexpr int wordpixels = piecepixels * wordpieces;

// Sets the bits of the pixels xl..xr of row y (xl <= xr) in inside().
void mark(int y, int xl, int xr) {
    std::uint64_t* row = inside() + y * rowwords;
    int w = xl / wordpixels;
    const int last = xr / wordpixels;
    const std::uint64_t from = ~0ull << (xl % wordpixels);
    const std::uint64_t to = (2ull << (xr % wordpixels)) - 1;  // all ones when xr ends a word
    if (w == last) {
        row[w] |= from & to;
        return;
    }
    row[w] |= from;
    while (++w < last) row[w] = ~0ull;
    row[last] |= to;
}

// The bits of the pixels of word w of a row that lie in the viewport's columns.
std::uint64_t viewcolumns(int w, const kit::View& view) {
    const int first = w * wordpixels;
    const int lo = std::max(view.x1 - first, 0), hi = std::min(view.x2 - first, wordpixels - 1);
    return ((2ull << hi) - 1) & (~0ull << lo);
}

// The pixels of word w of a row of marks next to a marked pixel: left or right of it in
// the row (bit 63 of the word to the left is the pixel left of bit 0, bit 0 of the word
// to the right the pixel right of bit 63), or above or below it.
std::uint64_t nextto(const std::uint64_t* row, int w) {
    const std::uint64_t here = row[w];
    const std::uint64_t left = w > 0 ? row[w - 1] >> 63 : 0;
    const std::uint64_t right = w < rowwords - 1 ? row[w + 1] << 63 : 0;
    return row[w - rowwords] | row[w + rowwords] | here << 1 | left | here >> 1 | right;
}

// The region's pieces as its proof, from the marks of its pixels: in each piece, the
// pixels of the viewport next to a pixel of the region and not in it must stop the fill,
// the region's own must not. All of them lie in the region's box widened by a pixel,
// whose words are read whole: every piece of them is written out, and only those with
// pixels to test are kept, so the loop has no branch on the marks. The viewport's edges
// can only cut the first and last words of a row: the region lies inside the viewport.
// Clears the marks (each row's once the row below it has been worked out); false when the
// box holds more pieces than a region keeps.
bool takepieces(Region& r, const kit::View& view) {
    std::uint64_t* in = inside();
    const int y1 = std::max(r.y1 - 1, view.y1), y2 = std::min(r.y2 + 1, view.y2);
    const int w1 = std::max(r.x1 - 1, view.x1) / wordpixels;
    const int w2 = std::min(r.x2 + 1, view.x2) / wordpixels;
    const bool fits = (y2 - y1 + 1) * (w2 - w1 + 1) * wordpieces <= maxregionpieces;
    Piece* out = r.pieces;
    for (int y = y1; y <= y2 && fits; ++y) {
        std::uint64_t* row = in + y * rowwords;
        for (int w = w1; w <= w2; ++w) {
            std::uint64_t next = nextto(row, w);
            if (w == w1) next &= viewcolumns(w1, view);
            if (w == w2) next &= viewcolumns(w2, view);
            const std::uint64_t here = row[w], stop = next & ~here;
            if ((here | stop) == 0) continue;
            for (int k = 0; k < wordpieces; ++k) {
                const auto h = static_cast<std::uint16_t>(here >> (piecepixels * k));
                const auto s = static_cast<std::uint16_t>(stop >> (piecepixels * k));
                *out = {static_cast<std::uint16_t>((y * rowwords + w) * wordpieces + k),
                        static_cast<std::uint16_t>(h | s), s};
                out += (h | s) != 0;
            }
            row[w - rowwords] = 0;
        }
    }
    r.piececount = static_cast<int>(out - r.pieces);
    // The rows not cleared on the way: the last one, or all of them when the box did not fit.
    for (int y = fits ? y2 : r.y1; y <= r.y2; ++y)
        std::fill(in + y * rowwords + w1, in + y * rowwords + w2 + 1, std::uint64_t{0});
    return fits;
}

// Keeps the runs the fill just painted (machine.fillruns) as the region at this seed, in
// the place of the one kept there before or of the least recently used, if they fit; the
// pieces of their proof are left until a fill at the same seed asks for them.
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
    const Run* runs = machine.fillruns;
    r.x1 = r.y1 = 1 << 30;
    r.x2 = r.y2 = -1;
    for (int i = 0; i < count; ++i) {
        const Run run = runs[i];
        r.x1 = std::min<int>(r.x1, run.xl), r.x2 = std::max<int>(r.x2, run.xr);
        r.y1 = std::min<int>(r.y1, run.y), r.y2 = std::max<int>(r.y2, run.y);
    }
    std::copy(runs, runs + count, r.runs);
    r.runcount = count;
    key = {true, x, y, border, false, machine.view, ++machine.regionclock};
}

// Works out the region's pieces from its runs, found in the key's viewport; false when
// they do not fit.
bool prove(RegionKey& key, Region& r) {
    for (int i = 0; i < r.runcount; ++i) mark(r.runs[i].y, r.runs[i].xl, r.runs[i].xr);
    key.proved = takepieces(r, key.view);
    return key.proved;
}

void paint(const Region& r, std::uint8_t fill) {
    for (int i = 0; i < r.runcount; ++i) {
        const Run& run = r.runs[i];
        paintpixels(machine.screen + offset(run.xl, run.y),
                    static_cast<std::size_t>(run.xr - run.xl + 1), fill);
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
    Flood flood(stops, f, machine.widefill && !kit::plain(), machine.skipfound && !kit::plain());
    if (!flood.paintable(x, y)) return;
    flood.paintrun(x, y, {-1, 0, -1});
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

void setskipfound(bool on) {
    machine.skipfound = on;
}

void setkeptfills(bool on) {
    machine.keptfills = on;
    for (RegionKey& k : machine.regionkeys) k.valid = false;
}

}  // namespace kit
