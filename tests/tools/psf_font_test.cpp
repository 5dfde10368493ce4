// The PSF reader: which glyph lands on which code page 866 byte, and refusal of bad fonts.

#include "tools/psf_font.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/tools/psf_fixtures.h"

namespace {

// Checks every one of the 256 cells: the listed ones hold the given fixture glyph, all
// others are blank.
void expectcells(const Font& font, const std::map<int, int>& expected) {
    // These two checks do not end the function, so a wrong size is reported along with the cells.
    // cellglyph takes 16 bytes per cell whatever the height says.
    EXPECT_EQ(font.width, 8);
    EXPECT_EQ(font.height, 16);
    for (int c = 0; c < 256; ++c) {
        const auto it = expected.find(c);
        EXPECT_EQ(cellglyph(font, c), it == expected.end() ? blankcell : it->second)
            << "cp866 byte 0x" << std::hex << c;
    }
}

TEST(Cp866, HasTheStandardCharactersAndNoneTwice) {
    const std::pair<std::uint8_t, char32_t> known[] = {
        {0x00, 0x0000}, {0x41, U'A'}, {0x7F, 0x007F}, {0x80, U'А'}, {0x9F, U'Я'},
        {0xA0, U'а'},   {0xAF, U'п'}, {0xB0, U'░'},   {0xB3, U'│'}, {0xC9, U'╔'},
        {0xDB, U'█'},   {0xDF, U'▀'}, {0xE0, U'р'},   {0xEF, U'я'}, {0xF0, U'Ё'},
        {0xF1, U'ё'},   {0xF6, U'Ў'}, {0xF8, U'°'},   {0xF9, U'∙'}, {0xFA, U'·'},
        {0xFB, U'√'},   {0xFC, U'№'}, {0xFD, U'¤'},   {0xFE, U'■'}, {0xFF, 0x00A0},
    };
    // The unary plus turns the byte into an int, which the stream prints as a number instead of a
    // character.
    for (auto [c, u] : known) EXPECT_EQ(cp866tounicode(c), u) << "byte 0x" << std::hex << +c;
    std::set<char32_t> all;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int c = 0; c < 256; ++c) all.insert(cp866tounicode(static_cast<std::uint8_t>(c)));
    // 256 different results from 256 bytes mean that no character belongs to two bytes, so a
    // glyph's character names at most one cell.
    EXPECT_EQ(all.size(), 256u);
}

TEST(ConvertPsf, Psf1TablePlacesGlyphsByCp866Byte) {
    // Mode 0x03 asks for both 512 glyphs and a table, so glyph 300 exists. Its rows 1 and 2 are
    // 0x2C and 0x01, which cellglyph joins to 0x2C + 256 = 300.
    const Bytes font = psf1(0x03, {
                                      {0, {U' '}},
                                      {5, {U'A', 0x0391}},            // Latin and Greek capital A
                                      {6, {0x0440}},                  // р
                                      {7, {0xFFFE, 0x0415, 0x0308}},  // Ё only as a sequence
                                      {8, {0x2116}},                  // №
                                      {9, {0x00A0}},                  // no-break space
                                      {10, {0x2550}},                 // ═
                                      {11, {0x0431}},                 // б ...
                                      {12, {0x0431}},                 // ... named twice
                                      {300, {0x0410}},                // А, above glyph 255
                                  });
    const PsfConversion result = convertpsf(font);
    ASSERT_TRUE(result.ok) << result.reason;
    // Glyph 7 must leave the cell of U+0415 blank, since its characters follow 0xFFFE and form a
    // sequence. Glyph 5 fills only the cell of the Latin A, as the Greek one has no byte. Of
    // glyphs 11 and 12, which both name U+0431, the first keeps the cell.
    expectcells(result.font, {{0x20, 0},
                              {0x41, 5},
                              {0xE0, 6},
                              {0xFC, 8},
                              {0xFF, 9},
                              {0xCD, 10},
                              {0xA1, 11},
                              {0x80, 300}});
}

