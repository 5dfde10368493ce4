// A CSV text split into rows by a CSV library: RFC 4180 as spreadsheets write it, with
// quoted fields (commas, doubled quotes), fields trimmed of spaces and tabs outside quotes,
// rows ending at a line feed, a carriage return or both. The native programs use libcsv
// (csv_libcsv.cpp); the page's program, for which no libcsv can be built, the Fast C++
// CSV Parser's field splitter (csv_fccp.cpp), held to libcsv's strict reading.
//
// A data file's row is a name and a value, and at most 12 rows make a chart, so neither
// reader holds more than one row, nor more of it than shows that it has too many fields.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The fields a row keeps: the name, the value, and a third to show there are more.
inline constexpr std::size_t keptfields = 3;

struct CsvRow {
    int line = 0;                     // the line it ends on, from 1
    std::size_t count = 0;            // its fields
    std::vector<std::string> fields;  // the first keptfields of them
};

// Takes a row; false to read no further.
using CsvRowTaker = std::function<bool(const CsvRow&)>;

// Hands the rows of text to take in order, blank ones (nothing, or spaces alone) left
// out, until take returns false or the text ends. Lines end at a line feed, a carriage
// return or the two together. False when the text is not CSV before take stopped it,
// with the line and "malformed CSV (...)" in *line and *what.
bool libcsvrows(const std::string& text, const CsvRowTaker& take, int* line, std::string* what);
bool fccprows(const std::string& text, const CsvRowTaker& take, int* line, std::string* what);

// The offset just past the line end that comes first from at, or text.size() when there
// is none.
inline std::size_t nextline(const std::string& text, std::size_t at) {
    const std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) return text.size();
    return end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
}

// What both readers say when a quote stands where CSV allows none.
inline const char* const strayquote =
    "malformed CSV (a quote inside an unquoted field, or text after a closing quote)";
inline const char* const openquote = "malformed CSV (a quoted field never ends)";
