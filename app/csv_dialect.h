// The delimiter a delimited text is written with, found from the text as spreadsheets
// write it: a comma (most locales' CSV), a semicolon (the CSV of locales whose decimal
// mark is a comma: German, French, Russian, Italian, ...) or a tab (tab-separated text,
// the "Unicode text" of spreadsheets).
#pragma once

#include <cstddef>
#include <string_view>

// How many rows the delimiter is found from: more than a chart's slices and a header, so
// that every row of a file of as many counts, and a file of many more is not read through.
inline constexpr int sniffedrows = 32;

// The delimiter of text (UTF-8), from its first rows, blank ones left out, quotes
// respected (a line end or a delimiter inside a quoted field is the field's). Of tab,
// semicolon and comma, the one that splits every row into the same number of fields, two
// or more, and gives the most rows a number after their first field (read as the
// delimiter lets numbers be written: a decimal comma only where the delimiter is not a
// comma); of those alike, the first of tab, semicolon, comma. When none splits every row
// alike, the one that splits the most rows; a comma when none splits any.
char sniffdelimiter(std::string_view text);

// The number of fields of the first row of text that is not blank, delimited so: what a
// reader of the text may make room for at once.
std::size_t firstrowfields(std::string_view text, char delimiter);
