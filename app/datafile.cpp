// Reading the user's data file: CSV split by a CSV library (csv_rows.h), JSON by
// nlohmann/json, the text laid out on the screen's cells (screen_text.h). Every refusal
// names the file, the place and the reason; nothing is allocated beyond the bound on the
// file's size. Nothing here throws: the page's program is built without exceptions.
#include "app/datafile.h"

#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/cp866.h"
#include "app/csv_rows.h"
#include "app/screen_text.h"

namespace {

// The line (from 1) of byte offset at in text.
int lineof(const std::string& text, std::size_t at) {
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + std::min(at, text.size()), '\n'));
}

// ---- Values ---------------------------------------------------------------------------

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The C locale, whatever locale the program has chosen: a data file's numbers are written
// in it on every machine.
locale_t clocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// A number in the C locale's notation, the whole field: "1234.5", "1e3", "+7", "inf",
// "nan". Not hexadecimal, which no spreadsheet writes. A number too small to hold is the
// nearest value held (0 at the least), one too large is infinite.
bool parsenumber(const std::string& field, double* value) {
    const std::string t = trimmed(field);
    if (t.empty() || std::isspace(static_cast<unsigned char>(t[0])) != 0 ||
        t.find_first_of("xX") != std::string::npos)
        return false;
    char* end = nullptr;
    *value = strtod_l(t.c_str(), &end, clocale());
    return end == t.c_str() + t.size();
}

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

    // One slice; where names its place for the messages.
    bool add(const std::string& where, const std::string& name, double value,
             const std::string& shown) {
        if (data->n == slicecolours)
            return fail(where, "more than " + std::to_string(slicecolours) +
                                   " slices (the screen has 12 slice colours)");
        const std::string bad = badvalue(value);
        if (!bad.empty()) return fail(where, "the value " + shown + " " + bad);
        ScreenText text;
        std::string why;
        if (!layout.layout(name, &text, &why)) return fail(where, "the name: " + why);
        if (text.cells > namelimit)
            return fail(where, "the name is " + cellwords(text.cells) + "; at most " +
                                   std::to_string(namelimit) + " fit");
        noted(where + ": the name", text);
        std::memcpy(data->inf[data->n], text.bytes.data(), text.bytes.size());
        data->percent[data->n] = value;
        ++data->n;
        return true;
    }

    // fromname: the title is the file's name, which never refuses the file.
    bool finish(const std::string& title, bool fromname) {
        if (data->n == 0) return fail("", "no slices");
        double total = 0.0;
        for (int i = 0; i < data->n; ++i) total = data->percent[i] + total;
        if (total == 0) return fail("", "every value is 0; at least one must be above 0");
        if (!std::isfinite(total)) return fail("", "the values add up to more than can be held");
        ScreenText text;
        std::string why;
        if (fromname) {
            text = layout.filename(title, titlelimit);
        } else {
            if (!layout.layout(title, &text, &why)) return fail("the title", why);
            if (text.cells > titlelimit)
                return fail("the title", "it is " + cellwords(text.cells) +
                                             "; the title bar holds at most " +
                                             std::to_string(titlelimit) + " beside the close box");
        }
        noted("the title", text);
        if (replaced > 1) data->warning += ", as are " + std::to_string(replaced - 1) + " more";
        data->title = text.bytes;
        data->glyphs = layout.glyphs();
        return true;
    }

    // A text's width on the screen, a wide character counting two.
    static std::string cellwords(int cells) { return std::to_string(cells) + " characters wide"; }
};

// ---- CSV ------------------------------------------------------------------------------

bool parsecsv(const std::string& text, Builder& b, const std::string& stem,
              const std::string* title) {
    std::vector<CsvRow> rows;
    int badline = 0;
    std::string what;
#ifdef PIECHART_CSV_FCCP
    const bool split = fccprows(text, &rows, &badline, &what);
#else
    const bool split = libcsvrows(text, &rows, &badline, &what);
#endif
    if (!split) return b.fail("line " + std::to_string(badline), what);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& [line, fields] = rows[r];
        const std::string where = "line " + std::to_string(line);
        if (fields.size() != 2)
            return b.fail(where, std::to_string(fields.size()) +
                                     (fields.size() == 1 ? " field" : " fields") +
                                     "; a row is a name and a value");
        double value = 0;
        if (!parsenumber(fields[1], &value)) {
            if (r == 0) continue;  // a header
            return b.fail(where, "the value '" + fields[1] + "' is not a number");
        }
        if (!b.add(where, fields[0], value, "'" + trimmed(fields[1]) + "'")) return false;
    }
    return b.finish(title != nullptr ? *title : stem, title == nullptr);
}

