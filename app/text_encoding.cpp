// The encodings: UTF-8 as it is; UTF-16 and UTF-32 decoded here, in every build; the rest
// through the C library's iconv in the native programs, and in the page's program
// (PIECHART_ENCODING_TABLES) through the tables of single-byte encodings that iconv gave
// at build time
// (encoding_tables.inc, made by tools/encodingtables), so that the page does without a C
// library's iconv and the East Asian encodings that come with it. A test holds the tables
// and the decoding of UTF-16 and UTF-32 to iconv's answers.
#include "app/text_encoding.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "app/utf8.h"

#ifndef PIECHART_ENCODING_TABLES
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#endif

namespace {

// Counts lines as text passes by in pieces: a line ends at a line feed, a carriage return,
// or a carriage return and the line feed after it (which may come in the next piece).
class LineCount {
  public:
    void pass(std::string_view piece) {
        for (const char c : piece) {
            if (c == '\n' && !afterreturn) ++ended;
            if (c == '\r') ++ended;
            afterreturn = c == '\r';
        }
    }
    int line() const { return ended + 1; }

  private:
    int ended = 0;
    bool afterreturn = false;
};

std::string bytewords(unsigned char byte) {
    char text[24];
    std::snprintf(text, sizeof text, "byte 0x%02X", byte);
    return text;
}

// The faults of a text in an encoding, as iconv tells them: a byte that begins no
// character, or a character the end cuts short.
std::string notin(const std::string& name, const char* at, const char* end) {
    return "not " + name + " text" +
           (at < end ? " (" + bytewords(static_cast<unsigned char>(*at)) + ")"
                     : std::string(": it ends in the middle of a character"));
}

// Whether name, compared without case, is one of names.
bool named(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* candidate : names) {
        if (std::strlen(candidate) != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            const char c = name[i];
            same = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c) == candidate[i];
        }
        if (same) return true;
    }
    return false;
}

void appendutf8(char32_t code, std::string* out) {
    if (code < 0x80) {
        *out += static_cast<char>(code);
    } else if (code < 0x800) {
        *out += static_cast<char>(0xC0 | code >> 6);
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out += static_cast<char>(0xE0 | code >> 12);
        *out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | code >> 18);
        *out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        *out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::size_t utf8length(char32_t code) {
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

// Converts text a character at a time: next(at, &code) reads the character at byte at and
// gives its length, 0 when the bytes there begin none, or -1 when the end cuts it short.
// Once to check the text and count the bytes it makes, once to make them, so that nothing
// more is held than the text.
template <typename Next>
bool convertby(std::string_view bytes, const std::string& name, Next next, std::string* out,
               int* line, std::string* what) {
    for (int round = 0; round < 2; ++round) {
        LineCount lines;
        std::size_t size = 0;
        for (std::size_t at = 0; at < bytes.size();) {
            char32_t code = 0;
            const int length = next(at, &code);
            if (length <= 0) {
                *line = lines.line();
                *what = notin(name, bytes.data() + (length == 0 ? at : bytes.size()),
                              bytes.data() + bytes.size());
                return false;
            }
            at += static_cast<std::size_t>(length);
            const char end = code == '\n' || code == '\r' ? static_cast<char>(code) : 'x';
            lines.pass(std::string_view(&end, 1));
            if (round == 0) {
                size += utf8length(code);
            } else {
                appendutf8(code, out);
            }
        }
        if (round == 0) out->reserve(size);
    }
    return true;
}

// The code units of UTF-16 (2 bytes) or UTF-32 (4), and their byte order.
struct CodeUnits {
    int unit;
    bool little;
};
constexpr CodeUnits utf16le{2, true}, utf16be{2, false}, utf32le{4, true}, utf32be{4, false};

// UTF-16 or UTF-32 in the byte order given, as iconv reads it: a surrogate alone or a code
// point beyond U+10FFFF is a fault at its first byte, a character the end cuts short a
// fault of the end.
bool fromunits(std::string_view bytes, CodeUnits units, const std::string& name, std::string* out,
               int* line, std::string* what) {
    const int unit = units.unit;
    const bool little = units.little;
    const auto u = static_cast<std::size_t>(unit);
    const auto read = [&](std::size_t at) {
        char32_t value = 0;
        for (std::size_t i = 0; i < u; ++i)
            value |= static_cast<char32_t>(static_cast<unsigned char>(bytes[at + i]))
                     << 8 * (little ? i : u - 1 - i);
        return value;
    };
    const auto next = [&](std::size_t at, char32_t* code) {
        if (bytes.size() - at < u) return -1;
        *code = read(at);
        if (unit == 4) return *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF) ? 0 : 4;
        if (*code >= 0xDC00 && *code <= 0xDFFF) return 0;
        if (*code < 0xD800 || *code > 0xDBFF) return 2;
        if (bytes.size() - at < 4) return -1;
        const char32_t low = read(at + 2);
        if (low < 0xDC00 || low > 0xDFFF) return 0;
        *code = 0x10000 + ((*code - 0xD800) << 10 | (low - 0xDC00));
        return 4;
    };
    return convertby(bytes, name, next, out, line, what);
}

// The UTF-16 and UTF-32 an encoding's name may be: *known false for another name. A name
// without the byte order takes it from the byte-order mark, which then goes, and is little
// endian without one, as glibc's iconv has it (and as Windows writes "Unicode" text).
bool fromunicode(std::string_view bytes, const std::string& name, std::string* out, int* line,
                 std::string* what, bool* known) {
    *known = true;
    if (named(name, {"utf-16le", "utf16le"}))
        return fromunits(bytes, utf16le, name, out, line, what);
    if (named(name, {"utf-16be", "utf16be"}))
        return fromunits(bytes, utf16be, name, out, line, what);
    if (named(name, {"utf-16", "utf16"})) {
        const bool le = bytes.starts_with("\xFF\xFE"), be = bytes.starts_with("\xFE\xFF");
        return fromunits(bytes.substr(le || be ? 2 : 0), be ? utf16be : utf16le, name, out, line,
                         what);
    }
    if (named(name, {"utf-32le", "utf32le"}))
        return fromunits(bytes, utf32le, name, out, line, what);
    if (named(name, {"utf-32be", "utf32be"}))
        return fromunits(bytes, utf32be, name, out, line, what);
    if (named(name, {"utf-32", "utf32"})) {
        const bool le = bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4));
        const bool be = bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4));
        return fromunits(bytes.substr(le || be ? 4 : 0), be ? utf32be : utf32le, name, out, line,
                         what);
    }
    *known = false;
    return false;
}

