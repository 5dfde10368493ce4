// Kept arcs: an arc's pixels kept as spans and drawn again in one call, with the chords'
// ends they come from kept by where the arc starts.
//
// An arc's pixels depend only on its six arguments while no chord needs cutting to the
// viewport, and then they are the union of the chords' Bresenham lines. So an arc whose
// chord ends all lie in the viewport is kept as its pixel rows, one horizontal span per
// run, and drawn again as those spans. An arc that reaches beyond the viewport is always
// drawn chord by chord, since the kit's cutting moves the chords' ends.
//
// The chords of an arc depend on its start and its ellipse, and its end only says how many
// there are: arcs that start alike (every rim arc starts at the leftmost point) share
// their chords up to where the shorter stops, so only the starts and chords past the kept
// ones are worked out.
//
// Moved arcs: the same arc around another centre (a pulled-out slice's, frame after
// frame) is the kept one moved, when every chord of the kept one moves with the centre
// (quick_trig.h says when): then each chord end around the new centre is the kept one
// moved by the centres' difference, wherever it lands on the screen, and a line's pixels
// depend only on the difference of its ends (below), so while the moved ends all lie in
// the viewport, where no chord is cut, the arc's pixels are the kept ones moved.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/kit/kit.h"
#include "render/arc.h"
#include "render/geometry.h"
#include "render/shortcuts/quick_trig.h"
#include "render/shortcuts/shortcuts.h"
#include "render/shortcuts/state.h"

