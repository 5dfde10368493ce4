#include "app/csv_dialect.h"

#include <cstddef>

#include "app/number_text.h"

namespace {

constexpr char candidates[] = {'\t', ';', ','};
constexpr int kinds = sizeof candidates;

// The end of the row that starts at text[at]: the first line end outside quotes, or the
// text's end.
std::size_t rowend(std::string_view text, std::size_t at) {
    bool quoted = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == '\n' || c == '\r')) break;
    }
    return at;
}

bool blank(std::string_view row) {
    return row.find_first_not_of(" \t") == std::string_view::npos;
}

// A field as a number is looked for in it: without the spaces and quotes around it.
std::string_view unquoted(std::string_view field) {
    const std::size_t first = field.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    field = field.substr(first, field.find_last_not_of(" \t") - first + 1);
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
        field = field.substr(1, field.size() - 2);
    return field;
}

// How many fields after the first are looked at for a number.
constexpr std::size_t lookedat = 8;

// What each candidate makes of a row, in one pass over it: its fields, and whether one of
// the first few after the first is a number (read as the delimiter lets numbers be
// written).
struct Split {
    std::size_t fields[kinds] = {1, 1, 1};
    bool number[kinds] = {};
};

Split split(std::string_view row) {
    Split s;
    std::size_t start[kinds] = {};
    bool quoted = false;
    for (std::size_t at = 0; at <= row.size(); ++at) {
        const char c = at < row.size() ? row[at] : '\0';
        if (c == '"') quoted = !quoted;
        // Most bytes are none of the delimiters.
        if (at < row.size() && c != '\t' && c != ';' && c != ',') continue;
        for (int k = 0; k < kinds; ++k) {
            if (at < row.size() && (quoted || c != candidates[k])) continue;
            const std::size_t index = s.fields[k] - 1;
            if (index > 0 && index <= lookedat && !s.number[k]) {
                const DecimalMark mark =
                    candidates[k] == ',' ? DecimalMark::point : DecimalMark::either;
                s.number[k] =
                    readnumber(unquoted(row.substr(start[k], at - start[k])), mark).kind !=
                    NumberText::none;
            }
            if (at < row.size()) ++s.fields[k];
            start[k] = at + 1;
        }
    }
    return s;
}

}  // namespace

char sniffdelimiter(std::string_view text) {
    struct Tally {
        std::size_t fields = 0;  // of the first row; every row's when alike
        bool alike = true;
        int splitrows = 0, numberrows = 0;
    } tally[kinds];
    int rows = 0;
    for (std::size_t at = 0; at < text.size() && rows < sniffedrows;) {
        const std::size_t end = rowend(text, at);
        const std::string_view row = text.substr(at, end - at);
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (blank(row)) continue;
        const Split s = split(row);
        for (int k = 0; k < kinds; ++k) {
            Tally& t = tally[k];
            if (rows == 0) t.fields = s.fields[k];
            t.alike = t.alike && s.fields[k] == t.fields;
            t.splitrows += s.fields[k] > 1;
            t.numberrows += s.number[k];
        }
        ++rows;
    }
    int best = -1;
    const auto better = [&](int k) {
        const Tally& t = tally[k];
        if (t.splitrows == 0) return false;
        if (best < 0) return true;
        const Tally& b = tally[best];
        const bool alike = t.alike && t.fields > 1, bestalike = b.alike && b.fields > 1;
        if (alike != bestalike) return alike;
        if (!alike && t.splitrows != b.splitrows) return t.splitrows > b.splitrows;
        return t.numberrows > b.numberrows;
    };
    for (int k = 0; k < kinds; ++k)
        if (better(k)) best = k;
    return best < 0 ? ',' : candidates[best];
}

std::size_t firstrowfields(std::string_view text, char delimiter) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = rowend(text, at);
        const std::string_view row = text.substr(at, end - at);
        at = end + 1;
        if (blank(row)) continue;
        bool quoted = false;
        std::size_t fields = 1;
        for (const char c : row) {
            if (c == '"') quoted = !quoted;
            fields += !quoted && c == delimiter;
        }
        return fields;
    }
    return 0;
}
