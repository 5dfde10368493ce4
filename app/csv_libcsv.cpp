// CSV rows by libcsv in its strict mode, fed a line at a time so that a row is reported
// at the line it ends on, and so that reading stops at the line of the row that stopped it.
#include <csv.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/csv_rows.h"

namespace {

struct Collected {
    const CsvRowTaker& take;
    CsvRow row;
    int line = 1;
    bool stopped = false;
};

void field(void* text, std::size_t length, void* data) {
    CsvRow& row = static_cast<Collected*>(data)->row;
    if (row.fields.size() < keptfields)
        row.fields.emplace_back(static_cast<const char*>(text), length);
    ++row.count;
}

void rowend(int, void* data) {
    auto& c = *static_cast<Collected*>(data);
    // A line of spaces is one empty field: blank, like an empty line.
    const bool blank =
        c.row.count == 1 && c.row.fields[0].find_first_not_of(" \t") == std::string::npos;
    if (!blank && !c.stopped) {
        c.row.line = c.line;
        c.stopped = !c.take(c.row);
    }
    c.row.fields.clear();
    c.row.count = 0;
}

}  // namespace

bool libcsvrows(const std::string& text, const CsvRowTaker& take, int* line, std::string* what) {
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        *line = 0;
        *what = "out of memory";
        return false;
    }
    Collected c{take, {}};
    std::size_t at = 0;
    bool ok = true;
    // A line holds one row end at most, its own, so a row that stops the reading is the
    // last one a line gives.
    while (at < text.size() && ok && !c.stopped) {
        const std::size_t end = nextline(text, at);
        ok = csv_parse(&parser, text.data() + at, end - at, field, rowend, &c) == end - at;
        if (!ok) *what = strayquote;
        at = end;
        if (ok) ++c.line;
    }
    if (ok && !c.stopped) {
        // The rows the end gives belong to the last line, with or without its line end.
        c.line = std::max(1, c.line - 1);
        ok = csv_fini(&parser, field, rowend, &c) == 0;
        if (!ok) *what = openquote;
    }
    csv_free(&parser);
    *line = c.line;
    return ok;
}
