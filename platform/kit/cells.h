// Text beyond the font record: drwstring's companion for characters the 256 glyphs of
// the font record (code page 866) lack, each drawn from a glyph of its own in one cell or
// two (a wide character of East Asian scripts).
//
// A text for cells is a zero-ended byte string, as drwstring takes, in which a byte
// 0x20..0xFF other than 0x7F is a glyph of the font record as before; narrowmark
// followed by a character's UTF-8 is that character's glyph in one cell, and widemark
// followed by one is its glyph in two. A text without either mark, such as every text in
// code page 866, draws through drwstring's own path byte for byte.
//
// The glyph drawing lives in its own file and comes into a program only through
// glyphset: a program that never calls it draws every text as drwstring always has.
#pragma once

#include <cstdint>

inline constexpr char narrowmark = '\x01';
inline constexpr char widemark = '\x02';

// A glyph of one or two cells: row r's pixels are bits 15 (the leftmost) down to 8 of
// rows[r] for one cell, 15 down to 0 for two.
struct CellGlyph {
    char32_t code;
    std::uint8_t cells;  // 1 or 2
    std::uint16_t rows[16];
};

// From now on drwstring draws the marks of its texts with these glyphs, which the caller
// keeps alive, sorted by code with no code twice; count 0 (or glyphs nullptr) stops it.
// A marked character the table lacks is drawn as an empty box, never left out. The cells
// are the font's width each, and a glyph shows as much of itself as they hold; it is
// drawn in the font's height, like the font record's glyphs. kit::reset forgets the table.
void glyphset(const CellGlyph* glyphs, int count);

// How many cells text takes on the screen as drwstring draws it: its bytes, each mark and
// its character counting as the mark's cells while a table is set (glyphset).
int textcells(const char* text);
