#include "render/kept_trig.h"

#include <cmath>
#include <cstdint>

#include "platform/kit/kit_state.h"

namespace {

// Direct-mapped by the angle's bits: a draw asks for a few dozen angles, and two that
// share a slot only cost each other a library call.
constexpr int slots = 128;

struct Kept {
    std::uint64_t bits;
    bool valid;
    pie::SinCos value;
};

Kept kept[slots];
bool keeping = true;

std::uint64_t bitsof(double t) {
    return __builtin_bit_cast(std::uint64_t, t);
}

int slotof(std::uint64_t bits) {
    return static_cast<int>((bits * 0x9E3779B97F4A7C15ull) >> 57);
}

pie::SinCos library(double t) {
    return {std::sin(t), std::cos(t)};
}

}  // namespace

namespace pie {

SinCos sincosat(double t) {
    if (!keeping || kit::plain()) return library(t);
    const std::uint64_t bits = bitsof(t);
    Kept& k = kept[slotof(bits)];
    if (!(k.valid && k.bits == bits)) k = {bits, true, library(t)};
    return k.value;
}

void setkepttrig(bool on) {
    keeping = on;
    for (Kept& k : kept) k.valid = false;
}

}  // namespace pie
