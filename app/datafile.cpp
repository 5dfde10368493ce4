// Reading the user's data file: its bytes decoded to UTF-8 (text_encoding.h), delimited
// text read as a sheet's table (csv_table.h), JSON checked (json_syntax.h) and then
// walked by nlohmann/json's parser, the text laid out on the screen's cells
// (screen_text.h). Every refusal names the file, the place and the reason, and echoes the
// file's text as echoed() shows it. Nothing is held beyond a small multiple of the bound
// on the file's size: the table is read a field at a time and stopped at the first row
// refused, and the JSON text is walked without building the document. Nothing here
// throws: the page's program is built without exceptions.
#include "app/datafile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "app/cp866.h"
#include "app/csv_table.h"
#include "app/json_syntax.h"
#include "app/screen_text.h"
#include "app/text_encoding.h"
#include "app/utf8.h"

namespace {

struct Place {
    int line = 1;
    std::size_t column = 1;  // in bytes
};

// The line and column (from 1) of byte offset at in text, lines ending as the CSV readers
// end them: at a line feed, a carriage return, or the two together.
Place placeof(std::string_view text, std::size_t at) {
    Place place;
    std::size_t start = 0;
    at = std::min(at, text.size());
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] != '\n' && (text[i] != '\r' || text.compare(i, 2, "\r\n") == 0)) continue;
        ++place.line;
        start = i + 1;
    }
    place.column = at - start + 1;
    return place;
}

// ---- Values ---------------------------------------------------------------------------

// Why a value cannot be a slice, or "".
std::string badvalue(double v) {
    if (std::isnan(v)) return "is not a number (NaN)";
    if (std::isinf(v)) return "is infinite or too large";
    if (v < 0) return "is negative";
    return "";
}

// ---- Building the data set ------------------------------------------------------------

struct Builder {
    const std::string& file;
    DataSet* data;
    std::string* reason;
    TextLayout layout;

    // The one warning for characters shown as the replacement glyph: the first, and how
    // many more there are.
    int replaced = 0;
    void noted(const std::string& where, const ScreenText& text) {
        if (text.replaced == 0) return;
        if (replaced == 0)
            data->warning = file + ": " + where + ": " + text.firstreplaced +
                            "; it is shown as the replacement glyph";
        replaced += text.replaced;
    }

    bool fail(const std::string& where, const std::string& what) {
        *reason = file + ": " + (where.empty() ? "" : where + ": ") + what;
        return false;
    }

    // Whether one more row may come.
    bool room(const std::string& where) {
        if (data->rows.size() < rowlimit) return true;
        return fail(where, "more than " + std::to_string(rowlimit) +
                               " rows; a data file holds at most " + std::to_string(rowlimit));
    }

    // One row; where names its place for the messages, shown is the value as the file
    // has it, echoed.
    bool add(const std::string& where, const std::string& name, double value,
             const std::string& shown) {
        if (!room(where)) return false;
        const std::string bad = badvalue(value);
        if (!bad.empty()) return fail(where, "the value " + shown + " " + bad);
        ScreenText text;
        std::string why;
        if (!layout.layout(name, namelimit, &text, &why)) return fail(where, "the name: " + why);
        if (text.cells > namelimit)
            return fail(where, "the name is " + std::to_string(text.cells) +
                                   " characters wide; at most " + std::to_string(namelimit) +
                                   " fit");
        noted(where + ": the name", text);
        // -0, or a negative number too small to hold, is 0: a slice of no share, whose
        // label must not read -0.00000%.
        data->rows.add(text.bytes, value == 0 ? 0.0 : value);
        return true;
    }

    // The merged slice's name, before any row: a name the screen cannot show is refused
    // whatever the file holds.
    bool othername(const std::string& utf8) {
        if (utf8.empty()) return true;
        ScreenText text;
        std::string why;
        if (!othernametext(utf8, layout, &text, &why)) {
            *reason = "--other-name: " + why;
            return false;
        }
        noted("--other-name", text);
        data->othername = text.bytes;
        othernameutf8 = utf8;
        return true;
    }
    std::string othernameutf8 = defaultothername;

