// Kept sines: the library's sine and cosine of an angle, kept by the angle's bits. A kept
// pair is the library's answer for that very angle (the same bits), so handing it out
// again cannot change a value.
#include <cmath>
#include <cstdint>

#include "platform/kit/kit.h"
#include "render/geometry.h"
#include "render/shortcuts/shortcuts.h"
#include "render/shortcuts/state.h"

namespace pie::shortcuts {

namespace {

// Direct-mapped by the angle's bits: a draw asks for a few dozen angles, and two that
// share a slot only cost each other a library call.
static_assert(sincosslots == 128, "slotof takes the top 7 bits");
int slotof(std::uint64_t bits) {
    return static_cast<int>((bits * 0x9E3779B97F4A7C15ull) >> 57);
}

}  // namespace

bool keptsincos(double t, SinCos* out) {
    if (kit::plain()) return false;
    const std::uint64_t bits = bitsof(t);
    KeptSinCos& k = state.sincos[slotof(bits)];
    if (!(k.valid && k.bits == bits)) k = {bits, true, {std::sin(t), std::cos(t)}};
    *out = k.value;
    return true;
}

}  // namespace pie::shortcuts
