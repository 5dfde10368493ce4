#include "app/csv_table.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/csv_dialect.h"
#include "app/csv_rows.h"
#include "app/number_text.h"
#include "app/utf8.h"

namespace {

bool readrows(std::string_view text, char delimiter, CsvTaker& take, int* line, std::string* what) {
#ifdef PIECHART_CSV_FCCP
    return fccprows(text, delimiter, take, line, what);
#else
    return libcsvrows(text, delimiter, take, line, what);
#endif
}

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

std::string quoted(std::string_view text) {
    return "'" + echoed(text) + "'";
}

// How many of the first row's fields the messages name.
constexpr std::size_t namedcolumns = 8;

// What a column's cells show, a bit each.
enum : std::uint8_t {
    firstnumber = 1,  // the first row's cell is a number
    firstcomma = 2,   // ... read only with a decimal comma
    firstpoint = 4,   // ... read only with a decimal point
    allnumbers = 8,   // every cell of the rows after the first is a number
    restcomma = 16,   // one of them reads only with a decimal comma
    restpoint = 32,   // one of them reads only with a decimal point
};

std::uint8_t shownbits(const NumberText& n, bool first) {
    if (n.kind != NumberText::one) return 0;
    if (n.shows == DecimalMark::comma) return first ? firstcomma : restcomma;
    if (n.shows == DecimalMark::point) return first ? firstpoint : restpoint;
    return 0;
}

// The first pass: the columns, and the first rows' cells as numbers, no more rows than a
// chart can have and its heading.
class Survey final : public CsvTaker {
  public:
    // columns: how many the first row likely has, to make room for at once.
    Survey(DecimalMark mark, const std::string& column, int mostrows, std::size_t columns)
        : mark(mark), column(column), mostrows(mostrows) {
        this->columns.reserve(columns);
    }

    void field(std::size_t index, std::string_view text) override {
        if (rows == 0) {
            firstfield(index, text);
        } else if (index > 0 && index < width) {
            const NumberText n = readnumber(text, mark);
            if (n.kind == NumberText::none) columns[index] &= ~allnumbers;
            columns[index] |= shownbits(n, false);
        }
    }

    bool row(int line, std::size_t count) override {
        if (rows == 0) {
            width = count;
            firstline = line;
            columns.resize(width);
            for (std::uint8_t& c : columns) c |= allnumbers;
        } else {
            // A cell the row lacks is no number.
            for (std::size_t i = count; i < width; ++i) columns[i] &= ~allnumbers;
        }
        return ++rows < mostrows;
    }

    const DecimalMark mark;
    const std::string& column;
    const int mostrows;
    int rows = 0;
    int firstline = 0;
    std::size_t width = 0;
    std::vector<std::uint8_t> columns;      // column 0 unused
    std::vector<std::string> names;         // the first row's first fields, echoed
    std::size_t named = std::string::npos;  // the column headed by column
    // The first row's numbers are all years, counting up or down.
    int years = 0, lastyear = 0, direction = 0;
    bool onlyyears = true;

  private:
    void firstfield(std::size_t index, std::string_view text) {
        if (index < namedcolumns) names.push_back(quoted(text));
        if (!column.empty() && named == std::string::npos && trimmed(text) == column) named = index;
        if (index == 0) return;
        if (columns.size() <= index) columns.resize(index + 1);
        const NumberText n = readnumber(text, mark);
        if (n.kind == NumberText::none) return;
        columns[index] |= firstnumber | shownbits(n, true);
        int year = 0;
        if (!yeartext(text, &year)) {
            onlyyears = false;
            return;
        }
        const int way = year > lastyear ? 1 : year < lastyear ? -1 : 0;
        if (years > 0 && (way == 0 || (years > 1 && way != direction))) onlyyears = false;
        direction = way;
        lastyear = year;
        ++years;
    }
};

// How the text is read, once surveyed.
struct Plan {
    std::size_t column = 1;  // of the values
    bool header = false;     // the first row heads the columns
    DecimalMark mark = DecimalMark::either;
    std::size_t width = 0;  // of the first row
    int firstline = 0;
};

// The first row's fields as the messages list them: as many as fit in a line's part.
std::string columnlist(const Survey& s) {
    std::string list;
    std::size_t listed = 0;
    for (; listed < s.names.size() && (listed == 0 || list.size() < 100); ++listed)
        list += (listed == 0 ? "" : ", ") + s.names[listed];
    // The space apart from the word: appended together, " mor" and "e" go into the
    // program's instructions, a misspelling to lintian's eyes.
    if (s.width > listed) list += " and " + std::to_string(s.width - listed) + ' ' + "more";
    return list;
}

bool alldigits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// Whether the first row's numbers are years heading a sheet's columns: two or more, all
// years, counting up or down.
bool years(const Survey& s) {
    return s.onlyyears && s.years >= 2 && s.width >= 3;
}

bool plan(const Survey& s, const DataReading& reading, char delimiter, Plan* p, TableSink& sink) {
    p->width = s.width;
    p->firstline = s.firstline;
    const std::string first = "line " + std::to_string(s.firstline);
    bool decided = false;
    if (!reading.column.empty()) {
        const std::string asked = "--column " + quoted(reading.column);
        if (s.named == 0)
            return sink.refuse(first, asked +
                                          " is the first column, the names; the values "
                                          "are in another");
        if (s.named != std::string::npos) {
            p->column = s.named;
            p->header = decided = true;
        } else if (alldigits(reading.column)) {
            std::size_t n = 0;
            for (const char d : reading.column) n = n > s.width ? n : n * 10 + (d - '0');
            if (n == 1)
                return sink.refuse("",
                                   "--column 1 is the first column, the names; the values "
                                   "are in another");
            if (n == 0 || n > s.width)
                return sink.refuse(
                    first, "no column " + reading.column + " (the columns: " + columnlist(s) + ")");
            p->column = n - 1;
        } else {
            return sink.refuse(first, "no column headed " + quoted(reading.column) +
                                          " (the columns: " + columnlist(s) + ")");
        }
    } else if (s.width >= 3) {
        // A column of numbers from the first row on makes the first row data, unless its
        // numbers are years heading the columns; else the first row is a heading, and the
        // values are the first column of numbers under it.
        const auto firstwith = [&](std::uint8_t bits) {
            for (std::size_t i = 1; i < s.width; ++i)
                if ((s.columns[i] & bits) == bits) return i;
            return std::size_t{0};
        };
        const std::size_t fromfirst = firstwith(firstnumber | allnumbers);
        const std::size_t under = firstwith(allnumbers);
        if (under == 0)
            return sink.refuse("", "no column of numbers: of " + columnlist(s) +
                                       ", none after the first holds a number in every row");
        p->header = fromfirst == 0 || years(s);
        p->column = p->header ? under : fromfirst;
        decided = true;
    }
    const std::uint8_t bits = p->column < s.columns.size() ? s.columns[p->column] : 0;
    // A first row whose value is no number heads the columns; so does one whose numbers
    // are all years, two or more, as a sheet of yearly columns is headed.
    if (!decided && s.width >= 2) p->header = (bits & firstnumber) == 0 || years(s);
    if (reading.decimal != 0) {
        p->mark = reading.decimal == ',' ? DecimalMark::comma : DecimalMark::point;
    } else if (delimiter == ',') {
        p->mark = DecimalMark::point;
    } else {
        // The column's own numbers show the mark, when they show one only.
        const bool comma = (bits & restcomma) != 0 || (!p->header && (bits & firstcomma) != 0);
        const bool point = (bits & restpoint) != 0 || (!p->header && (bits & firstpoint) != 0);
        if (comma != point) p->mark = comma ? DecimalMark::comma : DecimalMark::point;
    }
    return true;
}

const char* markwords(DecimalMark mark) {
    return mark == DecimalMark::comma ? "a decimal comma" : "a decimal point";
}

// The second pass: each row's name and value to the sink.
class Build final : public CsvTaker {
  public:
    Build(const Plan& p, TableSink& sink) : p(p), sink(sink) {}

