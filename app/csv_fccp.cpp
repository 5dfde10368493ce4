// CSV rows by the Fast C++ CSV Parser's field splitter. Its file reader wants a 48 MB
// buffer and threads, neither of which the page has, so the text is cut into lines here
// and each line into fields by the parser's quote policy; the parser is lenient where
// libcsv's strict mode is not, and the checks below make the two read every file of one
// line a row alike.
//
// The splitter cuts a line it may write into, so a window of the line is copied for it,
// long enough for any field of fieldlimit bytes, and moved on as the fields are read: a
// long line costs no more than the window.
#define CSV_IO_NO_THREAD
#include <csv.h>

#include <algorithm>
#include <string>

#include "app/csv_rows.h"

namespace {

using Spaces = io::trim_chars<' ', '\t'>;

// The window, and how much of it a field may take: a field of fieldlimit bytes once its
// doubled quotes are undone is at most twice that written, with its quotes and delimiter.
constexpr std::size_t windowbytes = 4 * fieldlimit;
constexpr std::size_t reach = 2 * fieldlimit + 3;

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

// Why a field that runs past the window is refused: a quote out of place within its first
// fieldlimit bytes, as libcsv would find first, or its length.
const char* pastwindow(const char* begin, const char* end, char delimiter) {
    end = std::min(end, begin + fieldlimit);
    while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
    if (begin == end) return longfield;
    if (*begin != '"') return std::find(begin, end, '"') != end ? strayquote : longfield;
    for (const char* at = begin + 1; at < end; ++at) {
        if (*at != '"') continue;
        if (at + 1 < end && at[1] == '"') {
            ++at;
            continue;
        }
        // The closing quote: only spaces may follow before the delimiter.
        for (++at; at < end && *at != delimiter; ++at)
            if (*at != ' ' && *at != '\t') return strayquote;
        return longfield;
    }
    return longfield;
}

// The rows as the splitter gives them, the first field of each held back until a second
// shows it is no blank row.
class Rows {
  public:
    explicit Rows(CsvTaker& take) : take(take) {}

    void field(const char* begin, const char* end) {
        const std::string_view f(begin, static_cast<std::size_t>(end - begin));
        if (count == 0) {
            first.assign(f);
        } else {
            if (count == 1) take.field(0, first);
            take.field(count, f);
        }
        ++count;
    }

    // False to read no further.
    bool end(int line) {
        const bool blank = count == 1 && first.find_first_not_of(" \t") == std::string::npos;
        const std::size_t n = count;
        count = 0;
        if (blank) return true;
        if (n == 1) take.field(0, first);
        return take.row(line, n);
    }

  private:
    CsvTaker& take;
    std::size_t count = 0;
    std::string first;
};

// The fields of one line (no line end in it). The splitter takes quotes in pairs and
// throws on a window with one left over, which a build without exception handling cannot
// catch. A line with one left over is malformed either way; which fault libcsv names
// first, a stray quote or the open one, shows when the line is split with the open quote
// closed at its end.
template <char delimiter>
bool splitline(std::string_view line, Rows& rows, std::string& window, std::string* what) {
    using Quotes = io::double_quote_escape<delimiter, '"'>;
    const bool open = std::count(line.begin(), line.end(), '"') % 2 != 0;
    // The spaces a field is trimmed of, less the delimiter.
    const char* const spaces = delimiter == '\t' ? " " : " \t";
    for (std::size_t from = 0;;) {
        // The window starts at a field, less the spaces it starts with, which go anyway.
        from = std::min(line.find_first_not_of(spaces, from), line.size());
        const std::string_view rest = line.substr(from);
        const bool cut = rest.size() > windowbytes;
        window.assign(rest.substr(0, windowbytes));
        // The fields before a cut hold their quotes in pairs: an odd count is a quoted
        // field the cut runs through, or the line's open quote.
        if (std::count(window.begin(), window.end(), '"') % 2 != 0) window += '"';
        char* at = window.data();
        const char* const windowend = window.data() + window.size();
        // A field near the window's end, or one that starts with spaces that may run past
        // it, is read from a window of its own.
        while (at != nullptr && !(cut && (static_cast<std::size_t>(windowend - at) < reach ||
                                          (*at != delimiter && (*at == ' ' || *at == '\t'))))) {
            char *begin = nullptr, *end = nullptr;
            const char* const start = at;
            io::detail::chop_next_column<Quotes>(at, begin, end);
            if (at == nullptr && cut) {
                *what = pastwindow(start, windowend, delimiter);
                return false;
            }
            Spaces::trim(begin, end);
            if (!strict(begin, end)) {
                *what = strayquote;
                return false;
            }
            Quotes::unescape(begin, end);
            if (static_cast<std::size_t>(end - begin) > fieldlimit) {
                *what = longfield;
                return false;
            }
            rows.field(begin, end);
        }
        if (at == nullptr) break;
        from += static_cast<std::size_t>(at - window.data());
    }
    if (open) *what = openquote;
    return !open;
}

template <char delimiter>
bool splitrows(std::string_view text, CsvTaker& take, int* line, std::string* what) {
    Rows rows(take);
    std::string window;
    *line = 1;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = lineend(text, at);
        if (!splitline<delimiter>(text.substr(at, end - at), rows, window, what)) return false;
        if (!rows.end(*line)) return true;
        at = nextline(text, at);
        if (at < text.size()) ++*line;
    }
    return true;
}

}  // namespace

bool fccprows(std::string_view text, char delimiter, CsvTaker& take, int* line, std::string* what) {
    switch (delimiter) {
        case ';':
            return splitrows<';'>(text, take, line, what);
        case '\t':
            return splitrows<'\t'>(text, take, line, what);
        case '|':
            return splitrows<'|'>(text, take, line, what);
        case ':':
            return splitrows<':'>(text, take, line, what);
        default:
            return splitrows<','>(text, take, line, what);
    }
}
