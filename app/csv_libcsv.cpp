// CSV rows by libcsv in its strict mode, fed a line at a time so that a row is reported
// at the line it ends on.
#include <csv.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/csv_rows.h"

namespace {

struct Collected {
    std::vector<std::string> fields;
    std::vector<CsvRow>* rows;
    int line = 1;
};

void field(void* text, std::size_t length, void* data) {
    static_cast<Collected*>(data)->fields.emplace_back(static_cast<const char*>(text), length);
}

void rowend(int, void* data) {
    auto& c = *static_cast<Collected*>(data);
    // A line of spaces is one empty field: blank, like an empty line.
    const bool blank =
        c.fields.size() == 1 && c.fields[0].find_first_not_of(" \t") == std::string::npos;
    if (!blank) c.rows->push_back({c.line, std::move(c.fields)});
    c.fields.clear();
}

}  // namespace

bool libcsvrows(const std::string& text, std::vector<CsvRow>* rows, int* line, std::string* what) {
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        *line = 0;
        *what = "out of memory";
        return false;
    }
    Collected c{{}, rows};
    std::size_t at = 0;
    bool ok = true;
    while (at < text.size() && ok) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        ok = csv_parse(&parser, text.data() + at, end - at, field, rowend, &c) == end - at;
        if (!ok) *what = strayquote;
        at = end;
        if (ok) ++c.line;
    }
    if (ok) {
        // The rows the end gives belong to the last line, with or without its line feed.
        c.line = std::max(1, c.line - 1);
        ok = csv_fini(&parser, field, rowend, &c) == 0;
        if (!ok) *what = openquote;
    }
    csv_free(&parser);
    *line = c.line;
    return ok;
}
