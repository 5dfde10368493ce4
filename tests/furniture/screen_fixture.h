// A fresh 640 x 480 kit with a made-up 8 x 16 font whose glyph rows are a known function
// of the character code and the row, and a way to say which colour a text cell pixel
// must have.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>

#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "tests/support/builtin_chart.h"
#include "tests/support/screen_test.h"

namespace furnituretest {

// Row r of glyph c. Every glyph, space included, has set and clear pixels in most rows,
// the leftmost and rightmost columns among them, and neighbouring rows and codes differ.
inline std::uint8_t glyphrow(unsigned char c, int r) {
    return static_cast<std::uint8_t>(c * 0x9D + r * 0x3B + 0x5A);
}

// Pixel k (0 = left) of row r of glyph c is set.
inline bool glyphbit(unsigned char c, int r, int k) {
    return ((glyphrow(c, r) >> (7 - k)) & 1) != 0;
}

inline Font makefont() {
    Font font{};
    font.width = 8;
    font.height = 16;
    for (int c = 0; c < 256; ++c) {
        for (int r = 0; r < 16; ++r)
            font.data[16 * c + r] = glyphrow(static_cast<unsigned char>(c), r);
    }
    return font;
}

// Where the text drawn at (x0, y0) covers (x, y): -1 outside its cells, else whether the
// glyph bit there is set (1) or clear (0).
inline int textbit(const char* text, int x0, int y0, int x, int y) {
    const int length = static_cast<int>(std::strlen(text));
    if (y < y0 || y >= y0 + 16 || x < x0 || x >= x0 + 8 * length) return -1;
    const auto c = static_cast<unsigned char>(text[(x - x0) / 8]);
    return glyphbit(c, y - y0, (x - x0) % 8) ? 1 : 0;
}

// Fresh kit in the graphics mode with the test font, screen all 0.
class ScreenTest : public FreshScreenTest {
  protected:
    void SetUp() override {
        FreshScreenTest::SetUp();
        const Font font = makefont();
        fontset(&font);
    }

    // Compares the whole screen with expected(x, y) and reports the first few pixels
    // that differ and how many do.
    static ::testing::AssertionResult screenis(const std::function<int(int, int)>& expected) {
        int wrong = 0;
        std::string first;
        for (int y = 0; y < kit::screenheight; ++y) {
            for (int x = 0; x < kit::screenwidth; ++x) {
                const int want = expected(x, y);
                const int got = kit::pixel(x, y);
                if (got == want) continue;
                if (++wrong <= 5) {
                    first += " (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                             std::to_string(got) + " not " + std::to_string(want) + ";";
                }
            }
        }
        if (wrong == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wrong << " pixels differ:" << first;
    }
};

// The colour table of the start-up: slices 1..12, frame 100, close box 102, background 0.
inline constexpr const int (&startcolors)[16] = chart::colors;

// A chart value with the start-up's colour table and this window, frame band and title.
inline Chart windowchart(int x1, int y1, int x2, int y2, int w, const std::string& title = "") {
    Chart c;
    c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2, c.w = w;
    c.title = title;
    std::copy(std::begin(startcolors), std::end(startcolors), c.color);
    return c;
}

}  // namespace furnituretest
