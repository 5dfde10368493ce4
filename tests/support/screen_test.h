// The one fixture of the tests that draw in-process: each test starts from a fresh kit in
// the graphics mode, its screen all 0, on the built-in backend or one of the test's, and
// may narrow the view to the window's inner area as the start-up does. The kit lets go of
// a test's backend in TearDown, before a derived fixture's backend goes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "tests/support/builtin_chart.h"
#include "tests/support/fresh_kit.h"

// The whole screen, a palette index a pixel.
inline std::vector<std::uint8_t> screencopy() {
    return {kit::screen(), kit::screen() + kit::screenwidth * kit::screenheight};
}

// How many pixels of the screen have colour c.
inline int countof(int c) {
    const std::uint8_t* s = kit::screen();
    return static_cast<int>(std::count(s, s + kit::screenwidth * kit::screenheight, c));
}

class FreshScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { startkit(); }
    void TearDown() override { freshkit.attach(nullptr); }

    // Starts over on a fresh kit attached to backend (nullptr: the built-in one), in the
    // graphics mode.
    void startkit(kit::Backend* backend = nullptr) {
        freshkit.attach(backend);
        res640();
    }
    // The view the start-up narrows the screen to: the window's inner area.
    static void viewinner() { setview(chart::viewx1, chart::viewy1, chart::viewx2, chart::viewy2); }
    // Both: the screen as the program's drawing after its start-up finds it.
    void startinner(kit::Backend* backend = nullptr) {
        startkit(backend);
        viewinner();
    }

    FreshKit freshkit;
};
