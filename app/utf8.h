// UTF-8 text: one character decoded, as RFC 3629 defines it, and a piece of a data file
// echoed in a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The length of the well-formed UTF-8 character at text[at], with its code point; 0 when
// the bytes there are none: a stray continuation byte, a character cut short, an overlong
// form, a surrogate or a code point beyond U+10FFFF.
std::size_t decodeutf8(std::string_view text, std::size_t at, char32_t* code);

// Whether a character is a control character (C0, DEL or C1), which a terminal may act on
// instead of showing.
inline bool controlcharacter(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// How many characters of a data file a message echoes.
inline constexpr int echolimit = 40;

// A piece of a data file as a message quotes it: on one line and harmless to a terminal.
// Each control character is written <U+001B>, each byte that begins no UTF-8 character
// <0xFF>, and after the first echolimit characters comes "…" in place of the rest.
std::string echoed(std::string_view text);