TEST(ConvertPsf, Psf2TablePlacesGlyphsByCp866Byte) {
    Psf2Header header;
    // The fixture fills bytes 32 to 39 with 0xAA. A reader that started at byte 32 would take each
    // glyph 8 rows early, and cellglyph would call the cells garbled.
    header.headersize = 40;  // glyphs start where the header says, not at byte 32
    header.flags = 1;
    header.length = 8;
    // The B after 0xFE is written \x42 because a hex escape takes in every hex digit that follows,
    // so \xFEB would be a single number too big for a char.
    const Bytes font = psf2(header, {
                                        {1, "\u25A0"},                  // ■, 3 bytes
                                        {2, "\u042F"},                  // Я, 2 bytes
                                        {3, "\u2550"},                  // ═
                                        {4, "A\xFE\x42"},               // B only as a sequence
                                        {5, "\xF0\x9F\x98\x80\u044F"},  // 4-byte character, я
                                    });
    const PsfConversion result = convertpsf(font);
    ASSERT_TRUE(result.ok) << result.reason;
    // The cell of B stays blank, and the 4-byte character, which has no byte in the code page, is
    // passed over without losing the one after it.
    expectcells(result.font, {{0xFE, 1}, {0x9F, 2}, {0xCD, 3}, {0x41, 4}, {0xEF, 5}});
}

// The number of filled cells is the smaller of the glyph count and 256: a font of 100 leaves cells
// 100 to 255 blank, and one of 300 loses glyphs 256 to 299.
TEST(ConvertPsf, WithoutTableGlyphIndexIsTheByte) {
    Psf2Header few;
    few.length = 100;
    Psf2Header many;
    many.length = 300;
    const struct {
        const char* name;
        Bytes font;
        int glyphs;  // cells 0..glyphs-1 hold glyph c, the rest are blank
    } cases[] = {
        {"PSF1 256", psf1(0x00), 256},
        {"PSF1 512", psf1(0x01), 256},
        {"PSF2 100", psf2(few), 100},
        {"PSF2 300", psf2(many), 256},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const PsfConversion result = convertpsf(test.font);
        ASSERT_TRUE(result.ok) << result.reason;
        std::map<int, int> expected;
        for (int c = 0; c < test.glyphs; ++c) expected[c] = c;
        expectcells(result.font, expected);
    }
}