    // The top level's slices from the rows, and what the levels below need.
    void levels() {
        Rows& rows = data->rows;
        rows.merge();
        const LevelSlices top = levelslices(rows, 0, data->othername);
        data->n = top.n;
        std::memcpy(data->inf, top.name, sizeof data->inf);
        std::memcpy(data->percent, top.value, sizeof data->percent);
        if (rows.levels < 2) return;
        data->note = file + ": " + std::to_string(rows.size()) + " rows; the " +
                     std::to_string(rows.merged(0)) + " smallest merged into \"" + othernameutf8 +
                     "\"";
        const CellPiece ellipsis = layout.ellipsis();
        data->ellipsis = ellipsis.bytes;
        data->ellipsiscells = ellipsis.cells;
    }

    // fromname: the title is the file's name, which never refuses the file.
    bool finish(const std::string& title, bool fromname) {
        if (data->rows.size() == 0) return fail("", "no slices");
        double total = 0.0;
        for (double v : data->rows.values) total = v + total;
        if (total == 0) return fail("", "every value is 0; at least one must be above 0");
        if (!std::isfinite(total)) return fail("", "the values add up to more than can be held");
        ScreenText text;
        std::string why;
        if (fromname)
            text = layout.filename(title, titlelimit);
        else if (!titletext(title, layout, &text, &why))
            return fail("the title", why);
        noted("the title", text);
        // The space apart from the word: appended together, " mor" and "e" go into the
        // program's instructions, a misspelling to lintian's eyes.
        if (replaced > 1)
            data->warning += ", as are " + std::to_string(replaced - 1) + ' ' + "more";
        data->title = text.bytes;
        levels();
        data->glyphs = layout.glyphs();
        return true;
    }
};

// ---- Delimited text ------------------------------------------------------------------

// The table's slices into the data set.
class TableSlices final : public TableSink {
  public:
    explicit TableSlices(Builder& b) : b(b) {}
    bool slice(int line, const std::string& name, double value, std::string_view shown) override {
        return b.add("line " + std::to_string(line), name, value, "'" + echoed(shown) + "'");
    }
    bool refuse(const std::string& where, const std::string& what) override {
        return b.fail(where, what);
    }

  private:
    Builder& b;
};

bool parsetable(std::string_view text, Builder& b, const std::string& stem,
                const std::string* title, const DataReading& reading) {
    TableSlices slices(b);
    if (!readtable(text, reading, rowlimit + 1, slices)) return false;
    return b.finish(title != nullptr ? *title : stem, title == nullptr);
}

// ---- JSON -----------------------------------------------------------------------------

// The data set from a JSON text already known to be well formed (json_syntax.h), taken
// as nlohmann/json's parser walks it, refused at the first member or value a data file cannot have.
// A data file is its object, the list of slices in it and the slices' objects; the walk refuses any
// other list or object as it starts, so it goes no deeper than three and holds no more
// than a slice at a time.
class JsonDataSet final : public nlohmann::json_sax<nlohmann::json> {
  public:
    // keeptitle: whether the file's title is wanted (no title was given instead).
    JsonDataSet(Builder& b, bool keeptitle) : b(b), keeptitle(keeptitle) {}

    bool hastitle = false;
    std::string title;  // the file's, when it has one and it is wanted

