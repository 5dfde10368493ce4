// A CSV text split into rows by a CSV library: RFC 4180 as spreadsheets write it, with
// quoted fields (commas, doubled quotes), fields trimmed of spaces and tabs outside quotes,
// rows ending at a line feed, a carriage return or both. The native programs use libcsv
// (csv_libcsv.cpp); the page's program, for which no libcsv can be built, the Fast C++
// CSV Parser's field splitter (csv_fccp.cpp), held to libcsv's strict reading.
#pragma once

#include <string>
#include <vector>

struct CsvRow {
    int line;  // the line it ends on, from 1
    std::vector<std::string> fields;
};

// The rows of text, blank ones (nothing, or spaces alone) left out. False when the text
// is not CSV, with the line and "malformed CSV (...)" in *line and *what.
bool libcsvrows(const std::string& text, std::vector<CsvRow>* rows, int* line, std::string* what);
bool fccprows(const std::string& text, std::vector<CsvRow>* rows, int* line, std::string* what);

// What both readers say when a quote stands where CSV allows none.
inline const char* const strayquote =
    "malformed CSV (a quote inside an unquoted field, or text after a closing quote)";
inline const char* const openquote = "malformed CSV (a quoted field never ends)";
