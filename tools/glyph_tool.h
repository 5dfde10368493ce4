// The glyph file's making (psf2rk --glyphs, furniture/glyph_format.h): the glyphs of every
// character outside code page 866 that the console font's Unicode table names, so that
// Latin, Greek and the rest look like its Cyrillic, then those of GNU Unifont (unifont.hex:
// 8 x 16 and 16 x 16 glyphs for the Basic Multilingual Plane). A character of East Asian
// Width W or F, or one whose glyph is 16 pixels wide, takes two cells; the letters of
// right-to-left scripts are marked to be refused; control characters have no glyph.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/psf_font.h"

// A Unifont glyph: 16 bytes (8 pixels a row) or 32 (16 pixels a row, two bytes).
using HexGlyphs = std::map<char32_t, std::vector<std::uint8_t>>;

// More than unifont.hex holds (under 4 MB): a file beyond it is not read.
inline constexpr std::size_t maxhexbytes = 16 * 1024 * 1024;

// Reads Unifont's .hex text: a line "XXXX:" then 32 or 64 hex digits, the code point in 4
// to 6 hex digits; blank lines are skipped. False with a one-line reason naming the line.
bool readunifonthex(const std::string& text, HexGlyphs* glyphs, std::string* reason);

// The blocks of the glyph file, by block number, each as the file lays it out.
std::map<unsigned, std::vector<std::uint8_t>> makeglyphblocks(const PsfUnicode& console,
                                                              const HexGlyphs& unifont);

// The glyph file that holds these blocks.
std::vector<std::uint8_t> glyphfilebytes(
    const std::map<unsigned, std::vector<std::uint8_t>>& blocks);

// psf2rk --glyphs: reads the console font at psfpath and unifont.hex at hexpath and writes
// the glyph file at output, or with split a folder of one glyph file a block (XXXX.glyphs,
// the block number in hex) and blocks.json, the list of their numbers, for the web page.
// Nothing is left at output unless all of it is written. The exit status, with one line
// on stderr when it is not 0.
int makeglyphfile(const std::string& psfpath, const std::string& hexpath, const std::string& output,
                  bool split);
