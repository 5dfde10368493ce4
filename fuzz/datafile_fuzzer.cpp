// The data-file readers and the drawing on arbitrary bytes. The first byte chooses the
// reader ('j': JSON, anything else CSV); the rest is the file. Besides the sanitizers'
// faults, it stops when a data set the reader accepts breaks what the reader promises
// (1 to 12 slices, finite values not below 0 with a positive total, names and title that
// the screen can show within their limits, counted in cells) or when its chart breaks a
// check of the property test: first picture and every pull-out, every frame. Letters
// beyond code page 866 come from the glyph file a native build made, when it is there.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/datafile.h"
#include "platform/kit/cells.h"
#include "tests/support/chart_check.h"

namespace {

void require(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "datafile_fuzzer: %s\n", what.c_str());
    std::abort();
}

// No control byte but the marks of glyphs beyond the font record (platform/kit/cells.h).
bool printable(const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && text[i] != narrowmark && text[i] != widemark) || c == 0x7F) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool json = data[0] == 'j';
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    DataSet set;
    std::string reason;
    static GlyphFile glyphs({PIECHART_GLYPH_FILE});
    if (!parsedataset(bytes, json, "fuzz", "fuzz", nullptr, &set, &reason, &glyphs)) {
        require(!reason.empty() && reason.find('\n') == std::string::npos,
                "refused without a one-line reason: " + reason);
        return 0;
    }
    require(set.n >= 1 && set.n <= 12, "accepted " + std::to_string(set.n) + " slices");
    double total = 0;
    std::vector<double> values;
    for (int i = 0; i < set.n; ++i) {
        require(std::isfinite(set.percent[i]) && set.percent[i] >= 0, "accepted a bad value");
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

    chart::PropertyCheck check(values);
    require(chart::drawchart(values, check, nullptr, set.title.c_str(), set.glyphs),
            "the start-up refused an accepted data set");
    std::string all;
    for (const std::string& f : check.faults) all += "\n  " + f;
    require(check.faults.empty(), chart::valuestext(values) + all);
    return 0;
}