TEST(ConvertPsf, RefusesBadFontsWithOneLineReason) {
    Bytes psf1short = psf1(0x00);
    psf1short.pop_back();
    // Glyph 255 gets an entry so that the table ends in 0x41 0x00 0xFF 0xFF, and dropping one byte
    // leaves an odd 0xFF behind a whole entry.
    Bytes psf1tableshort = psf1(0x02, {{255, {U'A'}}});
    psf1tableshort.pop_back();  // half of the last glyph's terminator
    Bytes psf1tablecut = psf1(0x02);
    psf1tablecut.resize(psf1tablecut.size() - 2);  // last glyph without its terminator

    // Builds a header for 4 glyphs and lets the caller spoil it, so that a case differs from a
    // good font only in the fields it names.
    auto header = [](auto change) {
        Psf2Header h;
        h.length = 4;
        change(h);
        return h;
    };
    const Psf2Header withtable = header([](Psf2Header& h) { h.flags = 1; });
    // The bad bytes go to glyph 2 of 4, between well-formed entries. psf2 adds 0xFF right behind
    // them, and that is the terminator that cuts the unfinished character in the last case.
    auto badutf8 = [&](std::string entry) { return psf2(withtable, {{2, entry}}); };
    Bytes psf2short = psf2(header([](Psf2Header&) {}));
    psf2short.pop_back();
    Bytes psf2tablecut = psf2(withtable);
    psf2tablecut.pop_back();

    // psf2 writes 16 bytes per glyph whatever charsize says. With charsize 32 the file has 32 + 4
    // * 16 = 96 bytes instead of 160, so expecting "9x16" or "glyph size" here also requires the
    // header to be judged before the file's length.
    const struct {
        const char* name;
        Bytes font;
        const char* reason;  // a part of the reason
    } cases[] = {
        {"empty", {}, "not a PSF"},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, "not a PSF"},
        {"PSF1 magic alone", {0x36, 0x04}, "truncated"},
        {"PSF1 unknown mode", psf1(0x08), "mode"},
        {"PSF1 8x14", psf1(0x00, {}, 14), "8x14"},
        {"PSF1 8x8", psf1(0x00, {}, 8), "8x8"},
        {"PSF1 glyphs cut", psf1short, "truncated"},
        {"PSF1 table cut in an entry", psf1tableshort, "Unicode table"},
        {"PSF1 table missing a terminator", psf1tablecut, "Unicode table"},
        {"PSF2 header cut", {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0}, "truncated"},
        {"PSF2 version 1", psf2(header([](Psf2Header& h) { h.version = 1; })), "version"},
        {"PSF2 header size 16", psf2(header([](Psf2Header& h) { h.headersize = 16; })), "header"},
        {"PSF2 header past the end",
         [&] {
             Bytes b = psf2(header([](Psf2Header& h) { h.length = 0; }));
             // Byte 8 is the low byte of the header size, after the magic and the version. It is
             // changed afterwards because psf2 would pad the file up to a larger header size.
             b[8] = 0xFF;  // header size 255, the file has 32 bytes
             return b;
         }(),
         "truncated"},
        {"PSF2 9x16", psf2(header([](Psf2Header& h) { h.width = 9, h.charsize = 32; })), "9x16"},
        {"PSF2 8x14", psf2(header([](Psf2Header& h) { h.height = 14, h.charsize = 14; })), "8x14"},
        {"PSF2 glyph size 32", psf2(header([](Psf2Header& h) { h.charsize = 32; })), "glyph size"},
        {"PSF2 glyphs cut", psf2short, "truncated"},
        {"PSF2 without glyphs", psf2(header([](Psf2Header& h) { h.length = 0; })), "no glyphs"},
        {"PSF2 without glyphs, with a table",
         psf2(header([](Psf2Header& h) { h.length = 0, h.flags = 1; })), "no glyphs"},
        {"PSF2 4 billion glyphs",
         [&] {
             Bytes b = psf2(header([](Psf2Header&) {}));
             // Bytes 16 to 19 hold the glyph count. Setting them after the build spares psf2 from
             // appending 4294967295 glyphs.
             b[16] = b[17] = b[18] = b[19] = 0xFF;
             return b;
         }(),
         "truncated"},
        {"PSF2 table missing a terminator", psf2tablecut, "Unicode table"},
        {"PSF2 stray continuation byte", badutf8("\x80"), "UTF-8"},
        {"PSF2 overlong", badutf8("\xC0\x80"), "UTF-8"},
        {"PSF2 surrogate", badutf8("\xED\xA0\x80"), "UTF-8"},
        {"PSF2 above U+10FFFF", badutf8("\xF4\x90\x80\x80"), "UTF-8"},
        {"PSF2 character cut by the terminator", badutf8("\xE2\x95"), "UTF-8"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const PsfConversion result = convertpsf(test.font);
        EXPECT_FALSE(result.ok);
        // Only a part of the reason is compared, so its wording may change around that part; on a
        // failure the whole reason is printed.
        EXPECT_NE(result.reason.find(test.reason), std::string::npos) << result.reason;
        EXPECT_EQ(result.reason.find('\n'), std::string::npos);
    }
}

// Every proper prefix of a good font is refused, never read past: the reader checks each
// length before it reads (an AddressSanitizer build shows any read beyond the bytes).
TEST(ConvertPsf, RefusesEveryPrefixOfAGoodFont) {
    Psf2Header header;
    header.flags = 1;
    header.length = 3;
    // Both tables hold a sequence as well as single characters, so some prefixes end inside one.
    // The fonts have 4620 and 91 bytes, few enough to try every length.
    const Bytes fonts[] = {
        psf1(0x02, {{65, {U'A', 0xFFFE, U'A', 0x0301}}}),
        psf2(header, {{1, "\u0410\u0430\xFE\x41\u0301"}}),
    };
    for (const Bytes& font : fonts) {
        // The whole font has to convert first, or its prefixes could be refused for some other
        // fault and the loop would prove nothing about length.
        ASSERT_TRUE(convertpsf(font).ok);
        for (std::size_t size = 0; size < font.size(); ++size) {
            // A copy of exactly size bytes, so that reading past it is a heap overflow.
            const Bytes prefix(font.begin(), font.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_FALSE(convertpsf(prefix).ok) << size << " of " << font.size() << " bytes";
        }
    }
}

}  // namespace
