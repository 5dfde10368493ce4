/*
 * Text is walked one character at a time: the echoing loop advances by the length the decoder
 * returns, or by one byte when that is 0.
 */
#include "app/utf8.h"

#include <cstdio>

std::size_t decodeutf8(std::string_view text, std::size_t at, char32_t* code) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    std::size_t length = 0;
    // least is the smallest code point that needs the length found, so C0 80, which decodes to 0,
    // falls below 0x80 and is refused.
    char32_t value = 0, least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1Fu, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0Fu, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07u, least = 0x10000;
    } else {
        return 0;
    }
    // Keeps the loop's reads inside text; at must be below text.size(), or the subtraction wraps.
    if (text.size() - at < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        value = value << 6 | (next & 0x3Fu);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *code = value;
    return length;
}

std::string echoed(std::string_view text) {
    std::string out;
    int characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        // Reached only while text remains, so exactly echolimit characters get no ellipsis.
        if (characters == echolimit) return out + "\xE2\x80\xA6";  // …
        char32_t code = 0;
        const std::size_t length = decodeutf8(text, at, &code);
        char escape[16];
        if (length == 0) {
            std::snprintf(escape, sizeof escape, "<0x%02X>", static_cast<unsigned char>(text[at]));
            out += escape;
            // Skipping a single byte keeps what follows readable: E2 41 comes out as <0xE2>A.
            ++at;
        } else if (controlcharacter(code)) {
            std::snprintf(escape, sizeof escape, "<U+%04X>", static_cast<unsigned>(code));
            out += escape;
            at += length;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}
