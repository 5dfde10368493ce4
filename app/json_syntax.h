// Whether a text is JSON (RFC 8259), checked before nlohmann/json reads it. The library's
// own reports of a fault quote everything it has read since the last string or number,
// written out eight bytes to each line end, so that a fault after a long run of blank
// lines or brackets would cost many times the file; this check costs a byte for each list
// or object open and says where the text first breaks the grammar, in its own words.
#pragma once

#include <cstddef>
#include <string>

// Lists and objects open at once at most. A data file's values go three deep; a text
// deeper than this is no data file, and the check ends there.
inline constexpr int jsondepthlimit = 64;

// The longest string, in bytes between its quotes: far beyond any a data file has (its
// longest, a title of titlelimit characters, is 462 bytes written all in \u escapes),
// and short enough that the library, which holds a string four times over while it reads
// it, costs nothing much.
inline constexpr std::size_t jsonstringlimit = 4096;

// False, with the byte offset of the fault in *at and what is wrong in *what ("malformed
// JSON (...)" for a fault of the grammar; the file's text in it echoed), when text (UTF-8,
// without a byte-order mark) is not one JSON value with nothing but white space around
// it, or holds a number too large to hold, lists and objects nested deeper than
// jsondepthlimit, or a string longer than jsonstringlimit.
bool jsonsyntax(const std::string& text, std::size_t* at, std::string* what);
