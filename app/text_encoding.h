// The data file's bytes as the UTF-8 text the readers take: UTF-8 with or without a
// byte-order mark, UTF-16 (little or big endian) with one, or, named with --encoding, any
// encoding the C library's iconv knows (glibc's for the programs, musl's for the page).
// A file in none of them is refused at its first fault, with the encodings it likely is
// in when no encoding was named.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class DecodedText {
  public:
    // The text: UTF-8, without a byte-order mark.
    std::string_view text() const { return converted ? std::string_view(held) : view; }

  private:
    friend bool decodetext(std::string_view, const std::string&, DecodedText*, int*, std::string*);
    std::string_view view;  // a part of the bytes, when they are UTF-8
    std::string held;       // the text converted, when they are not
    bool converted = false;
};

// Decodes bytes; encoding is the name given with --encoding, or "". False, with the line
// the fault is on (from 1; 0 for one of the whole file or of the name) and what is wrong,
// when the bytes are not text in that encoding, hold a zero character, or are a
// spreadsheet's own file rather than text. The converted text is made to its size, once:
// nothing more is held than the text.
bool decodetext(std::string_view bytes, const std::string& encoding, DecodedText* out, int* line,
                std::string* what);

// The line (from 1) that byte offset at of text is on, lines ending at a line feed, a
// carriage return or the two together.
int lineat(std::string_view text, std::size_t at);

// The encodings a text that is not UTF-8 is likely in, from its bytes above 127:
// "windows-1252", "windows-1251 or koi8-r", ...
std::string likelyencodings(std::string_view bytes);
