// Everything the renderer's shortcuts keep, in one state (state.cpp) that kit::reset
// starts afresh: a reset kit is a new machine, and what was kept for the old one goes.
// Plain records without initialisers, so that the state needs no code run at start: a
// static state starts all zero, which is a fresh one.
#pragma once

#include <cstdint>

#include "platform/kit/kit.h"
#include "render/geometry.h"

namespace pie::shortcuts {

// ---- Kept arcs (kept_arcs.cpp) ----------------------------------------------------------

struct ArcKey {
    std::uint64_t n1, n2;  // the angles' bit patterns: exactly the same arguments
    int rx, ry, xc, yc;
    bool operator==(const ArcKey&) const = default;
};

inline constexpr int arcslots = 64;
inline constexpr int spansperslot = 256;  // a whole ellipse of radius 75 x 30 takes about 120

// The entries are looked up by scanning their keys, so the spans are kept apart.
struct KeptArc {
    ArcKey key;
    bool valid;
    bool movable;        // every chord moves with the centre (quick_trig.h)
    std::uint64_t used;  // the clock when last drawn: the least recent goes first
    Box box;             // every chord end lies in it
    int chords;          // how many chords the arc has
    int count;
    kit::Span* spans;  // spansperslot of them
};

// The chord starts and ends worked out, kept by where the arc starts (kept_arcs.cpp says
// why). The longest arc the renderer asks for, a full turn, has 1,973 chords; longer ones
// are drawn chord by chord.
inline constexpr int maxchords = 2048;
inline constexpr int chordslots = 4;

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
    std::uint8_t movable[maxchords];  // whether chord i moves with the centre
};

// The pixels of a short line from (0, 0), as offsets on the screen (kept_arcs.cpp).
inline constexpr int patternreach = 8;
inline constexpr int patternpixels = patternreach + 1;  // one per step along the major axis
struct Pattern {
    int count;  // 0 until traced: every line has a pixel
    // Beyond count, the first pixel again, so that marking writes them all, no branch.
    int offsets[patternpixels];
};

// ---- Kept sines (kept_trig.cpp) ---------------------------------------------------------

inline constexpr int sincosslots = 128;
struct KeptSinCos {
    std::uint64_t bits;
    bool valid;
    SinCos value;
};

// ---- The state --------------------------------------------------------------------------

struct State {
    KeptArc arcs[arcslots];
    kit::Span spanstore[arcslots][spansperslot];
    Chords chords[chordslots];
    std::uint64_t now;  // the clock of arcs and chords
    Pattern patterns[2 * patternreach + 1][2 * patternreach + 1];
    // One byte per screen pixel, all zero between calls: the chords' pixels being gathered.
    // Scratch, never kept from one arc to the next.
    std::uint8_t mask[kit::screenheight][kit::screenwidth];
    // Scratch: a kept arc's spans moved to another centre.
    kit::Span moved[spansperslot];
    KeptSinCos sincos[sincosslots];
};

extern State state;

// A double's bit pattern. The compilers' builtin stands in for std::bit_cast, which the
// C++ library of the WebAssembly build lacks.
inline std::uint64_t bitsof(double value) {
    return __builtin_bit_cast(std::uint64_t, value);
}

}  // namespace pie::shortcuts
