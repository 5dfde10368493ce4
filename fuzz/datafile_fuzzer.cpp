// The data-file readers and the drawing on arbitrary bytes. The first byte chooses the
// reader ('j': JSON, 'o': the next byte gives the reading options and the one after it
// the kind, anything else delimited text); the rest is the file. Besides the sanitizers'
// faults, it stops when a refusal or a warning is not one safe line (no control
// character, the file's text in it cut short), when the JSON check and nlohmann/json's
// parser disagree on a text, when a data set the reader accepts breaks what the reader
// promises (1 to 12 slices, finite values not below 0 and no -0, with a positive total,
// names and title that the screen can show within their limits, counted in cells; rows
// beyond 12 merged into levels as tests/support/level_check.h says) or when
// its chart breaks a check of the property test: first picture and every pull-out, every
// frame. Letters beyond code page 866 come from the glyph file a native build made, and
// the charts are drawn with its screen font (as the program draws its legend over a held
// slice that reaches it), when they are there.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/cp866.h"
#include "app/datafile.h"
#include "app/json_syntax.h"
#include "furniture/font_file.h"
#include "platform/kit/cells.h"
#include "tests/support/chart_check.h"
#include "tests/support/level_check.h"
#include "tests/support/safe_line.h"

namespace {

void require(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "datafile_fuzzer: %s\n", what.c_str());
    std::abort();
}

// Where the JSON check sees the text the reader gives it (no byte-order mark, UTF-8, no
// zero byte), it accepts what the library accepts.
void checkjson(std::string text) {
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    if (firstnotutf8(text) != std::string::npos || text.find('\0') != std::string::npos) return;
    std::size_t at = 0;
    std::string what;
    const bool ours = jsonsyntax(text, &at, &what);
    require(at <= text.size(), "the JSON check's fault is past the text's end");
    // The limits of depth and string length are the check's alone.
    if (!ours && (what.rfind("lists and objects nested", 0) == 0 ||
                  what.rfind("a string of more than", 0) == 0))
        return;
    require(ours == nlohmann::json::accept(text),
            ours ? "the JSON check accepts what the library refuses"
                 : "the JSON check refuses what the library accepts: " + what);
}

// No control byte but the marks of glyphs beyond the font record (platform/kit/cells.h).
bool printable(const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && text[i] != narrowmark && text[i] != widemark) || c == 0x7F) return false;
    }
    return true;
}

// The options an 'o' input's second byte gives: the delimiter (bits 0 to 2), the decimal
// mark (3 and 4), the encoding (5 and 6), the column (7).
DataReading readingof(std::uint8_t bits) {
    DataReading r;
    r.delimiter = "\0,;\t|:,;"[bits & 7];
    r.decimal = "\0.,\0"[bits >> 3 & 3];
    const char* const encodings[] = {"", "windows-1252", "UTF-16LE", "koi8-r"};
    r.encoding = encodings[bits >> 5 & 3];
    if ((bits & 0x80) != 0) r.column = "2";
    // Without a column, the bit names the merged slice.
    if ((bits & 0x80) != 0 && (bits & 7) == 7) r.column.clear(), r.othername = "Rest \u4e2d";
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::size_t skip = 1;
    DataReading reading;
    DataKind kind = data[0] == 'j' ? DataKind::json : DataKind::delimited;
    if (data[0] == 'o' && size >= 3) {
        reading = readingof(data[1]);
        kind = data[2] == 'j'   ? DataKind::json
               : data[2] == 'e' ? DataKind::either
                                : DataKind::delimited;
        skip = 3;
    }
    const bool json = kind == DataKind::json;
    const std::string bytes(reinterpret_cast<const char*>(data) + skip, size - skip);
    DataSet set;
    std::string reason;
    if (json && reading.encoding.empty()) checkjson(bytes);
    static GlyphFile glyphs({PIECHART_GLYPH_FILE});
    if (!parsedataset(
            bytes,
            {.kind = kind, .name = "fuzz", .stem = "fuzz", .reading = reading, .glyphs = &glyphs},
            &set, &reason)) {
        require(!reason.empty() && safeline(reason), "refused without a safe one-line reason");
        // The place and the words, with the file's text in it cut at 40 characters of at
        // most 8 bytes each (<U+001B>).
        require(reason.size() < 600, "a refusal of " + std::to_string(reason.size()) + " bytes");
        return 0;
    }
    require(safeline(set.warning) && set.warning.size() < 600, "a warning not one safe line");
    require(set.n >= 1 && set.n <= 12, "accepted " + std::to_string(set.n) + " slices");
    double total = 0;
    std::vector<double> values;
    for (int i = 0; i < set.n; ++i) {
        require(
            std::isfinite(set.percent[i]) && set.percent[i] >= 0 && !std::signbit(set.percent[i]),
            "accepted a bad value");
        total += set.percent[i];
        const std::size_t length = strnlen(set.inf[i], namebytes);
        require(length < namebytes && printable(set.inf[i], length), "accepted a bad name");
        values.push_back(set.percent[i]);
    }
    require(std::isfinite(total) && total > 0, "accepted a total the shares cannot come from");
    require(printable(set.title.data(), set.title.size()), "accepted a bad title");
    glyphset(set.glyphs.data(), static_cast<int>(set.glyphs.size()));
    for (int i = 0; i < set.n; ++i)
        require(textcells(set.inf[i]) <= namelimit, "accepted a name wider than the bar holds");
    require(textcells(set.title.c_str()) <= titlelimit, "accepted a title wider than its band");
    // The first levels: an input of thousands of rows has hundreds of them.
    const std::string levels = levelcheck::fault(set, 8);
    require(levels.empty(), "rows merged into levels: " + levels);

    static Font font;
    static const bool hasfont = readfontfile(PIECHART_FONT_FILE, &font);
    chart::PropertyCheck check(values);
    require(
        chart::drawchart(values, check, hasfont ? &font : nullptr, set.title.c_str(), set.glyphs),
        "the start-up refused an accepted data set");
    std::string all;
    for (const std::string& f : check.faults) all += "\n  " + f;
    require(check.faults.empty(), chart::valuestext(values) + all);
    return 0;
}
