// psf2rk INPUT.psf[.gz] OUTPUT.rk: makes the program's font record (8x16.rk) from a Linux
// console font; with --glyphs UNIFONT.hex, the glyph file beside it (8x16.glyphs, made in
// glyph_tool.cpp). On any failure it prints one line on stderr, exits nonzero (2 for a wrong
// command line, 1 otherwise) and leaves no output file behind: each file is made as
// every output is (platform/files/output_file.h), whole or not at all. A font is read
// only up to a bound far above any console font's size. Its command line is built as the
// programs' are (programs/common/command_line.h).

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/output_file.h"
#include "programs/common/command_line.h"
#include "tools/glyph_tool.h"
#include "tools/psf_file.h"
#include "tools/psf_font.h"

namespace {

constexpr char usage[] =
    "psf2rk INPUT.psf[.gz] OUTPUT.rk, or psf2rk --glyphs UNIFONT.hex [--blocks] INPUT.psf[.gz] "
    "OUTPUT";

// --glyphs: the glyph file instead of the font record.
struct GlyphMode {
    std::string unifont;
    bool blocks = false;
};

// INPUT and OUTPUT, or the status to end with at once.
std::optional<int> readcommandline(int argc, char** argv, std::string* input, std::string* output,
                                   GlyphMode* glyphs) {
    CLI::App app(
        "Makes piechart's screen font record (8x16.rk) from an 8 x 16 Linux console\n"
        "font (PSF1 or PSF2, gzip-compressed or not), its glyphs in code page 866\n"
        "order. Exit status: 0 when the record is written, 1 when the font cannot\n"
        "be read or converted or the record cannot be written, 2 for bad arguments.\n"
        "See psf2rk(1).",
        "psf2rk");
    commonconventions(app, usage);
    app.add_option("INPUT", *input, "The console font to read")
        ->required()
        ->type_name("")
        ->check(nonempty());
    app.add_option("OUTPUT", *output, "The font record (with --glyphs, the glyph file) to write")
        ->required()
        ->type_name("")
        ->check(nonempty());
    CLI::Option* hex =
        app.add_option("--glyphs", glyphs->unifont,
                       "Write the glyph file (8x16.glyphs) instead: the glyphs outside code\n"
                       "page 866 from INPUT's Unicode table, then from this Unifont .hex")
            ->type_name("UNIFONT.hex")
            ->check(nonempty());
    app.add_flag("--blocks", glyphs->blocks,
                 "With --glyphs: OUTPUT is a folder of one glyph file a block, for the page")
        ->needs(hex);
    return parsecommandline(app, argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    std::string input, output;
    GlyphMode glyphs;
    if (const auto status = readcommandline(argc, argv, &input, &output, &glyphs)) return *status;
    if (!glyphs.unifont.empty()) return makeglyphfile(input, glyphs.unifont, output, glyphs.blocks);
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!readpsfpath(input, bytes, reason)) {
        std::fprintf(stderr, "psf2rk: %s: %s\n", input.c_str(), reason.c_str());
        return 1;
    }
    const PsfConversion conversion = convertpsf(bytes);
    if (!conversion.ok) {
        std::fprintf(stderr, "psf2rk: %s: %s\n", input.c_str(), conversion.reason.c_str());
        return 1;
    }
    const std::string_view record(reinterpret_cast<const char*>(&conversion.font),
                                  sizeof conversion.font);
    if (!writefile(output, record, &reason)) {
        std::fprintf(stderr, "psf2rk: cannot write %s: %s\n", output.c_str(), reason.c_str());
        return 1;
    }
    return 0;
}
