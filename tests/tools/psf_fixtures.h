#pragma once

// Small console fonts built in memory. Glyph g of every fixture carries its own index in
// rows 1 and 2, its leftmost pixel alone in row 0 and its rightmost pixel alone in row 15,
// so a cell of a converted record tells which glyph landed in it and that the rows kept
// their order and their bits.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/kit/kit.h"

using Bytes = std::vector<std::uint8_t>;

inline constexpr int blankcell = -1;
inline constexpr int garbledcell = -2;

// Glyphs 0 to count - 1 of charsize rows each (the first charsize rows of the pattern).
inline void appendglyphs(Bytes& out, std::size_t count, std::size_t charsize = 16) {
    for (std::size_t g = 0; g < count; ++g) {
        std::uint8_t rows[16] = {};
        rows[0] = 0x80;
        rows[1] = static_cast<std::uint8_t>(g & 0xFF);
        rows[2] = static_cast<std::uint8_t>(g >> 8);
        rows[15] = 0x01;
        out.insert(out.end(), rows, rows + charsize);
    }
}

// Which fixture glyph cell c of the record holds: its index, blankcell, or garbledcell
// for anything that is neither.
inline int cellglyph(const Font& font, int c) {
    const std::uint8_t* rows = &font.data[16 * c];
    bool blank = true;
    for (int r = 0; r < 16; ++r) blank = blank && rows[r] == 0;
    if (blank) return blankcell;
    if (rows[0] != 0x80 || rows[15] != 0x01) return garbledcell;
    for (int r = 3; r < 15; ++r) {
        if (rows[r] != 0) return garbledcell;
    }
    return rows[1] | rows[2] << 8;
}

inline void appendle16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void appendle32(Bytes& out, std::uint32_t v) {
    appendle16(out, v & 0xFFFF);
    appendle16(out, v >> 16);
}

// PSF1 with mode bits 0x01 (512 glyphs) and 0x02 (table); charsize is at most 16. With a
// table, glyph g gets the
// entries table[g] (0xFFFE included as given) and the terminator 0xFFFF.
inline Bytes psf1(std::uint8_t mode,
                  const std::map<std::size_t, std::vector<std::uint16_t>>& table = {},
                  std::uint8_t charsize = 16) {
    Bytes out = {0x36, 0x04, mode, charsize};
    const std::size_t glyphs = (mode & 0x01) ? 512 : 256;
    appendglyphs(out, glyphs, charsize);
    if (mode & 0x02) {
        for (std::size_t g = 0; g < glyphs; ++g) {
            if (auto it = table.find(g); it != table.end()) {
                for (std::uint16_t u : it->second) appendle16(out, u);
            }
            appendle16(out, 0xFFFF);
        }
    }
    return out;
}

struct Psf2Header {
    std::uint32_t version = 0;
    std::uint32_t headersize = 32;
    std::uint32_t flags = 0;
    std::uint32_t length = 256;
    std::uint32_t charsize = 16;
    std::uint32_t height = 16;
    std::uint32_t width = 8;
};

// PSF2 with the given header; a header size above 32 is padded with 0xAA bytes. With
// flag 1, glyph g gets the UTF-8 bytes table[g] (0xFE included as given) and 0xFF.
inline Bytes psf2(const Psf2Header& h, const std::map<std::size_t, std::string>& table = {}) {
    Bytes out = {0x72, 0xB5, 0x4A, 0x86};
    for (std::uint32_t v :
         {h.version, h.headersize, h.flags, h.length, h.charsize, h.height, h.width}) {
        appendle32(out, v);
    }
    while (out.size() < h.headersize) out.push_back(0xAA);
    appendglyphs(out, h.length);
    if (h.flags & 1) {
        for (std::size_t g = 0; g < h.length; ++g) {
            if (auto it = table.find(g); it != table.end()) {
                out.insert(out.end(), it->second.begin(), it->second.end());
            }
            out.push_back(0xFF);
        }
    }
    return out;
}