    bool null() override { return begin(Kind::other); }
    bool boolean(bool) override { return begin(Kind::other); }
    bool number_integer(number_integer_t v) override {
        return number(static_cast<double>(v), std::to_string(v));
    }
    bool number_unsigned(number_unsigned_t v) override {
        return number(static_cast<double>(v), std::to_string(v));
    }
    bool number_float(number_float_t v, const string_t& text) override { return number(v, text); }
    bool string(string_t& text) override {
        if (!begin(Kind::string)) return false;
        if (level == Level::slice) {
            name = std::move(text);
            hasname = true;
        } else if (keeptitle) {
            title = std::move(text);
        }
        return true;
    }
    bool binary(binary_t&) override { return begin(Kind::other); }
    bool start_object(std::size_t) override { return begin(Kind::object); }
    bool start_array(std::size_t) override { return begin(Kind::array); }
    bool key(string_t& key) override;
    bool end_object() override;
    bool end_array() override {
        level = Level::dataset;  // only the list of slices ends here
        return true;
    }
    // Not for a text the check has passed.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return b.fail("", "malformed JSON");
    }

  private:
    enum class Kind { string, number, object, array, other };
    // Where the walk is: before the document, in the data set's object, in its list of
    // slices, in a slice's object.
    enum class Level { document, dataset, slices, slice };

    Builder& b;
    const bool keeptitle;
    Level level = Level::document;
    std::string member;  // the member whose value comes next
    bool hasslices = false;
    int index = -1;  // the slice being read
    std::string name, shown;
    double value = 0;
    bool hasname = false, hasvalue = false;

    std::string slice() const { return "slices[" + std::to_string(index) + "]"; }

    // A value of the kind given starts: whether the data file may have it there.
    bool begin(Kind kind) {
        switch (level) {
            case Level::document:
                if (kind != Kind::object)
                    return b.fail("", "not a JSON object {\"slices\": [...]}");
                level = Level::dataset;
                return true;
            case Level::dataset:
                if (member == "title")
                    return kind == Kind::string || b.fail("title", "not a string");
                if (kind != Kind::array) return b.fail("slices", "not a list");
                level = Level::slices;
                return true;
            case Level::slices:
                ++index;
                if (!b.room(slice())) return false;
                if (kind != Kind::object)
                    return b.fail(slice(), "not an object {\"name\": ..., \"value\": ...}");
                level = Level::slice;
                hasname = hasvalue = false;
                return true;
            case Level::slice:
                if (member == "name")
                    return kind == Kind::string || b.fail(slice() + ".name", "not a string");
                return kind == Kind::number || b.fail(slice() + ".value", "not a number");
        }
        return false;
    }

    bool number(double v, const std::string& text) {
        if (!begin(Kind::number)) return false;
        value = v;
        shown = echoed(text);
        hasvalue = true;
        return true;
    }
};

// A member's name: one the data set or the slice has, and not had before (the library
// would keep the last of two, and the file's writer may have meant the first).
bool JsonDataSet::key(string_t& key) {
    const bool dataset = level == Level::dataset;
    const std::string where = dataset ? "" : slice();
    const char* first = dataset ? "title" : "name";
    const char* second = dataset ? "slices" : "value";
    if (key != first && key != second)
        return b.fail(where, "unknown member \"" + echoed(key) + "\" (a " +
                                 (dataset ? "data file" : "slice") + " has \"" + first +
                                 "\" and \"" + second + "\")");
    bool& had =
        dataset ? (key == first ? hastitle : hasslices) : (key == first ? hasname : hasvalue);
    if (had) return b.fail(where, "duplicate member \"" + key + "\" (each member is given once)");
    // The slice's flags are set when its value comes; the data set's here.
    if (dataset) had = true;
    member = key;
    return true;
}

bool JsonDataSet::end_object() {
    if (level == Level::slice) {
        level = Level::slices;
        if (!hasname) return b.fail(slice() + ".name", "missing");
        if (!hasvalue) return b.fail(slice() + ".value", "missing");
        return b.add(slice(), name, value, shown);
    }
    level = Level::document;
    return hasslices || b.fail("", "no \"slices\"");
}

