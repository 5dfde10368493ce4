// A fresh kit for the length of one test: reset on entry, attached to the given backend
// or the built-in one, and reset again on exit, so the next test starts from a clean
// machine and the kit never points at a backend that has gone. Declare the backend
// before the guard, so the guard lets go of it first.
#pragma once

#include "platform/kit/kit_state.h"

class FreshKit {
  public:
    explicit FreshKit(kit::Backend* backend = nullptr) { kit::reset(backend); }
    ~FreshKit() { kit::reset(nullptr); }
    FreshKit(const FreshKit&) = delete;
    FreshKit& operator=(const FreshKit&) = delete;

    // Starts over, now attached to backend (which outlives the guard).
    void attach(kit::Backend* backend) { kit::reset(backend); }
};

// The kit and the renderer on their plain paths while one lives (kit::setplain): the
// reference the shortcuts are held to.
class PlainPaths {
  public:
    explicit PlainPaths(bool plain = true) { kit::setplain(plain); }
    ~PlainPaths() { kit::setplain(false); }
    PlainPaths(const PlainPaths&) = delete;
    PlainPaths& operator=(const PlainPaths&) = delete;
};