std::string unknown(const std::string& encoding) {
    return "--encoding '" + echoed(encoding) + "': not an encoding this program knows";
}

#ifdef PIECHART_ENCODING_TABLES

// A single-byte encoding: its names and the code point of each byte from 0x80 up.
struct ByteTable {
    const char* names[10];
    char16_t upper[128];
};

constexpr ByteTable bytetables[] = {
#include "encoding_tables.inc"
};

bool frombytes(std::string_view bytes, const std::string& encoding, std::string* out, int* line,
               std::string* what) {
    bool known = false;
    for (const ByteTable& table : bytetables) {
        for (const char* name : table.names) known = known || (name && named(encoding, {name}));
        if (!known) continue;
        const auto next = [&](std::size_t at, char32_t* code) {
            const auto b = static_cast<unsigned char>(bytes[at]);
            *code = b < 0x80 ? b : table.upper[b - 0x80];
            return *code == 0xFFFF ? 0 : 1;
        };
        return convertby(bytes, encoding, next, out, line, what);
    }
    *line = 0;
    *what = unknown(encoding);
    return false;
}

#else

// The bytes converted by iconv from the encoding named: once into a small buffer to check
// them and count the bytes they make, once into the text.
bool frombytes(std::string_view bytes, const std::string& encoding, std::string* out, int* line,
               std::string* what) {
    iconv_t convert = iconv_open("UTF-8", encoding.c_str());
    if (convert == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1))) {
        *line = 0;
        *what = unknown(encoding);
        return false;
    }
    std::size_t size = 0;
    bool ok = true;
    for (int round = 0; round < 2 && ok; ++round) {
        iconv(convert, nullptr, nullptr, nullptr, nullptr);
        char scratch[4096];
        auto* in = const_cast<char*>(bytes.data());
        std::size_t inleft = bytes.size();
        LineCount lines;
        if (round == 1) out->resize(size);
        char* put = round == 0 ? scratch : out->data();
        std::size_t room = round == 0 ? sizeof scratch : size;
        // The last call, with no input, ends a shift state the text left open.
        for (bool last = false;;) {
            char* const before = put;
            const std::size_t done = last ? iconv(convert, nullptr, nullptr, &put, &room)
                                          : iconv(convert, &in, &inleft, &put, &room);
            const int error = done == static_cast<std::size_t>(-1) ? errno : 0;
            lines.pass(std::string_view(before, static_cast<std::size_t>(put - before)));
            if (round == 0) {
                size += static_cast<std::size_t>(put - scratch);
                put = scratch;
                room = sizeof scratch;
            }
            if (error == E2BIG) continue;
            if (error != 0) {
                ok = false;
                *line = lines.line();
                *what = notin(encoding, error == EILSEQ ? in : in + inleft, in + inleft);
                break;
            }
            if (last) break;
            last = inleft == 0;
        }
    }
    iconv_close(convert);
    return ok;
}

#endif