bool parsejson(std::string_view text, Builder& b, const std::string& stem,
               const std::string* title) {
    using nlohmann::json;
    std::size_t at = 0;
    std::string what;
    if (!jsonsyntax(text, &at, &what)) {
        const Place place = placeof(text, at);
        return b.fail(
            "line " + std::to_string(place.line) + ", column " + std::to_string(place.column),
            what);
    }
    JsonDataSet reader(b, title == nullptr);
    if (!json::sax_parse(text.begin(), text.end(), &reader)) return false;
    return b.finish(title != nullptr  ? *title
                    : reader.hastitle ? reader.title
                                      : stem,
                    title == nullptr && !reader.hastitle);
}

bool endswith(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = s[s.size() - n + i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != tail[i]) return false;
    }
    return true;
}

// Whether a text is JSON rather than delimited: its first character but white space
// opens an object or a list, as no sheet's first cell does.
bool looksjson(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
}

// The file's name without its folder and extension, as the title falls back on it.
std::string filestem(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

bool titletext(const std::string& utf8, TextLayout& layout, ScreenText* text, std::string* reason) {
    if (!layout.layout(utf8, titlelimit, text, reason)) return false;
    if (text->cells <= titlelimit) return true;
    *reason = "it is " + std::to_string(text->cells) +
              " characters wide; the title bar holds at most " + std::to_string(titlelimit) +
              " beside the close box";
    return false;
}

bool othernametext(const std::string& utf8, TextLayout& layout, ScreenText* text,
                   std::string* reason) {
    if (!layout.layout(utf8, namelimit, text, reason)) return false;
    if (text->cells <= namelimit) return true;
    *reason = "the name is " + std::to_string(text->cells) + " characters wide; at most " +
              std::to_string(namelimit) + " fit";
    return false;
}

DataKind datakindof(const std::string& path) {
    if (endswith(path, ".json")) return DataKind::json;
    for (const char* tail : {".csv", ".tsv", ".tab", ".txt"})
        if (endswith(path, tail)) return DataKind::delimited;
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A name of its own, without an extension (a dot only at its start, as a hidden
    // file's), is delimited text; standard input has no name.
    const std::size_t dot = name.rfind('.');
    if (path != "-" && (dot == std::string::npos || dot == 0)) return DataKind::delimited;
    return DataKind::either;
}

bool parsedataset(const std::string& bytes, const DataRequest& request, DataSet* data,
                  std::string* reason) {
    *data = DataSet{};
    Builder b{request.name, data, reason, TextLayout(request.glyphs)};
    if (!b.othername(request.reading.othername)) return false;
    DecodedText decoded;
    int line = 0;
    std::string what;
    if (!decodetext(bytes, request.reading.encoding, &decoded, &line, &what))
        return b.fail(line > 0 ? "line " + std::to_string(line) : "", what);
    const std::string_view text = decoded.text();
    DataKind kind = request.kind;
    if (kind == DataKind::either) kind = looksjson(text) ? DataKind::json : DataKind::delimited;
    return kind == DataKind::json
               ? parsejson(text, b, request.stem, request.title)
               : parsetable(text, b, request.stem, request.title, request.reading);
}

bool readdataset(const std::string& path, const std::string* title, const DataReading& reading,
                 DataSet* data, std::string* reason, GlyphFile* glyphs) {
    const bool stdinput = path == "-";
    const std::string name = stdinput ? "standard input" : path;
    std::FILE* in = stdinput ? stdin : std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        *reason = name + ": cannot read it: " + std::strerror(errno);
        return false;
    }
    // One byte beyond the bound tells a file over it from one that fills it.
    std::string bytes(static_cast<std::size_t>(datafilelimit) + 1, '\0');
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    const bool failed = std::ferror(in) != 0;
    const int error = errno;
    if (!stdinput) std::fclose(in);
    if (failed) {
        *reason = name + ": cannot read it: " + std::strerror(error);
        return false;
    }
    if (got > static_cast<std::size_t>(datafilelimit)) {
        *reason = name + ": larger than 1 MB, the most a data file may be";
        return false;
    }
    bytes.resize(got);
    const DataRequest request{datakindof(path), name,  stdinput ? "" : filestem(path), title,
                              reading,          glyphs};
    return parsedataset(bytes, request, data, reason);
}