// ---- JSON -----------------------------------------------------------------------------

// The first fault of a JSON text, as nlohmann/json reports it, without the exception it
// throws when it builds the document: the reader's SAX interface hands the error over.
struct JsonSyntax final : nlohmann::json_sax<nlohmann::json> {
    int id = 0;  // the library's error number: 1xx a parse error, 4xx a number too large
    std::size_t byte = 0;
    std::string what;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override {
        id = error.id;
        byte = position;
        what = error.what();
        return false;
    }
};

bool parsejson(const std::string& text, Builder& b, const std::string& stem,
               const std::string* title) {
    using nlohmann::json;
    JsonSyntax syntax;
    if (!json::sax_parse(text, &syntax)) {
        std::string what = syntax.what;
        if (syntax.id >= 200) return b.fail("", "malformed JSON (" + what + ")");
        const std::size_t at = syntax.byte == 0 ? 0 : syntax.byte - 1;
        const std::size_t linestart = text.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t column = at - (linestart == std::string::npos ? 0 : linestart + 1) + 1;
        const auto colon = what.find("parse error");
        what = colon == std::string::npos ? what : what.substr(colon);
        return b.fail(
            "line " + std::to_string(lineof(text, at)) + ", column " + std::to_string(column),
            "malformed JSON (" + what + ")");
    }
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) return b.fail("", "not a JSON object {\"slices\": [...]}");
    for (const auto& [key, value] : doc.items()) {
        if (key != "title" && key != "slices")
            return b.fail(
                "", "unknown member \"" + key + "\" (a data file has \"title\" and \"slices\")");
    }
    std::string jsontitle = stem;
    const bool hastitle = title != nullptr || doc.contains("title");
    if (doc.contains("title")) {
        if (!doc["title"].is_string()) return b.fail("title", "not a string");
        jsontitle = doc["title"].get<std::string>();
    }
    if (!doc.contains("slices")) return b.fail("", "no \"slices\"");
    const json& slices = doc["slices"];
    if (!slices.is_array()) return b.fail("slices", "not a list");
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const std::string where = "slices[" + std::to_string(i) + "]";
        const json& s = slices[i];
        if (!s.is_object()) return b.fail(where, "not an object {\"name\": ..., \"value\": ...}");
        for (const auto& [key, value] : s.items()) {
            if (key != "name" && key != "value")
                return b.fail(
                    where, "unknown member \"" + key + "\" (a slice has \"name\" and \"value\")");
        }
        if (!s.contains("name") || !s["name"].is_string())
            return b.fail(where + ".name", s.contains("name") ? "not a string" : "missing");
        if (!s.contains("value")) return b.fail(where + ".value", "missing");
        if (!s["value"].is_number()) return b.fail(where + ".value", "not a number");
        if (!b.add(where, s["name"].get<std::string>(), s["value"].get<double>(),
                   s["value"].dump()))
            return false;
    }
    return b.finish(title != nullptr ? *title : jsontitle, !hastitle);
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

// The file's name without its folder and extension, as the title falls back on it.
std::string filestem(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

bool parsedataset(const std::string& bytes, bool json, const std::string& name,
                  const std::string& stem, const std::string* title, DataSet* data,
                  std::string* reason, GlyphFile* glyphs) {
    *data = DataSet{};
    Builder b{name, data, reason, TextLayout(glyphs)};
    std::string text = bytes;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);  // a byte-order mark
    const std::size_t bad = firstnotutf8(text);
    if (bad != std::string::npos)
        return b.fail("line " + std::to_string(lineof(text, bad)), "not UTF-8 text");
    // Valid UTF-8, but no text: the CSV readers would end a field at it.
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos)
        return b.fail("line " + std::to_string(lineof(text, zero)),
                      "a zero byte, which no text holds");
    return json ? parsejson(text, b, stem, title) : parsecsv(text, b, stem, title);
}

bool readdataset(const std::string& path, const std::string* title, DataSet* data,
                 std::string* reason, GlyphFile* glyphs) {
    const bool stdinput = path == "-";
    const std::string name = stdinput ? "standard input" : path;
    const bool json = endswith(path, ".json");
    if (!stdinput && !json && !endswith(path, ".csv")) {
        *reason = name +
                  ": not a data file: its name must end in .csv or .json (or give - for "
                  "CSV on standard input)";
        return false;
    }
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
        *reason = name + ": larger than 1 MB; a data file holds at most 12 slices";
        return false;
    }
    bytes.resize(got);
    const std::string stem = stdinput ? "" : filestem(path);
    return parsedataset(bytes, json, name, stem, title, data, reason, glyphs);
}
