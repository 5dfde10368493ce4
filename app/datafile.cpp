// Reading the user's data file: CSV with libcsv, JSON with nlohmann/json, and iconv from
// UTF-8 to the screen font's code page 866. Every refusal names the file, the place and
// the reason; nothing is allocated beyond the bound on the file's size.
#include "app/datafile.h"

#include <csv.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// ---- Text -----------------------------------------------------------------------------

// One iconv conversion of the whole text. Returns the offset in text of the first byte
// that could not be converted, or npos.
std::size_t convert(const char* to, const std::string& text, std::string* out) {
    iconv_t cd = iconv_open(to, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    std::string result(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inleft = text.size();
    char* put = result.data();
    std::size_t outleft = result.size();
    std::size_t failed = std::string::npos;
    if (iconv(cd, &in, &inleft, &put, &outleft) == static_cast<std::size_t>(-1))
        failed = static_cast<std::size_t>(in - text.data());
    iconv_close(cd);
    result.resize(result.size() - outleft);
    if (out != nullptr) *out = result;
    return failed;
}

// The line (from 1) of byte offset at in text.
int lineof(const std::string& text, std::size_t at) {
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + std::min(at, text.size()), '\n'));
}

// The character of valid UTF-8 text that starts at offset at, and its code point.
std::string characterat(const std::string& text, std::size_t at, unsigned* code) {
    std::string utf32;
    std::size_t length = 1;
    while (at + length < text.size() &&
           (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
        ++length;
    const std::string ch = text.substr(at, length);
    convert("UTF-32LE", ch, &utf32);
    *code = 0;
    for (std::size_t i = 0; i < 4 && i < utf32.size(); ++i)
        *code |= static_cast<unsigned>(static_cast<unsigned char>(utf32[i])) << (8 * i);
    return ch;
}

std::string describe(const std::string& ch, unsigned code) {
    char text[40];
    std::snprintf(text, sizeof text, "(U+%04X)", code);
    return code < 0x20 || code == 0x7F ? std::string("control character ") + text
                                       : "'" + ch + "' " + text;
}

// ---- Values ---------------------------------------------------------------------------

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// A number in the C locale's notation, the whole field: "1234.5", "1e3", "+7".
bool parsenumber(const std::string& field, double* value) {
    std::string t = trimmed(field);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return false;
    const char* end = t.data() + t.size();
    const auto [ptr, ec] = std::from_chars(t.data(), end, *value);
    if (ptr != end) return false;
    if (ec == std::errc::result_out_of_range) *value = HUGE_VAL;
    return ec == std::errc() || ec == std::errc::result_out_of_range;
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
        std::string cp866, why;
        if (!tocp866(name, &cp866, &why)) return fail(where, "the name: " + why);
        if (static_cast<int>(cp866.size()) > namelimit)
            return fail(where, "the name is " + std::to_string(cp866.size()) +
                                   " characters; at most " + std::to_string(namelimit) + " fit");
        std::memcpy(data->inf[data->n], cp866.data(), cp866.size());
        data->percent[data->n] = value;
        ++data->n;
        return true;
    }

    bool finish(const std::string& title) {
        if (data->n == 0) return fail("", "no slices");
        double total = 0.0;
        for (int i = 0; i < data->n; ++i) total = data->percent[i] + total;
        if (total == 0) return fail("", "every value is 0; at least one must be above 0");
        if (!std::isfinite(total)) return fail("", "the values add up to more than can be held");
        std::string cp866, why;
        if (!tocp866(title, &cp866, &why)) return fail("the title", why);
        if (static_cast<int>(cp866.size()) > titlelimit)
            return fail("the title", "it is " + std::to_string(cp866.size()) +
                                         " characters; the title bar holds at most " +
                                         std::to_string(titlelimit) + " beside the close box");
        data->title = cp866;
        return true;
    }
};

// ---- CSV ------------------------------------------------------------------------------

struct CsvRows {
    std::vector<std::string> fields;
    std::vector<std::pair<int, std::vector<std::string>>> rows;  // line, fields
    int line = 1;
};

void csvfield(void* field, std::size_t length, void* data) {
    auto* rows = static_cast<CsvRows*>(data);
    rows->fields.emplace_back(static_cast<const char*>(field), length);
}

void csvrow(int, void* data) {
    auto* rows = static_cast<CsvRows*>(data);
    // A line of spaces is one empty field: blank, like an empty line.
    const bool blank = rows->fields.size() == 1 && trimmed(rows->fields[0]).empty();
    if (!blank) rows->rows.emplace_back(rows->line, std::move(rows->fields));
    rows->fields.clear();
}

bool parsecsv(const std::string& text, Builder& b, const std::string& stem,
              const std::string* title) {
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) return b.fail("", "out of memory");
    CsvRows rows;
    // Fed a line at a time, so a row is reported at the line it ends on.
    std::size_t at = 0;
    bool ok = true;
    while (at < text.size() && ok) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::size_t used =
            csv_parse(&parser, text.data() + at, end - at, csvfield, csvrow, &rows);
        if (used != end - at) {
            ok = false;
            b.fail("line " + std::to_string(rows.line),
                   "malformed CSV (a quote inside an unquoted field, or text after a closing "
                   "quote)");
        }
        at = end;
        if (ok) ++rows.line;
    }
    if (ok) {
        rows.line = std::max(1, rows.line - (text.empty() || text.back() == '\n' ? 1 : 0));
        if (csv_fini(&parser, csvfield, csvrow, &rows) != 0) {
            ok = false;
            b.fail("line " + std::to_string(rows.line),
                   "malformed CSV (a quoted field never ends)");
        }
    }
    csv_free(&parser);
    if (!ok) return false;

    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        const auto& [line, fields] = rows.rows[r];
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
    return b.finish(title != nullptr ? *title : stem);
}