    void field(std::size_t index, std::string_view text) override {
        if (index == 0) name.assign(text);
        if (index == p.column) value.assign(text);
        if (!text.empty()) filled = index + 1;
    }

    bool row(int line, std::size_t count) override {
        const std::size_t fields = filled;
        const bool heading = rows++ == 0 && p.header;
        filled = 0;
        if (heading) return true;
        ok = take(line, count, fields);
        value.clear();
        return ok;
    }

    bool ok = true;

  private:
    bool take(int line, std::size_t count, std::size_t fields) {
        const std::string where = "line " + std::to_string(line);
        // A row may end in empty fields a sheet's wider rows leave, no more filled ones
        // than the first row has.
        if (fields > p.width) {
            if (p.width <= 2)
                return sink.refuse(where,
                                   std::to_string(fields) + " fields; a row is a name and a value");
            return sink.refuse(where, std::to_string(fields) + " fields, more than the " +
                                          std::to_string(p.width) + " of line " +
                                          std::to_string(p.firstline));
        }
        if (count < 2) return sink.refuse(where, "1 field; a row is a name and a value");
        const std::string shown = trimmed(value);
        const NumberText n = readnumber(value, p.mark);
        if (n.kind == NumberText::none)
            return sink.refuse(where, "the value " + quoted(value) + " is not a number");
        if (n.kind == NumberText::two)
            return sink.refuse(where, "the value " + quoted(shown) + " reads as " +
                                          shortestdecimal(n.value) + " with --decimal . and as " +
                                          shortestdecimal(n.comma) + " with --decimal ,");
        if (n.shows != DecimalMark::either) {
            if (seen == DecimalMark::either) {
                seen = n.shows;
                seenline = line;
                seentext = quoted(shown);
            } else if (n.shows != seen) {
                return sink.refuse(where, "the value " + quoted(shown) + " has " +
                                              markwords(n.shows) + " where line " +
                                              std::to_string(seenline) + "'s " + seentext +
                                              " has " + markwords(seen) +
                                              "; --decimal . or --decimal , says which");
            }
        }
        return sink.slice(line, name, n.value, shown);
    }

    const Plan& p;
    TableSink& sink;
    int rows = 0;
    std::size_t filled = 0;  // the fields up to the last one not empty
    std::string name, value;
    // The first decimal mark a value showed, where the column's numbers show both.
    DecimalMark seen = DecimalMark::either;
    int seenline = 0;
    std::string seentext;
};

}  // namespace

bool readtable(std::string_view text, const DataReading& reading, int mostrows, TableSink& sink) {
    const char delimiter = reading.delimiter != 0 ? reading.delimiter : sniffdelimiter(text);
    const DecimalMark mark = reading.decimal == ','   ? DecimalMark::comma
                             : reading.decimal == '.' ? DecimalMark::point
                             : delimiter == ','       ? DecimalMark::point
                                                      : DecimalMark::either;
    int line = 0;
    std::string what;
    Plan p;
    {
        Survey survey(mark, reading.column, mostrows, firstrowfields(text, delimiter));
        // A fault of the text ends the survey; the second pass meets it where it is, after
        // the rows before it.
        readrows(text, delimiter, survey, &line, &what);
        if (survey.rows > 0 && !plan(survey, reading, delimiter, &p, sink)) return false;
    }
    Build build(p, sink);
    if (!readrows(text, delimiter, build, &line, &what))
        return sink.refuse("line " + std::to_string(line), what);
    return build.ok;
}
