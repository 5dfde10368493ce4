#include "render/shortcuts/state.h"

#include "platform/kit/kit.h"

namespace pie::shortcuts {

State state;

namespace {

// The mask is all zero between calls already; everything else is forgotten.
void forget() {
    for (KeptArc& a : state.arcs) a.valid = false;
    for (Chords& c : state.chords) c.valid = false;
    state.now = 0;
    for (auto& row : state.patterns)
        for (Pattern& p : row) p.count = 0;
    for (KeptSinCos& k : state.sincos) k.valid = false;
}

// Handed to the kit before the program starts, so that every kit::reset forgets.
[[maybe_unused]] const bool forgetsonreset = (kit::onreset(&forget), true);

}  // namespace

}  // namespace pie::shortcuts
