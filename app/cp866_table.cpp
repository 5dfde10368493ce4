// The screen font's text without iconv: UTF-8 decoded as RFC 3629 defines it (utf8.h), and
// each character looked up in the table of code page 866 that the C library's iconv gave
// at build time (cp866_table.inc, made by tools/cp866table). A test holds both to iconv's
// answers for every code point and for malformed bytes.
#include <algorithm>
#include <string>
#include <utility>

#include "app/cp866.h"
#include "app/utf8.h"

namespace {

struct Cp866Entry {
    char32_t code;
    int byte;  // -1 for a character iconv leaves out (the tag characters, U+E0000 on)
};

// Every character code page 866 holds or iconv leaves out, in order of code point.
constexpr Cp866Entry cp866entries[] = {
#include "cp866_table.inc"
};

// The code page's byte for a code point, -1 for none at all; false when the code page
// lacks the character.
bool cp866byte(char32_t code, int* byte) {
    const auto* end = std::end(cp866entries);
    const auto* found = std::lower_bound(
        std::begin(cp866entries), end, code,
        [](const Cp866Entry& entry, char32_t wanted) { return entry.code < wanted; });
    if (found == end || found->code != code) return false;
    *byte = found->byte;
    return true;
}

// The character of each byte: the table read the other way.
struct Cp866Characters {
    char32_t of[256] = {};
    Cp866Characters() {
        for (const Cp866Entry& entry : cp866entries)
            if (entry.byte >= 0) of[entry.byte] = entry.code;
    }
};

void appendutf8(char32_t code, std::string* out) {
    if (code < 0x80) {
        *out += static_cast<char>(code);
    } else if (code < 0x800) {
        *out += static_cast<char>(0xC0 | code >> 6);
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else {  // code page 866 holds nothing beyond the Basic Multilingual Plane
        *out += static_cast<char>(0xE0 | code >> 12);
        *out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string fromcp866(const std::string& cp866) {
    static const Cp866Characters characters;
    std::string utf8;
    for (const char byte : cp866)
        appendutf8(characters.of[static_cast<unsigned char>(byte)], &utf8);
    return utf8;
}

std::size_t firstnotutf8(const std::string& text) {
    char32_t code = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = decodeutf8(text, at, &code);
        if (length == 0) return at;
        at += length;
    }
    return std::string::npos;
}

// As iconv does it: the first character the code page lacks is named before any control
// character is looked for.
bool tocp866(const std::string& utf8, std::string* cp866, std::string* reason) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t code = 0;
        int byte = 0;
        const std::size_t length = decodeutf8(utf8, at, &code);
        if (length == 0 || !cp866byte(code, &byte)) {
            *reason = characterwords(utf8.substr(at, std::max<std::size_t>(length, 1)), code) +
                      " is not in the screen font (code page 866)";
            return false;
        }
        if (byte >= 0) out += static_cast<char>(byte);
        at += length;
    }
    for (const char byte : out) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x20 || c == 0x7F) {
            *reason = characterwords("", c) + " cannot be shown";
            return false;
        }
    }
    *cp866 = std::move(out);
    return true;
}
