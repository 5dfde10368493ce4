// A delimited text split into rows by a CSV library: RFC 4180 as spreadsheets write it,
// with the delimiter given (comma, semicolon, tab, ...), quoted fields (delimiters, line
// ends and doubled quotes inside), fields trimmed of spaces and tabs outside quotes, rows
// ending at a line feed, a carriage return or both. The native programs use libcsv
// (csv_libcsv.cpp); the page's program, for which no libcsv can be built, the Fast C++
// CSV Parser's field splitter (csv_fccp.cpp), held to libcsv's strict reading.
//
// Neither reader holds a row: each field is handed over as it is read, and no more of the
// text than one field (of at most fieldlimit bytes) and a window of the line it is on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest field, in bytes: far beyond any name (49 characters) or value a chart
// shows, and the bound on what a reader holds of a row, however long the row.
inline constexpr std::size_t fieldlimit = 4096;

// Takes the rows: each field in order, then the row's end.
class CsvTaker {
  public:
    // Field index (from 0) of the row being read; text is valid during the call only.
    virtual void field(std::size_t index, std::string_view text) = 0;
    // The row's end: the line it ends on (from 1) and its number of fields. False to read
    // no further.
    virtual bool row(int line, std::size_t count) = 0;

  protected:
    ~CsvTaker() = default;
};

// Hands the rows of text to take in order, blank ones (nothing, or spaces alone) left
// out, until take returns false or the text ends. Lines end at a line feed, a carriage
// return or the two together. False when the text is not CSV before take stopped it,
// with the line and "malformed CSV (...)" in *line and *what, or a field is longer than
// fieldlimit. delimiter is one of those csvdelimiters holds.
bool libcsvrows(std::string_view text, char delimiter, CsvTaker& take, int* line,
                std::string* what);
bool fccprows(std::string_view text, char delimiter, CsvTaker& take, int* line, std::string* what);

// The delimiters the readers split by.
inline constexpr std::string_view csvdelimiters = ",;\t|:";

// The offset of the first line end (a carriage return or a line feed) from at, or
// text.size() when there is none.
inline std::size_t lineend(std::string_view text, std::size_t at) {
    while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
    return at;
}

// The offset just past the line end that comes first from at, or text.size() when there
// is none.
inline std::size_t nextline(std::string_view text, std::size_t at) {
    const std::size_t end = lineend(text, at);
    if (end == text.size()) return end;
    return end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
}

// What both readers say when a quote stands where CSV allows none.
inline const char* const strayquote =
    "malformed CSV (a quote inside an unquoted field, or text after a closing quote)";
inline const char* const openquote = "malformed CSV (a quoted field never ends)";
inline const char* const longfield =
    "a field of more than 4096 bytes, longer than any name or value a chart shows";
