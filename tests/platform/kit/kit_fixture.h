// What the kit's tests share: a fresh kit in the graphics mode (tests/support/screen_test.h)
// with nothing noted as changed yet, and the screen read back as sets of pixels.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "tests/support/screen_test.h"

using Pixels = std::set<std::pair<int, int>>;

// Every pixel of colour c on the screen.
inline Pixels pixelsof(int c) {
    Pixels found;
    for (int y = 0; y < kit::screenheight; ++y)
        for (int x = 0; x < kit::screenwidth; ++x)
            if (kit::pixel(x, y) == c) found.insert({x, y});
    return found;
}

// Whether the pixels of colour c are exactly the rectangle xa..xb x ya..yb; names the
// first pixel that is not.
inline testing::AssertionResult onlyrect(int c, int xa, int ya, int xb, int yb) {
    for (int y = 0; y < kit::screenheight; ++y)
        for (int x = 0; x < kit::screenwidth; ++x) {
            const bool inside = x >= xa && x <= xb && y >= ya && y <= yb;
            if ((kit::pixel(x, y) == c) != inside)
                return testing::AssertionFailure()
                       << "(" << x << ", " << y << ") has colour " << int(kit::pixel(x, y));
        }
    return testing::AssertionSuccess();
}

// The rectangle xa..xb x ya..yb as a pixel set.
inline Pixels rect(int xa, int ya, int xb, int yb) {
    Pixels r;
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) r.insert({x, y});
    return r;
}

class KitTest : public FreshScreenTest {
  protected:
    void SetUp() override {
        FreshScreenTest::SetUp();
        kit::takechanged();
    }
};
