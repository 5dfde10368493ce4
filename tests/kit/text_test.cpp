/*
 * Checks how drwstring turns font bytes into screen pixels: bit order, cell spacing, the width
 * limit, input that draws nothing, and clipping. Each test builds a font with makefont, hands it
 * to fontset before drawing, and compares the coloured pixels with a set, rectangle or count
 * worked out by hand.
 */
#include <string>

#include "tests/kit/kit_fixture.h"

namespace {

// Sizes are stored unchecked, so a test can ask for an undrawable font. A glyph starts at 16 times
// its code whatever the height.
Font makefont(int width, int height) {
    Font f{};
    f.width = static_cast<std::uint8_t>(width);
    f.height = static_cast<std::uint8_t>(height);
    // Glyph 'A': row r has only pixel r % 8 set. Glyph 'B': every bit set.
    for (int r = 0; r < 16; ++r) {
        f.data[16 * 'A' + r] = static_cast<std::uint8_t>(0x80 >> (r % 8));
        f.data[16 * 'B' + r] = 0xFF;
    }
    f.data[16 * 0xC0] = 0x81;  // a code page 866 glyph, row 0 only
    return f;
}

constexpr int fg = 14, bg = 1;

TEST_F(KitTest, GlyphBitSevenIsLeftmostAndCellBackgroundIsPainted) {
    const Font f = makefont(8, 16);
    fontset(&f);
    drwstring(1, fg, bg, "A", 100, 50);
    Pixels want;
    for (int r = 0; r < 16; ++r) want.insert({100 + r % 8, 50 + r});
    EXPECT_EQ(pixelsof(fg), want);
    // One set pixel in each of 16 rows leaves 128 - 16 = 112 for the background.
    EXPECT_EQ(countof(bg), 8 * 16 - 16);
    EXPECT_EQ(pixelsof(fg).size() + pixelsof(bg).size(), rect(100, 50, 107, 65).size());
}

TEST_F(KitTest, CellsStandSideBySideAtFontWidth) {
    const Font f = makefont(5, 3);
    fontset(&f);
    const char text[] = {'B', 'A', static_cast<char>(0xC0), 0};
    drwstring(1, fg, bg, text, 10, 10);
    Pixels want = rect(10, 10, 14, 12);           // B: the whole 5 x 3 cell
    want.insert({{15, 10}, {16, 11}, {17, 12}});  // A: the diagonal
    want.insert({20, 10});                        // 0x81: bit 0 lies beyond width 5
    EXPECT_EQ(pixelsof(fg), want);
    EXPECT_EQ(pixelsof(fg).size() + pixelsof(bg).size(), 15u * 3u);
}

TEST_F(KitTest, TextWiderThan1024PixelsLosesItsLastCharacters) {
    const Font f = makefont(8, 16);
    fontset(&f);
    drwstring(1, fg, bg, std::string(200, 'B').c_str(), -500, 0);  // 128 cells: -500..523
    EXPECT_TRUE(onlyrect(fg, 0, 0, 523, 15));

    const Font narrow = makefont(3, 1);
    fontset(&narrow);
    // 341 cells take 1023 pixels; one more would reach 1026, so it is dropped whole, not cut at
    // 1024.
    drwstring(1, 2, 2, std::string(400, 'B').c_str(), -500, 100);  // 341 cells: -500..522
    EXPECT_TRUE(onlyrect(2, 0, 100, 522, 100));
}

TEST_F(KitTest, TextDrawsNothingWhenEmptyOrUndrawable) {
    Font f = makefont(8, 16);
    fontset(&f);
    drwstring(1, fg, bg, "", 10, 10);
    drwstring(0, fg, bg, "B", 10, 10);
    // Each pair puts just one size out of range: width 0 or 9, height 0 or 17.
    for (auto [w, h] : {std::pair{0, 16}, std::pair{9, 16}, std::pair{8, 0}, std::pair{8, 17}}) {
        f = makefont(w, h);
        fontset(&f);
        drwstring(1, fg, bg, "B", 10, 10);
    }
    EXPECT_EQ(countof(0), 640 * 480);
    EXPECT_FALSE(kit::takechanged());
}

TEST_F(KitTest, TextIsCutToViewport) {
    const Font f = makefont(8, 16);
    fontset(&f);
    setview(20, 20, 619, 459);
    drwstring(1, fg, bg, "BB", 10, 450);
    // The two cells span x 10..25 and y 450..465 before the cut.
    EXPECT_TRUE(onlyrect(fg, 20, 450, 25, 459));
    drwstring(1, fg, bg, "BB", 10, -16);  // wholly above
    EXPECT_EQ(countof(bg), 0);
}

}  // namespace
