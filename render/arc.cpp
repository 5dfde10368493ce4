#include "render/arc.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/kit/bresenham.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "render/geometry.h"
#include "render/quick_trig.h"

namespace {

using pie::Point;

// Calls chord(from, to) for every chord of the arc in drawing order. t accumulates the
// steps, and the bound is formed from the end before every chord.
template <class F>
void eachchord(double from, double to, Ellipse e, F&& chord) {
    double t = from * pie::pi;
    while (t <= to * pie::pi - pie::chordangle) {
        chord(pie::toppointat(t, e), pie::toppointat(t + pie::chordangle, e));
        t = t + pie::arcstep;
    }
}

// ---- Kept arcs ------------------------------------------------------------------------
//
// An arc's pixels depend only on its six arguments while no chord needs cutting to the
// viewport, and then they are the union of the chords' Bresenham lines. So an arc whose
// chord ends all lie in the viewport is kept as its pixel rows, one horizontal span per
// run, and drawn again as those spans. An arc that reaches beyond the viewport is always
// drawn chord by chord, since the kit's cutting moves the chords' ends.

// A double's bit pattern. The compilers' builtin stands in for std::bit_cast, which the
// C++ library of the WebAssembly build lacks.
std::uint64_t bitsof(double value) {
    return __builtin_bit_cast(std::uint64_t, value);
}

struct Key {
    std::uint64_t n1, n2;  // the angles' bit patterns: exactly the same arguments
    int rx, ry, xc, yc;
    bool operator==(const Key&) const = default;
};

struct Box {
    int x1, y1, x2, y2;
};

using kit::Span;

constexpr int slots = 64;
constexpr int spansperslot = 256;  // a whole ellipse of radius 75 x 30 takes about 120

// The entries are looked up by scanning their keys, so the spans are kept apart.
struct Entry {
    Key key;
    bool valid;
    std::uint64_t used;  // the clock when last drawn: the least recent goes first
    Box box;             // every chord end lies in it
    int chords;          // how many chords the arc has
    int count;
    Span* spans;  // spansperslot of them
};

Span spanstore[slots][spansperslot];
Entry entries[slots];
std::uint64_t now = 0;
bool keeping = true;
// The kit's reset count when the kept arcs were last started afresh: a reset kit is a
// new machine, and what was kept for the old one goes.
std::uint64_t keptsince = 0;

void forgetchords();

void forget() {
    for (Entry& e : entries) e.valid = false;
    forgetchords();
    now = 0;
    keptsince = kit::resetcount();
}

// Starts afresh, keeping on, once the kit has been reset since the last look.
void followreset() {
    if (keptsince == kit::resetcount()) return;
    keeping = true;
    forget();
}

// The chord starts and ends worked out, kept by where the arc starts. The chords of an
// arc depend on its start and its ellipse, and its end only says how many there are:
// arcs that start alike (every rim arc starts at the leftmost point) share their chords
// up to where the shorter stops, so only the starts and chords past the kept ones are
// worked out. The longest arc the renderer asks for, a full turn, has 1,973; longer ones
// are drawn chord by chord.
constexpr int maxchords = 2048;
constexpr int chordslots = 4;

struct StartKey {
    std::uint64_t n1;  // the start angle's bit pattern
    int rx, ry, xc, yc;
    bool operator==(const StartKey&) const = default;
};

struct Chords {
    StartKey key;
    bool valid;
    std::uint64_t used;  // the clock when last asked for: the least recent goes first
    int started;         // how many chord starts are worked out
    int count;           // how many chords from the start are worked out, <= started
    double start[maxchords];
    Point from[maxchords], to[maxchords];
};

Chords chords[chordslots];

void forgetchords() {
    for (Chords& c : chords) c.valid = false;
}

Chords& chordsfor(const StartKey& key) {
    Chords* pick = &chords[0];
    for (Chords& c : chords) {
        if (c.valid && c.key == key) {
            pick = &c;
            break;
        }
        if (!c.valid || (pick->valid && c.used < pick->used)) pick = &c;
    }
    if (!(pick->valid && pick->key == key)) {
        pick->key = key;
        pick->valid = true;
        pick->started = 0;
        pick->count = 0;
    }
    pick->used = ++now;
    return *pick;
}

// How many chords the arc from kept's start to the end has, its starts worked out into
// kept as far as they are not yet; more than maxchords when they would not fit. The
// starts are those eachchord steps through: from the start (from * pi), each the last plus the
// step, while at most the bound. They never decrease, so when the kept ones reach
// beyond the bound the count is how many of them lie at or below it.
int chordcount(Chords& kept, double from, double to) {
    const double bound = to * pie::pi - pie::chordangle;
    const double* first = kept.start;
    if (kept.started > 0 && first[kept.started - 1] > bound)
        return static_cast<int>(std::upper_bound(first, first + kept.started, bound) - first);
    double a = kept.started > 0 ? first[kept.started - 1] + pie::arcstep : from * pie::pi;
    for (; a <= bound; a = a + pie::arcstep) {
        if (kept.started == maxchords) return maxchords + 1;
        kept.start[kept.started++] = a;
    }
    return kept.started;
}

// One byte per screen pixel, all zero between calls: the chords' pixels being gathered.
std::uint8_t mask[kit::screenheight][kit::screenwidth];

bool inside(const Box& b, const kit::View& v) {
    return b.x1 >= v.x1 && b.x2 <= v.x2 && b.y1 >= v.y1 && b.y2 <= v.y2;
}

// The pixels of short lines, as offsets in the mask from the line's first end. Every
// decision traceline makes depends only on the differences of the ends, and it walks
// from one end to the other whichever it starts at, so a line's pixels are its first
// end plus those of the line from (0, 0) to (dx, dy): each pattern is traced once, by
// traceline itself, and marked again from the offsets. Lines reaching farther than
// reach in either direction (no chord of the chart's ellipses does) are traced.
constexpr int reach = 8;
constexpr int patternpixels = reach + 1;  // one per step along the major axis

struct Pattern {
    int count;  // 0 until traced: every line has a pixel
    // Beyond count, the first pixel again, so that marking writes them all, no branch.
    int offsets[patternpixels];
};

Pattern patterns[2 * reach + 1][2 * reach + 1];

const Pattern& patternfor(int dx, int dy) {
    Pattern& p = patterns[dy + reach][dx + reach];
    if (p.count == 0) {
        kit::traceline(0, 0, dx, dy,
                       [&p](int x, int y) { p.offsets[p.count++] = y * kit::screenwidth + x; });
        for (int k = p.count; k < patternpixels; ++k) p.offsets[k] = p.offsets[0];
    }
    return p;
}

// Marks the pixels drwline would set for this chord. Precondition: both ends on the
// screen.
void markline(Point a, Point b) {
    const int dx = b.x - a.x, dy = b.y - a.y;
    if (std::abs(dx) > reach || std::abs(dy) > reach) {
        kit::traceline(a.x, a.y, b.x, b.y, [](int x, int y) { mask[y][x] = 1; });
        return;
    }
    const Pattern& p = patternfor(dx, dy);
    std::uint8_t* first = &mask[a.y][a.x];
    for (int k = 0; k < patternpixels; ++k) first[p.offsets[k]] = 1;
}

bool samechord(Point a, Point b, Point c, Point d) {
    return a.x == c.x && a.y == c.y && b.x == d.x && b.y == d.y;
}

Entry* find(const Key& key) {
    for (Entry& e : entries)
        if (e.valid && e.key == key) return &e;
    return nullptr;
}

Entry& leastrecent() {
    int pick = 0;
    for (int i = 0; i < slots; ++i) {
        if (!entries[i].valid) {
            pick = i;
            break;
        }
        if (entries[i].used < entries[pick].used) pick = i;
    }
    entries[pick].spans = spanstore[pick];
    return entries[pick];
}

// Calls run(xa, xb) for each run of marked bytes of a mask row from x to last, in order,
// clearing them. Only the arc's box holds marks, so the bytes between its right edge and
// the row's end are 0 and may be read with the rest. Sixteen bytes at a time where the
// processor has SSE2: a bit for each marked byte, its runs found from the bits.
template <class Run>
void takeruns(std::uint8_t* row, int x, int last, Run&& run) {
    int open = -1;  // where the run not yet closed starts
#if defined(__SSE2__)
    for (; x <= last && x + 16 <= kit::screenwidth; x += 16) {
        __m128i* chunk = reinterpret_cast<__m128i*>(row + x);
        const unsigned marked = ~static_cast<unsigned>(_mm_movemask_epi8(
                                    _mm_cmpeq_epi8(_mm_loadu_si128(chunk), _mm_setzero_si128()))) &
                                0xFFFFu;
        if (marked == 0) {
            if (open >= 0) run(open, x - 1), open = -1;
            continue;
        }
        _mm_storeu_si128(chunk, _mm_setzero_si128());
        for (int at = 0;;) {
            if (open < 0) {
                const unsigned rest = marked >> at;
                if (rest == 0) break;
                at += __builtin_ctz(rest);
                open = x + at;
            }
            const unsigned gap = (~marked & 0xFFFFu) >> at;
            if (gap == 0) break;  // the run goes on into the next sixteen
            at += __builtin_ctz(gap);
            run(open, x + at - 1);
            open = -1;
        }
    }
#endif
    for (; x <= last; ++x) {
        if (row[x] != 0) {
            row[x] = 0;
            if (open < 0) open = x;
        } else if (open >= 0) {
            run(open, x - 1);
            open = -1;
        }
    }
    if (open >= 0) run(open, x - 1);
}

// Draws the mask's runs inside box in color, clearing them, and keeps them in entry
// while it has room. The runs are painted a slot's worth at a time.
void drawmask(const Box& box, int color, Entry& entry) {
    int count = 0;
    bool whole = true;
    for (int y = box.y1; y <= box.y2; ++y) {
        takeruns(mask[y], box.x1, box.x2, [&](int xa, int xb) {
            if (count == spansperslot) {  // more than a slot holds: it is not kept
                kit::paintspans(color, entry.spans, count);
                count = 0;
                whole = false;
            }
            entry.spans[count++] = {static_cast<std::int16_t>(y), static_cast<std::int16_t>(xa),
                                    static_cast<std::int16_t>(xb)};
        });
    }
    kit::paintspans(color, entry.spans, count);
    entry.count = count;
    entry.valid = whole;
}

// The kept arc with the most chords, at most count, that starts as key does: its pixels
// are those of the first of the chords an arc from there has.
const Entry* longestprefix(const Key& key, int count) {
    const Entry* best = nullptr;
    for (const Entry& e : entries)
        if (e.valid && e.key.n1 == key.n1 && e.key.rx == key.rx && e.key.ry == key.ry &&
            e.key.xc == key.xc && e.key.yc == key.yc && e.chords <= count &&
            (best == nullptr || e.chords > best->chords))
            best = &e;
    return best;
}

void markspans(const Entry& e) {
    for (int i = 0; i < e.count; ++i) {
        const Span s = e.spans[i];
        std::memset(&mask[s.y][s.xa], 1, static_cast<std::size_t>(s.xb - s.xa + 1));
    }
}

Box grown(Box box, Point a, Point b) {
    return {std::min({box.x1, a.x, b.x}), std::min({box.y1, a.y, b.y}),
            std::max({box.x2, a.x, b.x}), std::max({box.y2, a.y, b.y})};
}

// An arc seen for the first time: its chords are worked out once (or taken from an arc
// that starts alike), then drawn as the spans they make, or chord by chord when they
// reach beyond the viewport. The pixels of an arc are the union of its chords', so an
// arc that starts as a kept one and goes on farther has the kept one's pixels and those
// of its further chords.
void drawnew(const Key& key, double from, double to, Ellipse e, int color) {
    Chords& kept = chordsfor({key.n1, e.rx, e.ry, e.xc, e.yc});
    const int count = chordcount(kept, from, to);
    if (count > maxchords) {
        pie::mydugadirect(from, to, e, color);
        return;
    }
    if (count > kept.count) {
        pie::chordends(kept.start + kept.count, count - kept.count, e, kept.from + kept.count,
                       kept.to + kept.count);
        kept.count = count;
    }
    const Point* froms = kept.from;
    const Point* tos = kept.to;
    const Entry* prefix = longestprefix(key, count);
    const int known = prefix != nullptr ? prefix->chords : 0;
    Box box = prefix != nullptr ? prefix->box : Box{kit::screenwidth, kit::screenheight, -1, -1};
    for (int i = known; i < count; ++i) box = grown(box, froms[i], tos[i]);
    if (!inside(box, kit::viewport())) {
        for (int i = 0; i < count; ++i)
            drwline(1, color, froms[i].x, froms[i].y, tos[i].x, tos[i].y);
        return;
    }
    if (prefix != nullptr) markspans(*prefix);
    // Neighbouring chords often have the same ends, and then the same pixels.
    for (int i = known; i < count; ++i)
        if (i == 0 || !samechord(froms[i], tos[i], froms[i - 1], tos[i - 1]))
            markline(froms[i], tos[i]);
    Entry& entry = leastrecent();
    entry.key = key;
    entry.box = box;
    entry.chords = count;
    entry.used = ++now;
    drawmask(box, color, entry);
}

}  // namespace

namespace pie {

bool arcdraws(double from, double to) {
    return from * pi <= to * pi - chordangle;
}

void mydugadirect(double from, double to, Ellipse e, int color) {
    eachchord(from, to, e, [color](Point a, Point b) { drwline(1, color, a.x, a.y, b.x, b.y); });
}

void setarccache(bool on) {
    keeping = on;
    forget();
}

}  // namespace pie

void myduga(double from, double to, Ellipse e, int color) {
    followreset();
    if (!keeping || kit::plain()) {
        pie::mydugadirect(from, to, e, color);
        return;
    }
    if (!pie::arcdraws(from, to)) return;
    const Key key{bitsof(from), bitsof(to), e.rx, e.ry, e.xc, e.yc};
    Entry* entry = find(key);
    if (entry == nullptr) {
        drawnew(key, from, to, e, color);
        return;
    }
    entry->used = ++now;
    if (!inside(entry->box, kit::viewport())) {
        pie::mydugadirect(from, to, e, color);
        return;
    }
    kit::paintspans(color, entry->spans, entry->count);
}
