#pragma once

// Turns a Linux console font (PSF1 or PSF2, already uncompressed) into the program's font
// record for code page 866. Works on bytes only, so it can be fed anything: every length
// and offset in the font is checked against the bytes before it is used.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "platform/kit/kit.h"

struct PsfConversion {
    bool ok = false;
    Font font{};         // width 8, height 16, glyph c for cp866 byte c; set when ok
    std::string reason;  // one line without a newline; set when not ok
};

// With a Unicode table, glyph c is the font's glyph for the Unicode character of cp866
// byte c, blank when the font has none; without one, glyph c is the font's glyph c.
// Only 8 x 16 fonts are accepted: the program lays its texts out on 8 x 16 cells.
PsfConversion convertpsf(std::span<const std::uint8_t> bytes);

struct PsfUnicode {
    bool ok = false;
    // Every character the font's Unicode table names (sequences aside), with the glyph of
    // the first entry that names it; none for a font without a table.
    std::map<char32_t, std::array<std::uint8_t, 16>> glyphs;
    std::string reason;  // set when not ok
};

// The font's glyphs by their Unicode characters, for the glyph file (psf2rk --glyphs): the
// same fonts and checks as convertpsf.
PsfUnicode psfunicode(std::span<const std::uint8_t> bytes);

// The Unicode character that cp866 byte c stands for (0x00..0x7F are ASCII).
char32_t cp866tounicode(std::uint8_t c);
