// Text for the screen font: the user's UTF-8 checked and turned into code page 866, the
// font's code page. The native programs ask the C library's iconv; the page's program,
// whose C library would bring every code page it knows (some 150 KB), looks the
// characters up in a table iconv made at build time (cp866_table.cpp). Both say the same
// for every text.
#pragma once

#include <cstdio>
#include <string>

#include "app/utf8.h"

// The offset of the first byte of text that does not begin a well-formed UTF-8 character,
// or std::string::npos when the whole text is UTF-8.
std::size_t firstnotutf8(const std::string& text);

// UTF-8 text as code page 866 for the screen font; false, with "'é' (U+00E9) is not in
// the screen font" or the like, when a character has no place there or is a control
// character. The text is UTF-8 (firstnotutf8 found nothing).
bool tocp866(const std::string& utf8, std::string* cp866, std::string* reason);

// Code page 866 text, as the chart keeps its title and names, back in UTF-8 for what
// shows it outside the screen font (the window's title). Every byte has one character.
std::string fromcp866(const std::string& cp866);

// How the messages name a character: "'é' (U+00E9)", or "control character (U+0009)" for
// one that would show nothing or that a terminal would act on. The words are one format,
// so that they stay one string in the program: a short literal added to a string may be
// laid out as pieces cut anywhere, which a spelling check of the installed program reads
// as misspelt words.
inline std::string characterwords(const std::string& utf8, unsigned code) {
    char words[32];
    if (controlcharacter(code)) {
        std::snprintf(words, sizeof words, "control character (U+%04X)", code);
        return words;
    }
    std::snprintf(words, sizeof words, "(U+%04X)", code);
    return "'" + echoed(utf8) + "' " + words;
}
