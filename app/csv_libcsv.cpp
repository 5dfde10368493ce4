// CSV rows by libcsv in its strict mode, fed a line at a time so that a row is reported
// at the line it ends on, and so that reading stops at the line of the row that stopped it.
// Its field buffer is grown through a function of ours that grows it no further than
// fieldlimit, so that a long field costs no more than that.
#include <csv.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/csv_rows.h"

namespace {

struct Collected {
    CsvTaker& take;
    int line = 1;
    std::size_t count = 0;  // fields of the row so far
    std::string first;      // its first field, until a second shows it is no blank row
    bool stopped = false;
    int toolong = 0;  // the line of a field longer than fieldlimit
};

void field(void* text, std::size_t length, void* data) {
    auto& c = *static_cast<Collected*>(data);
    if (c.stopped) return;
    if (length > fieldlimit) {
        c.toolong = c.line;
        c.stopped = true;
        return;
    }
    const std::string_view f(static_cast<const char*>(text), length);
    if (c.count == 0) {
        c.first.assign(f);
    } else {
        if (c.count == 1) c.take.field(0, c.first);
        c.take.field(c.count, f);
    }
    ++c.count;
}

void rowend(int, void* data) {
    auto& c = *static_cast<Collected*>(data);
    // A line of spaces is one empty field: blank, like an empty line.
    const bool blank = c.count == 1 && c.first.find_first_not_of(" \t") == std::string::npos;
    if (!blank && !c.stopped) {
        if (c.count == 1) c.take.field(0, c.first);
        c.stopped = !c.take.row(c.line, c.count);
    }
    c.count = 0;
}

// libcsv grows its buffer a block at a time, before each byte it reads whether or not the
// byte goes into a field, and on a refusal asks for less until it asks for nothing, when
// it gives up with CSV_ENOMEM. A field is held to fieldlimit as it is handed over; the
// buffer, to a block more, which ends the reading of any longer field.
constexpr std::size_t mostbuffer = fieldlimit + 256;
void* growwithin(void* buffer, std::size_t size) {
    return size > mostbuffer ? nullptr : std::realloc(buffer, size);
}

}  // namespace

bool libcsvrows(std::string_view text, char delimiter, CsvTaker& take, int* line,
                std::string* what) {
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        *line = 0;
        *what = "out of memory";
        return false;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    csv_set_realloc_func(&parser, growwithin);
    Collected c{take, 1, 0, {}, false, 0};
    std::size_t at = 0;
    bool ok = true;
    const auto failed = [&] {
        *what = csv_error(&parser) == CSV_ENOMEM && parser.entry_size >= fieldlimit ? longfield
                : csv_error(&parser) == CSV_ENOMEM ? "out of memory"
                                                   : strayquote;
    };
    // A line holds one row end at most, its own, so a row that stops the reading is the
    // last one a line gives.
    while (at < text.size() && ok && !c.stopped) {
        const std::size_t end = nextline(text, at);
        ok = csv_parse(&parser, text.data() + at, end - at, field, rowend, &c) == end - at;
        if (!ok) failed();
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
    if (ok && c.toolong > 0) {
        ok = false;
        *what = longfield;
        *line = c.toolong;
    }
    return ok;
}