namespace pie::shortcuts {

namespace {

using kit::Span;

// ---- Kept chords ------------------------------------------------------------------------

// The kept chords of arcs that start as key says, the least recently asked for making room.
Chords& chordsfor(const StartKey& key) {
    Chords* pick = &state.chords[0];
    for (Chords& c : state.chords) {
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
    pick->used = ++state.now;
    return *pick;
}

// How many chords the arc from kept's start to the end has, its starts worked out into
// kept as far as they are not yet; more than maxchords when they would not fit. The
// starts are those myduga's plain path steps through: from the start (from * pi), each the
// last plus the step, while at most the bound. They never decrease, so when the kept ones reach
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

bool inside(const Box& b, const kit::View& v) {
    return b.x1 >= v.x1 && b.x2 <= v.x2 && b.y1 >= v.y1 && b.y2 <= v.y2;
}

// ---- Chord patterns ---------------------------------------------------------------------
//
// The pixels of short lines, as offsets in the mask from the line's first end. Every
// decision traceline makes depends only on the differences of the ends, and it walks
// from one end to the other whichever it starts at, so a line's pixels are its first
// end plus those of the line from (0, 0) to (dx, dy): each pattern is traced once, by
// traceline itself, and marked again from the offsets. Lines reaching farther than
// reach in either direction (no chord of the chart's ellipses does) are traced.
constexpr int reach = patternreach;

const Pattern& patternfor(int dx, int dy) {
    Pattern& p = state.patterns[dy + reach][dx + reach];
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
        kit::traceline(a.x, a.y, b.x, b.y, [](int x, int y) { state.mask[y][x] = 1; });
        return;
    }
    const Pattern& p = patternfor(dx, dy);
    std::uint8_t* first = &state.mask[a.y][a.x];
    for (int k = 0; k < patternpixels; ++k) first[p.offsets[k]] = 1;
}

bool samechord(Point a, Point b, Point c, Point d) {
    return a.x == c.x && a.y == c.y && b.x == d.x && b.y == d.y;
}

// The kept arc with this key, or else one with the same angles and radii around another
// centre whose chords all move with it; nullptr when there is neither.
KeptArc* find(const ArcKey& key) {
    KeptArc* moved = nullptr;
    for (KeptArc& a : state.arcs) {
        if (!a.valid || a.key.n1 != key.n1 || a.key.n2 != key.n2 || a.key.rx != key.rx ||
            a.key.ry != key.ry)
            continue;
        if (a.key.xc == key.xc && a.key.yc == key.yc) return &a;
        if (a.movable && moved == nullptr) moved = &a;
    }
    return moved;
}

// The kept arc's spans moved by (dx, dy), painted.
void paintmoved(const KeptArc& a, int dx, int dy, int color) {
    for (int i = 0; i < a.count; ++i) {
        const Span s = a.spans[i];
        state.moved[i] = {static_cast<std::int16_t>(s.y + dy), static_cast<std::int16_t>(s.xa + dx),
                          static_cast<std::int16_t>(s.xb + dx)};
    }
    kit::paintspans(color, state.moved, a.count);
}

KeptArc& leastrecent() {
    int pick = 0;
    for (int i = 0; i < arcslots; ++i) {
        if (!state.arcs[i].valid) {
            pick = i;
            break;
        }
        if (state.arcs[i].used < state.arcs[pick].used) pick = i;
    }
    state.arcs[pick].spans = state.spanstore[pick];
    return state.arcs[pick];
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
void drawmask(const Box& box, int color, KeptArc& entry) {
    int count = 0;
    bool whole = true;
    for (int y = box.y1; y <= box.y2; ++y) {
        takeruns(state.mask[y], box.x1, box.x2, [&](int xa, int xb) {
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
const KeptArc* longestprefix(const ArcKey& key, int count) {
    const KeptArc* best = nullptr;
    for (const KeptArc& e : state.arcs)
        if (e.valid && e.key.n1 == key.n1 && e.key.rx == key.rx && e.key.ry == key.ry &&
            e.key.xc == key.xc && e.key.yc == key.yc && e.chords <= count &&
            (best == nullptr || e.chords > best->chords))
            best = &e;
    return best;
}

void markspans(const KeptArc& e) {
    for (int i = 0; i < e.count; ++i) {
        const Span s = e.spans[i];
        std::memset(&state.mask[s.y][s.xa], 1, static_cast<std::size_t>(s.xb - s.xa + 1));
    }
}

Box grown(Box box, Point a, Point b) {
    return {std::min({box.x1, a.x, b.x}), std::min({box.y1, a.y, b.y}),
            std::max({box.x2, a.x, b.x}), std::max({box.y2, a.y, b.y})};
}

// The chords of the arc from its start key: the starts and ends worked out as far as they
// are not yet kept, in *count how many; nullptr when the arc has more than are kept.
const Chords* chordsof(const ArcKey& key, double from, double to, Ellipse e, int* count) {
    Chords& kept = chordsfor({key.n1, e.rx, e.ry, e.xc, e.yc});
    *count = chordcount(kept, from, to);
    if (*count > maxchords) return nullptr;
    if (*count > kept.count) {
        pie::chordends(kept.start + kept.count, *count - kept.count, e, kept.from + kept.count,
                       kept.to + kept.count, kept.movable + kept.count);
        kept.count = *count;
    }
    return &kept;
}

// The line hook sees each chord as the plain path's drwline shows it, in drawing order.
void hookchords(const Chords& kept, int count, int color) {
    for (int i = 0; i < count; ++i)
        kit::hookline(color, kept.from[i].x, kept.from[i].y, kept.to[i].x, kept.to[i].y);
}

// An arc seen for the first time: its chords are worked out once (or taken from an arc
// that starts alike), then drawn as the spans they make, or chord by chord when they
// reach beyond the viewport. The pixels of an arc are the union of its chords', so an
// arc that starts as a kept one and goes on farther has the kept one's pixels and those
// of its further chords. False when the arc has more chords than are kept.
bool drawnew(const ArcKey& key, double from, double to, Ellipse e, int color) {
    int count = 0;
    const Chords* kept = chordsof(key, from, to, e, &count);
    if (kept == nullptr) return false;
    const Point* froms = kept->from;
    const Point* tos = kept->to;
    const KeptArc* prefix = longestprefix(key, count);
    const int known = prefix != nullptr ? prefix->chords : 0;
    Box box = prefix != nullptr ? prefix->box : Box{kit::screenwidth, kit::screenheight, -1, -1};
    for (int i = known; i < count; ++i) box = grown(box, froms[i], tos[i]);
    if (!inside(box, kit::viewport())) {
        for (int i = 0; i < count; ++i)
            drwline(1, color, froms[i].x, froms[i].y, tos[i].x, tos[i].y);
        return true;
    }
    if (prefix != nullptr) markspans(*prefix);
    // Neighbouring chords often have the same ends, and then the same pixels.
    for (int i = known; i < count; ++i)
        if (i == 0 || !samechord(froms[i], tos[i], froms[i - 1], tos[i - 1]))
            markline(froms[i], tos[i]);
    KeptArc& entry = leastrecent();
    entry.key = key;
    entry.box = box;
    entry.chords = count;
    entry.movable =
        std::all_of(kept->movable, kept->movable + count, [](std::uint8_t m) { return m != 0; });
    entry.used = ++state.now;
    drawmask(box, color, entry);
    if (kit::linehooked()) hookchords(*kept, count, color);
    return true;
}

}  // namespace

bool arc(double from, double to, Ellipse e, int color) {
    if (kit::plain()) return false;
    if (!pie::arcdraws(from, to)) return true;  // not a chord to draw
    const ArcKey key{bitsof(from), bitsof(to), e.rx, e.ry, e.xc, e.yc};
    KeptArc* entry = find(key);
    if (entry == nullptr) return drawnew(key, from, to, e, color);
    entry->used = ++state.now;
    const int dx = e.xc - entry->key.xc, dy = e.yc - entry->key.yc;
    const Box& b = entry->box;
    if (dx == 0 && dy == 0) {
        if (!inside(b, kit::viewport())) return false;
        kit::paintspans(color, entry->spans, entry->count);
    } else {
        if (!inside({b.x1 + dx, b.y1 + dy, b.x2 + dx, b.y2 + dy}, kit::viewport()))
            return drawnew(key, from, to, e, color);
        paintmoved(*entry, dx, dy, color);
    }
    if (kit::linehooked()) {
        int count = 0;
        const Chords* kept = chordsof(key, from, to, e, &count);
        hookchords(*kept, count, color);
    }
    return true;
}

}  // namespace pie::shortcuts
