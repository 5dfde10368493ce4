#include <cstring>
#include <string>

#include "platform/kit/cells.h"
#include "tests/platform/kit/kit_fixture.h"

namespace {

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
    drwstring(1, 2, 2, std::string(400, 'B').c_str(), -500, 100);  // 341 cells: -500..522
    EXPECT_TRUE(onlyrect(2, 0, 100, 522, 100));
}

TEST_F(KitTest, TextDrawsNothingWhenEmptyOrUndrawable) {
    Font f = makefont(8, 16);
    fontset(&f);
    drwstring(1, fg, bg, "", 10, 10);
    drwstring(0, fg, bg, "B", 10, 10);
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
    EXPECT_TRUE(onlyrect(fg, 20, 450, 25, 459));
    drwstring(1, fg, bg, "BB", 10, -16);  // wholly above
    EXPECT_EQ(countof(bg), 0);
}

}  // namespace

// Glyphs beyond the font record (cells.h): a marked character in the cells its mark says,
// its glyph from the table, every other byte through the font record as before.
namespace {

// U+00E9: only the leftmost column; U+4E2D, two cells: only the rightmost of its 16.
const CellGlyph testglyphs[] = {
    {0xE9,
     1,
     {0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000,
      0x8000, 0x8000, 0x8000, 0x8000, 0x8000}},
    {0x4E2D, 2, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
};
const char marked[] =
    "B\x01\xc3\xa9\x02\xe4\xb8\xad"
    "B";

TEST_F(KitTest, MarkedCharactersTakeTheirCellsWithTheirGlyphs) {
    const Font f = makefont(8, 16);
    fontset(&f);
    glyphset(testglyphs, 2);
    EXPECT_EQ(textcells(marked), 5);
    drwstring(1, fg, bg, marked, 100, 50);
    Pixels want = rect(100, 50, 107, 65);  // B
    want.merge(rect(108, 50, 108, 65));    // é's column
    want.merge(rect(131, 50, 131, 65));    // 中's last column, 16 pixels on
    want.merge(rect(132, 50, 139, 65));    // B after the wide cell
    EXPECT_EQ(pixelsof(fg), want);
    EXPECT_EQ(pixelsof(fg).size() + pixelsof(bg).size(), rect(100, 50, 139, 65).size());
    glyphset(nullptr, 0);  // the same bytes through the font record alone: one cell each
    EXPECT_EQ(textcells(marked), static_cast<int>(std::strlen(marked)));
}

TEST_F(KitTest, AMarkedCharacterTheTableLacksIsABoxAndCellsAreClipped) {
    const Font f = makefont(8, 16);
    fontset(&f);
    glyphset(testglyphs, 2);
    drwstring(1, fg, bg, "\x01\xe2\x82\xac", 10, 10);  // U+20AC, not in the table
    Pixels box = rect(11, 12, 16, 12);
    box.merge(rect(11, 23, 16, 23));
    box.merge(rect(11, 12, 11, 23));
    box.merge(rect(16, 12, 16, 23));
    EXPECT_EQ(pixelsof(fg), box);
    // The wide glyph cut by the viewport on its right: its last column is not drawn.
    setview(0, 0, 330, 479);
    drwstring(1, 5, 6, "\x02\xe4\xb8\xad", 320, 100);
    EXPECT_TRUE(onlyrect(6, 320, 100, 330, 115));
    EXPECT_EQ(countof(5), 0);
}

}  // namespace
