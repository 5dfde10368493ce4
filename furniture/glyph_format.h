// The glyph file 8x16.glyphs: the screen's glyphs for the characters outside code page 866,
// which the font record 8x16.rk does not hold. The font tool (psf2rk --glyphs) makes it
// at build time from the console font's Unicode table and GNU Unifont; the programs read
// it beside the font record, block by block as their texts need.
//
// All numbers are little-endian.
//
//   offset  bytes        what
//   0       8            "PCGLYPHS"
//   8       2            version, 1
//   10      2            blocks: how many blocks the index lists (at most 0x1100)
//   12      10 x blocks  the index, in increasing block number: block (u16, the code points
//                        256 x block to 256 x block + 255), offset (u32, from the file's
//                        start) and size (u32) of its bytes
//
// A block: 256 kind bytes, one for each of its code points in order, then the bitmaps of
// its glyphs in the same order: 16 bytes for a narrow glyph (a row a byte, bit 7 the
// leftmost pixel), 32 for a wide one (a row two bytes, the left one first). A block the
// index does not list has no glyph and no right-to-left letter. The page is given the
// blocks as separate glyph files of one block each, and reads only those its data set uses.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glyphformat {

inline constexpr char magic[8] = {'P', 'C', 'G', 'L', 'Y', 'P', 'H', 'S'};
inline constexpr unsigned version = 1;
inline constexpr std::size_t headerbytes = 12;
inline constexpr std::size_t entrybytes = 10;
inline constexpr std::size_t blockcodes = 256;
inline constexpr unsigned blocklimit = 0x1100;  // blocks 0 .. 0x10FF cover every code point

// What a code point is to the screen.
enum Kind : std::uint8_t {
    none = 0,         // no glyph: shown as the replacement glyph
    narrow = 1,       // one cell, an 8 x 16 glyph
    wide = 2,         // two cells, a 16 x 16 glyph
    righttoleft = 3,  // a letter of a right-to-left script: refused, no glyph
};
inline constexpr Kind lastkind = righttoleft;

inline constexpr std::size_t narrowbytes = 16;
inline constexpr std::size_t widebytes = 32;
inline constexpr std::size_t largestblock = blockcodes + blockcodes * widebytes;

inline std::size_t bitmapbytes(std::uint8_t kind) {
    return kind == narrow ? narrowbytes : kind == wide ? widebytes : 0;
}

}  // namespace glyphformat
