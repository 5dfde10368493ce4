#include "render/arc.h"

#include <algorithm>
#include <cstdint>

#include "platform/kit/bresenham.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "render/geometry.h"

namespace {

using pie::Point;

// Calls chord(from, to) for every chord of the arc in drawing order. t accumulates the
// steps, and the bound is formed from n2M_PI before every chord.
template <class F>
void eachchord(double n1M_PI, double n2M_PI, int Rx, int Ry, int xc, int yc, F&& chord) {
    double t = n1M_PI * pie::pi;
    while (t <= n2M_PI * pie::pi - pie::chordangle) {
        chord(pie::toppointat(t, xc, yc, Rx, Ry),
              pie::toppointat(t + pie::chordangle, xc, yc, Rx, Ry));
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

struct Span {
    std::int16_t y, xa, xb;
};

constexpr int slots = 64;
constexpr int spansperslot = 256;  // a whole ellipse of radius 75 x 30 takes about 120

// The entries are looked up by scanning their keys, so the spans are kept apart.
struct Entry {
    Key key;
    bool valid;
    std::uint64_t used;  // the clock when last drawn: the least recent goes first
    Box box;             // every chord end lies in it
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

void forget() {
    for (Entry& e : entries) e.valid = false;
    now = 0;
    keptsince = kit::resetcount();
}

// Starts afresh, keeping on, once the kit has been reset since the last look.
void followreset() {
    if (keptsince == kit::resetcount()) return;
    keeping = true;
    forget();
}

// The chords of the arc being worked out. The longest arc the renderer asks for, a full
// turn, has 1,973; longer ones are drawn chord by chord.
constexpr int maxchords = 4096;
Point froms[maxchords], tos[maxchords];

// One byte per screen pixel, all zero between calls: the chords' pixels being gathered.
std::uint8_t mask[kit::screenheight][kit::screenwidth];

bool inside(const Box& b, const kit::View& v) {
    return b.x1 >= v.x1 && b.x2 <= v.x2 && b.y1 >= v.y1 && b.y2 <= v.y2;
}

// Marks the pixels drwline would set for this chord. Precondition: both ends on the
// screen.
void markline(Point a, Point b) {
    kit::traceline(a.x, a.y, b.x, b.y, [](int x, int y) { mask[y][x] = 1; });
}

void drawspan(int color, Span s) {
    drwfillbox(1, color, s.xa, s.y, s.xb, s.y);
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

// Draws the mask's runs inside box in color, clearing them, and keeps them in entry
// while it has room.
void drawmask(const Box& box, int color, Entry& entry) {
    entry.count = 0;
    for (int y = box.y1; y <= box.y2; ++y) {
        std::uint8_t* row = mask[y];
        for (int x = box.x1; x <= box.x2; ++x) {
            if (row[x] == 0) continue;
            const int xa = x;
            while (x < box.x2 && row[x + 1] != 0) ++x;
            for (int i = xa; i <= x; ++i) row[i] = 0;
            const Span s{static_cast<std::int16_t>(y), static_cast<std::int16_t>(xa),
                         static_cast<std::int16_t>(x)};
            drawspan(color, s);
            if (entry.count < spansperslot) entry.spans[entry.count] = s;
            ++entry.count;
        }
    }
    entry.valid = entry.count <= spansperslot;
}

// An arc seen for the first time: its chords are worked out once, then drawn as the
// spans they make, or chord by chord when they reach beyond the viewport.
void drawnew(const Key& key, double n1M_PI, double n2M_PI, int Rx, int Ry, int xc, int yc,
             int color) {
    int count = 0;
    Box box{kit::screenwidth, kit::screenheight, -1, -1};
    eachchord(n1M_PI, n2M_PI, Rx, Ry, xc, yc, [&](Point a, Point b) {
        if (count < maxchords) {
            froms[count] = a;
            tos[count] = b;
        }
        ++count;
        box = {std::min({box.x1, a.x, b.x}), std::min({box.y1, a.y, b.y}),
               std::max({box.x2, a.x, b.x}), std::max({box.y2, a.y, b.y})};
    });
    if (count > maxchords) {
        pie::mydugadirect(n1M_PI, n2M_PI, Rx, Ry, xc, yc, color);
        return;
    }
    if (!inside(box, kit::viewport())) {
        for (int i = 0; i < count; ++i)
            drwline(1, color, froms[i].x, froms[i].y, tos[i].x, tos[i].y);
        return;
    }
    for (int i = 0; i < count; ++i) markline(froms[i], tos[i]);
    Entry& entry = leastrecent();
    entry.key = key;
    entry.box = box;
    entry.used = ++now;
    drawmask(box, color, entry);
}

}  // namespace

namespace pie {

bool arcdraws(double n1M_PI, double n2M_PI) {
    return n1M_PI * pi <= n2M_PI * pi - chordangle;
}

void mydugadirect(double n1M_PI, double n2M_PI, int Rx, int Ry, int xc, int yc, int color) {
    eachchord(n1M_PI, n2M_PI, Rx, Ry, xc, yc,
              [color](Point a, Point b) { drwline(1, color, a.x, a.y, b.x, b.y); });
}

void setarccache(bool on) {
    keeping = on;
    forget();
}

}  // namespace pie

void myduga(double n1M_PI, double n2M_PI, int Rx, int Ry, int xc, int yc, int color) {
    followreset();
    if (!keeping) {
        pie::mydugadirect(n1M_PI, n2M_PI, Rx, Ry, xc, yc, color);
        return;
    }
    if (!pie::arcdraws(n1M_PI, n2M_PI)) return;
    const Key key{bitsof(n1M_PI), bitsof(n2M_PI), Rx, Ry, xc, yc};
    Entry* entry = find(key);
    if (entry == nullptr) {
        drawnew(key, n1M_PI, n2M_PI, Rx, Ry, xc, yc, color);
        return;
    }
    entry->used = ++now;
    if (!inside(entry->box, kit::viewport())) {
        pie::mydugadirect(n1M_PI, n2M_PI, Rx, Ry, xc, yc, color);
        return;
    }
    for (int i = 0; i < entry->count; ++i) drawspan(color, entry->spans[i]);
}