// The bytes in the encoding named: UTF-16 and UTF-32 by the decoding here, in every build
// alike, the others by iconv or the tables.
bool fromnamed(std::string_view bytes, const std::string& encoding, std::string* out, int* line,
               std::string* what) {
    bool known = false;
    const bool ok = fromunicode(bytes, encoding, out, line, what, &known);
    return known ? ok : frombytes(bytes, encoding, out, line, what);
}

// Whether a name given with --encoding is UTF-8's, which the readers take as it is.
bool utf8name(const std::string& name) {
    return named(name, {"utf-8", "utf8"});
}

// A zero byte's words: from UTF-16 without its byte-order mark, when the zeros fall on
// every other byte.
std::string zerowords(std::string_view bytes) {
    std::string what = "a zero byte, which no text holds";
    std::size_t even = 0, odd = 0;
    const std::size_t look = std::min<std::size_t>(bytes.size(), 4096);
    for (std::size_t i = 0; i < look; ++i)
        if (bytes[i] == '\0') ++(i % 2 == 0 ? even : odd);
    if ((even + odd) * 4 >= look && (even == 0 || odd == 0))
        what += std::string(" (UTF-16 without a byte-order mark? name it with --encoding ") +
                (even == 0 ? "UTF-16LE" : "UTF-16BE") + ")";
    return what;
}

}  // namespace

int lineat(std::string_view text, std::size_t at) {
    LineCount lines;
    lines.pass(text.substr(0, at));
    return lines.line();
}

std::string likelyencodings(std::string_view bytes) {
    // Cyrillic words are letters above 127 all through; in Latin scripts the accented
    // letters are a few among ASCII ones. Of the Cyrillic code pages, lower case is
    // 0xE0 to 0xFF in windows-1251, 0xC0 to 0xDF in koi8-r, and mostly 0xA0 to 0xAF in
    // cp866. Of the Latin ones, the letters of Central Europe windows-1250 has where
    // windows-1252 has symbols and letters seldom seen (Š, Œ, £, ¥, ¹, ¿, ...).
    std::size_t high = 0, ascii = 0, low = 0, c0 = 0, e0 = 0, central = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        high += b >= 0x80;
        ascii += (b | 0x20) >= 'a' && (b | 0x20) <= 'z';
        low += b >= 0x80 && b <= 0xAF;
        c0 += b >= 0xC0 && b <= 0xDF;
        e0 += b >= 0xE0;
        for (const unsigned char letter :
             {0x8A, 0x8C, 0x8E, 0x8F, 0x9A, 0x9C, 0x9E, 0x9F, 0xA3, 0xA5, 0xAF, 0xB3, 0xB9, 0xBF})
            central += b == letter;
    }
    if (high < ascii) return central * 3 >= high ? "windows-1250 or windows-1252" : "windows-1252";
    if (low > c0 + e0) return "cp866";
    return e0 >= c0 ? "windows-1251 or koi8-r" : "koi8-r or windows-1251";
}

bool decodetext(std::string_view bytes, const std::string& encoding, DecodedText* out, int* line,
                std::string* what) {
    *out = DecodedText{};
    *line = 0;
    // What spreadsheets save as their own: a zip archive (xlsx, ods) or, before 2007, a
    // compound document (xls).
    if (bytes.starts_with("PK\x03\x04")) {
        *what =
            "a zip archive, as a spreadsheet's own file (xlsx, ods) is, not text: save the "
            "sheet as CSV";
        return false;
    }
    if (bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        *what = "an Excel 97-2003 workbook (xls), not text: save the sheet as CSV";
        return false;
    }
    if (!encoding.empty() && !utf8name(encoding)) {
        if (!fromnamed(bytes, encoding, &out->held, line, what)) return false;
        out->converted = true;
        // UTF-16LE and the like keep the byte-order mark as a character.
        if (out->held.starts_with("\xEF\xBB\xBF")) out->held.erase(0, 3);
    } else if (encoding.empty() &&
               (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))) {
        const bool little = bytes[0] == '\xFF';
        if (!fromunits(bytes.substr(2), little ? utf16le : utf16be,
                       little ? "UTF-16LE" : "UTF-16BE", &out->held, line, what))
            return false;
        out->converted = true;
    } else {
        out->view = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
    }
    const std::string_view text = out->text();
    if (const std::size_t bad = firstbadutf8(text); bad != std::string_view::npos) {
        *line = lineat(text, bad);
        *what = "not UTF-8 text (" + bytewords(static_cast<unsigned char>(text[bad])) + ")";
        if (encoding.empty())
            *what += "; name its encoding with --encoding, likely " + likelyencodings(text);
        return false;
    }
    if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos) {
        *line = lineat(text, zero);
        *what = out->converted ? "a zero character, which no text holds" : zerowords(text);
        return false;
    }
    return true;
}
