// CSV rows by the Fast C++ CSV Parser's field splitter. Its file reader wants a 48 MB
// buffer and threads, neither of which the page has, so the text is cut into lines here
// and each line into fields by the parser's quote policy; the parser is lenient where
// libcsv's strict mode is not, and the checks below make the two read every file of one
// line a row alike.
#define CSV_IO_NO_THREAD
#include <csv.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/csv_rows.h"

namespace {

using Quotes = io::double_quote_escape<',', '"'>;
using Spaces = io::trim_chars<' ', '\t'>;

// Whether a field (trimmed) keeps to strict CSV: an unquoted field holds no quote, and a
// quoted one holds nothing after its closing quote and only doubled quotes inside.
bool strict(const char* begin, const char* end) {
    if (begin == end || *begin != '"') return std::find(begin, end, '"') == end;
    if (end - begin < 2 || end[-1] != '"') return false;
    for (const char* at = begin + 1; at < end - 1; ++at) {
        if (*at != '"') continue;
        if (at + 1 == end - 1 || at[1] != '"') return false;
        ++at;
    }
    return true;
}

// The fields of one line (no line end in it) into row. The splitter takes quotes in
// pairs and throws on a line with one left over, which a build without exception handling
// cannot catch. Such a line is malformed either way; which fault libcsv names first, a
// stray quote or the open one, shows when the line is split with the open quote closed at
// its end.
bool splitline(std::string line, CsvRow* row, std::string* what) {
    const bool open = std::count(line.begin(), line.end(), '"') % 2 != 0;
    if (open) line += '"';
    char* rest = line.data();
    while (rest != nullptr) {
        char *begin = nullptr, *end = nullptr;
        io::detail::chop_next_column<Quotes>(rest, begin, end);
        Spaces::trim(begin, end);
        if (!strict(begin, end)) {
            *what = strayquote;
            return false;
        }
        Quotes::unescape(begin, end);
        if (row->fields.size() < keptfields) row->fields.emplace_back(begin, end);
        ++row->count;
    }
    if (open) *what = openquote;
    return !open;
}

}  // namespace

bool fccprows(const std::string& text, const CsvRowTaker& take, int* line, std::string* what) {
    *line = 1;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        CsvRow row;
        row.line = *line;
        if (!splitline(text.substr(at, end - at), &row, what)) return false;
        const bool blank =
            row.count == 1 && row.fields[0].find_first_not_of(" \t") == std::string::npos;
        if (!blank && !take(row)) return true;
        at = nextline(text, at);
        if (at < text.size()) ++*line;
    }
    return true;
}
