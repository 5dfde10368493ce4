#include "tools/psf_font.h"

#include <array>
#include <cstring>
#include <functional>
#include <optional>

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t glyphbytes = 16;  // 8 pixels a row, one byte, 16 rows
constexpr std::size_t psf1headerbytes = 4;
constexpr std::size_t psf2headerbytes = 32;

// cp866 0x80..0xFF: Cyrillic capitals, small letters а..п, the box-drawing and shade
// characters of the IBM PC set, small letters р..я, then the Ukrainian and Belarusian
// letters and a few signs.
constexpr std::array<char16_t, 128> cp866high = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 80 А..З
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 88 И..П
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 90 Р..Ч
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 98 Ш..Я
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // A0 а..з
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // A8 и..п
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // E0 р..ч
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // E8 ш..я
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0 Ё ё Є є Ї ї Ў ў
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  // F8 ° ∙ · √ № ¤ ■ NBSP
};

// The cp866 byte of Unicode character u, if the code page has it.
std::optional<std::uint8_t> unicodetocp866(char32_t u) {
    if (u < 0x80) return static_cast<std::uint8_t>(u);
    for (std::size_t i = 0; i < cp866high.size(); ++i) {
        if (cp866high[i] == u) return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

std::uint16_t le16(Bytes b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t le32(Bytes b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Where a font's glyphs and Unicode table lie in its bytes.
struct Layout {
    std::size_t glyphs = 0;     // number of glyphs
    std::size_t glyphdata = 0;  // offset of glyph 0
    bool hastable = false;
    std::size_t table = 0;  // offset of the Unicode table, right after the glyphs
};

// The glyph index chosen for each cp866 byte; the first glyph the table names wins.
using Choice = std::array<std::optional<std::size_t>, 256>;

void choose(Choice& choice, char32_t u, std::size_t glyph) {
    if (auto c = unicodetocp866(u); c && !choice[*c]) choice[*c] = glyph;
}

// What a Unicode table's reader tells of each character it names: the glyph it names it
// for, in the table's order.
using Named = std::function<void(char32_t u, std::size_t glyph)>;

bool readpsf1header(Bytes b, Layout& layout, std::string& reason) {
    if (b.size() < psf1headerbytes) {
        reason = "PSF1 header is truncated";
        return false;
    }
    const std::uint8_t mode = b[2];
    const std::uint8_t charsize = b[3];
    if (mode > 0x07) {  // 512 glyphs, has table, has sequences: nothing else is defined
        reason = "unsupported PSF1 mode " + std::to_string(mode);
        return false;
    }
    if (charsize != 16) {
        reason = "glyphs are 8x" + std::to_string(charsize) + ", not 8x16";
        return false;
    }
    layout.glyphs = (mode & 0x01) ? 512 : 256;
    layout.glyphdata = psf1headerbytes;
    layout.table = layout.glyphdata + layout.glyphs * glyphbytes;
    layout.hastable = (mode & 0x06) != 0;  // a sequence table is a Unicode table too
    if (b.size() < layout.table) {
        reason = "glyph data is truncated";
        return false;
    }
    return true;
}

bool readpsf2header(Bytes b, Layout& layout, std::string& reason) {
    if (b.size() < psf2headerbytes) {
        reason = "PSF2 header is truncated";
        return false;
    }
    const std::uint32_t version = le32(b, 4);
    const std::uint32_t headersize = le32(b, 8);
    const std::uint32_t flags = le32(b, 12);
    const std::uint32_t length = le32(b, 16);
    const std::uint32_t charsize = le32(b, 20);
    const std::uint32_t height = le32(b, 24);
    const std::uint32_t width = le32(b, 28);
    if (version != 0) {
        reason = "unsupported PSF2 version " + std::to_string(version);
        return false;
    }
    if (headersize < psf2headerbytes) {
        reason = "PSF2 header size " + std::to_string(headersize) + " is below 32";
        return false;
    }
    if (width != 8 || height != 16) {
        reason =
            "glyphs are " + std::to_string(width) + "x" + std::to_string(height) + ", not 8x16";
        return false;
    }
    if (charsize != glyphbytes) {
        reason = "PSF2 glyph size " + std::to_string(charsize) + " does not fit 8x16 glyphs";
        return false;
    }
    // In 64 bits neither sum can wrap: both terms are below 2^36.
    const std::uint64_t end = std::uint64_t{headersize} + std::uint64_t{length} * glyphbytes;
    if (end > b.size()) {
        reason = headersize > b.size() ? "PSF2 header is truncated" : "glyph data is truncated";
        return false;
    }
    // A font without glyphs would give a blank record: no text of the program would show.
    if (length == 0) {
        reason = "PSF2 font has no glyphs";
        return false;
    }
    layout.glyphs = length;
    layout.glyphdata = headersize;
    layout.table = static_cast<std::size_t>(end);
    layout.hastable = (flags & 0x01) != 0;
    return true;
}

// One UTF-8 character at b[at]; false when it is malformed, overlong, a surrogate or
// beyond U+10FFFF.
bool decodeutf8(Bytes b, std::size_t& at, char32_t& u) {
    const std::uint8_t lead = b[at];
    std::size_t extra;  // continuation bytes after the lead byte
    char32_t least;     // smallest character that needs them: below it is overlong
    if (lead < 0x80) {
        u = lead;
        at += 1;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        u = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        u = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        u = lead & 0x07;
        least = 0x10000;
    } else {
        return false;
    }
    if (b.size() - at - 1 < extra) return false;
    for (std::size_t i = 1; i <= extra; ++i) {
        const std::uint8_t next = b[at + i];
        if ((next & 0xC0) != 0x80) return false;
        u = u << 6 | (next & 0x3F);
    }
    if (u < least || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return false;
    at += 1 + extra;
    return true;
}

// What one step through a Unicode table finds: the glyph's end mark, the mark before its
// sequences, a character (or an entry of a sequence), or a fault.
enum class Entry { end, sequences, character, truncated, malformed };

// Walks a Unicode table, per glyph up to its end mark, with next(at, sequences, u) reading
// one entry of the table's bytes at at; the characters before the glyph's sequences are named.
template <class Next>
bool readtable(const Layout& layout, const Named& named, std::string& reason, Next next) {
    std::size_t at = layout.table;
    for (std::size_t glyph = 0; glyph < layout.glyphs; ++glyph) {
        bool sequences = false;
        for (;;) {
            char32_t u = 0;
            const Entry entry = next(at, sequences, u);
            if (entry == Entry::truncated) {
                reason = "Unicode table is truncated";
                return false;
            }
            if (entry == Entry::malformed) {
                reason = "Unicode table has bad UTF-8 at byte " + std::to_string(at);
                return false;
            }
            if (entry == Entry::end) break;
            if (entry == Entry::sequences) {
                sequences = true;
            } else if (!sequences) {
                named(u, glyph);
            }
        }
    }
    return true;
}

// Per glyph: uint16 LE characters, 0xFFFE before the sequences, 0xFFFF at the end.
bool readpsf1table(Bytes b, const Layout& layout, const Named& named, std::string& reason) {
    return readtable(layout, named, reason, [b](std::size_t& at, bool, char32_t& u) {
        if (b.size() - at < 2) return Entry::truncated;
        u = le16(b, at);
        at += 2;
        return u == 0xFFFF ? Entry::end : u == 0xFFFE ? Entry::sequences : Entry::character;
    });
}

// Per glyph: UTF-8 characters, 0xFE before the sequences, 0xFF at the end. Neither byte
// occurs in UTF-8, so the sequences can be skipped without decoding them.
bool readpsf2table(Bytes b, const Layout& layout, const Named& named, std::string& reason) {
    return readtable(layout, named, reason, [b](std::size_t& at, bool sequences, char32_t& u) {
        if (at >= b.size()) return Entry::truncated;
        const std::uint8_t byte = b[at];
        if (byte == 0xFF || byte == 0xFE || sequences) {
            ++at;
            return byte == 0xFF ? Entry::end : Entry::sequences;
        }
        return decodeutf8(b, at, u) ? Entry::character : Entry::malformed;
    });
}

// The font's layout from its header, with its kind.
bool readheader(Bytes bytes, Layout& layout, bool& psf1, std::string& reason) {
    psf1 = bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04;
    const bool psf2 = bytes.size() >= 4 && bytes[0] == 0x72 && bytes[1] == 0xB5 &&
                      bytes[2] == 0x4A && bytes[3] == 0x86;
    if (!psf1 && !psf2) {
        reason = "not a PSF font (no PSF1 or PSF2 magic number)";
        return false;
    }
    return (psf1 ? readpsf1header : readpsf2header)(bytes, layout, reason);
}

}  // namespace

char32_t cp866tounicode(std::uint8_t c) {
    return c < 0x80 ? c : cp866high[c - 0x80];
}

PsfConversion convertpsf(Bytes bytes) {
    PsfConversion result;
    Layout layout;
    bool psf1 = false;
    if (!readheader(bytes, layout, psf1, result.reason)) return result;

    Choice choice;
    if (layout.hastable) {
        const Named named = [&choice](char32_t u, std::size_t glyph) { choose(choice, u, glyph); };
        if (!(psf1 ? readpsf1table : readpsf2table)(bytes, layout, named, result.reason)) {
            return result;
        }
    } else {
        for (std::size_t c = 0; c < choice.size() && c < layout.glyphs; ++c) choice[c] = c;
    }

    result.font.width = 8;
    result.font.height = 16;
    for (std::size_t c = 0; c < choice.size(); ++c) {
        if (!choice[c]) continue;  // no glyph for it: the cell stays blank
        std::memcpy(&result.font.data[c * glyphbytes],
                    &bytes[layout.glyphdata + *choice[c] * glyphbytes], glyphbytes);
    }
    result.ok = true;
    return result;
}

PsfUnicode psfunicode(Bytes bytes) {
    PsfUnicode result;
    Layout layout;
    bool psf1 = false;
    if (!readheader(bytes, layout, psf1, result.reason)) return result;
    if (layout.hastable) {
        const Named named = [&](char32_t u, std::size_t glyph) {
            const auto [at, first] = result.glyphs.try_emplace(u);
            if (first)
                std::memcpy(at->second.data(), &bytes[layout.glyphdata + glyph * glyphbytes],
                            glyphbytes);
        };
        if (!(psf1 ? readpsf1table : readpsf2table)(bytes, layout, named, result.reason))
            return result;
    }
    result.ok = true;
    return result;
}
