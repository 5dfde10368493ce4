// What the pull-out benchmarks share: a steady clock read around the part timed, and a
// backend whose pointer presses at once, so a pull-out's hold ends at its first poll.
#pragma once

#include <chrono>

#include "platform/kit/backend.h"
#include "platform/kit/kit_state.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Answers every poll with the left button down, so the hold ends at its first poll.
class PressingBackend : public kit::Backend {
  public:
    void pollpointer() override { kit::pointerbuttons(1); }
};

}  // namespace bench