// ---- JSON -----------------------------------------------------------------------------

bool parsejson(const std::string& text, Builder& b, const std::string& stem,
               const std::string* title) {
    using nlohmann::json;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        const std::size_t at = e.byte == 0 ? 0 : e.byte - 1;
        const std::size_t linestart = text.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t column = at - (linestart == std::string::npos ? 0 : linestart + 1) + 1;
        std::string what = e.what();
        const auto colon = what.find("parse error");
        what = colon == std::string::npos ? what : what.substr(colon);
        return b.fail(
            "line " + std::to_string(lineof(text, at)) + ", column " + std::to_string(column),
            "malformed JSON (" + what + ")");
    } catch (const json::exception& e) {
        return b.fail("", std::string("malformed JSON (") + e.what() + ")");
    }
    if (!doc.is_object()) return b.fail("", "not a JSON object {\"slices\": [...]}");
    for (const auto& [key, value] : doc.items()) {
        if (key != "title" && key != "slices")
            return b.fail(
                "", "unknown member \"" + key + "\" (a data file has \"title\" and \"slices\")");
    }
    std::string jsontitle = stem;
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
    return b.finish(title != nullptr ? *title : jsontitle);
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

}  // namespace

bool tocp866(const std::string& utf8, std::string* cp866, std::string* reason) {
    std::string out;
    const std::size_t failed = convert("CP866", utf8, &out);
    if (failed != std::string::npos) {
        unsigned code = 0;
        const std::string ch = characterat(utf8, failed, &code);
        *reason = describe(ch, code) + " is not in the screen font (code page 866)";
        return false;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c < 0x20 || c == 0x7F) {
            *reason = describe("", c) + " cannot be shown";
            return false;
        }
    }
    *cp866 = out;
    return true;
}

bool parsedataset(const std::string& bytes, bool json, const std::string& name,
                  const std::string& stem, const std::string* title, DataSet* data,
                  std::string* reason) {
    *data = DataSet{};
    Builder b{name, data, reason};
    std::string text = bytes;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);  // a byte-order mark
    const std::size_t bad = convert("UTF-32LE", text, nullptr);
    if (bad != std::string::npos)
        return b.fail("line " + std::to_string(lineof(text, bad)), "not UTF-8 text");
    return json ? parsejson(text, b, stem, title) : parsecsv(text, b, stem, title);
}

bool readdataset(const std::string& path, const std::string* title, DataSet* data,
                 std::string* reason) {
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
    const std::string stem = stdinput ? "" : std::filesystem::path(path).stem().string();
    return parsedataset(bytes, json, name, stem, title, data, reason);
}
