// psf2rk INPUT.psf[.gz] OUTPUT.rk: makes the program's font record (8x16.rk) from a Linux
// console font; with --glyphs UNIFONT.hex, the glyph file beside it (8x16.glyphs, made in
// glyph_tool.cpp). On any failure it prints one line on stderr, exits nonzero (2 for a wrong
// command line, 1 otherwise) and leaves no output file behind: the record is written beside the
// output under a temporary name and renamed into place only once it is complete. An output
// that exists and is not a regular file is refused, and a font is read only up to a bound
// far above any console font's size. Its command line keeps the programs' conventions
// (--help, --version, a usage error in one line with status 2).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tools/glyph_tool.h"
#include "tools/psf_file.h"
#include "tools/psf_font.h"

namespace {

bool writeall(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writerecord(const std::string& path, const Font& font, std::string& reason) {
    // The record replaces a file. A device, a FIFO, a folder or a symbolic link in its
    // place is no earlier record: renaming over it would put a file where it was.
    struct stat existing;
    if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        reason = path + ": not a regular file";
        return false;
    }
    const std::string temporary = path + ".part." + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC, 0666);
    if (fd < 0) {
        reason = "cannot create " + temporary + ": " + std::strerror(errno);
        return false;
    }
    const bool written = writeall(fd, &font, sizeof font);
    const int writeerror = errno;
    if (::close(fd) != 0 || !written) {
        reason = "cannot write " + temporary + ": " + std::strerror(written ? errno : writeerror);
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        reason = "cannot rename " + temporary + " to " + path + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

constexpr int statususage = 2;
constexpr char usage[] =
    "psf2rk INPUT.psf[.gz] OUTPUT.rk, or psf2rk --glyphs UNIFONT.hex [--blocks] INPUT.psf[.gz] "
    "OUTPUT";

// --glyphs: the glyph file instead of the font record.
struct GlyphMode {
    std::string unifont;
    bool blocks = false;
};

// INPUT and OUTPUT, or the status to end with at once.
std::optional<int> parsecommandline(int argc, char** argv, std::string* input, std::string* output,
                                    GlyphMode* glyphs) {
    CLI::App app(
        "Makes piechart's screen font record (8x16.rk) from an 8 x 16 Linux console\n"
        "font (PSF1 or PSF2, gzip-compressed or not), its glyphs in code page 866\n"
        "order. Exit status: 0 when the record is written, 1 when the font cannot\n"
        "be read or converted or the record cannot be written, 2 for bad arguments.\n"
        "See psf2rk(1).",
        "psf2rk");
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.set_version_flag("--version", std::string("psf2rk ") + PIECHART_VERSION,
                         "Print the name and version and exit");
    app.get_formatter()->column_width(24);
    const CLI::Validator nonempty(
        [](const std::string& value) { return value.empty() ? "must not be empty" : ""; }, "");
    app.add_option("INPUT", *input, "The console font to read")
        ->required()
        ->type_name("")
        ->check(nonempty);
    app.add_option("OUTPUT", *output, "The font record (with --glyphs, the glyph file) to write")
        ->required()
        ->type_name("")
        ->check(nonempty);
    CLI::Option* hex =
        app.add_option("--glyphs", glyphs->unifont,
                       "Write the glyph file (8x16.glyphs) instead: the glyphs outside code\n"
                       "page 866 from INPUT's Unicode table, then from this Unifont .hex")
            ->type_name("UNIFONT.hex")
            ->check(nonempty);
    app.add_flag("--blocks", glyphs->blocks,
                 "With --glyphs: OUTPUT is a folder of one glyph file a block, for the page")
        ->needs(hex);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        const std::vector<std::string> extras = app.remaining();
        const std::string what = extras.empty() ? error.what()
                                 : extras.front().starts_with("-")
                                     ? "unknown option " + extras.front()
                                     : "unexpected argument " + extras.front();
        std::fprintf(stderr, "psf2rk: %s (usage: %s)\n", what.c_str(), usage);
        return statususage;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    std::string input, output;
    GlyphMode glyphs;
    if (const auto status = parsecommandline(argc, argv, &input, &output, &glyphs)) return *status;
    if (!glyphs.unifont.empty()) return makeglyphfile(input, glyphs.unifont, output, glyphs.blocks);
    std::vector<std::uint8_t> bytes;
    std::string reason;
    const int fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "psf2rk: %s: cannot open: %s\n", input.c_str(), std::strerror(errno));
        return 1;
    }
    if (!readpsffile(fd, bytes, reason)) {
        std::fprintf(stderr, "psf2rk: %s: %s\n", input.c_str(), reason.c_str());
        return 1;
    }
    const PsfConversion conversion = convertpsf(bytes);
    if (!conversion.ok) {
        std::fprintf(stderr, "psf2rk: %s: %s\n", input.c_str(), conversion.reason.c_str());
        return 1;
    }
    if (!writerecord(output, conversion.font, reason)) {
        std::fprintf(stderr, "psf2rk: %s\n", reason.c_str());
        return 1;
    }
    return 0;
}
