// The font tool's reading of a font file on arbitrary bytes, the way psf2rk reads one: the
// file (an in-memory one, memfd) uncompressed when it is gzip data and bounded in size,
// then the PSF reader on what came out. Besides the sanitizers' faults, it stops on a
// result that breaks the readers' promises: a refusal without a one-line reason, more
// bytes than the bound, an accepted font that is not 8 x 16 or has no glyphs, and, for a
// font without a Unicode table, a cell that is not the font's glyph of the same index.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "tools/psf_file.h"
#include "tools/psf_font.h"

namespace {

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "psf_fuzzer: %s\n", what);
    std::abort();
}

std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Where glyph 0 lies and how many glyphs there are, for an accepted font without a table;
// false for a font with one (its cells follow the table instead).
bool plainlayout(const std::uint8_t* data, std::size_t size, std::size_t* glyphdata,
                 std::size_t* glyphs) {
    if (size >= 4 && data[0] == 0x36 && data[1] == 0x04) {
        if (data[2] & 0x06) return false;
        *glyphdata = 4;
        *glyphs = (data[2] & 0x01) ? 512 : 256;
        return true;
    }
    if (size >= 32 && le32(data + 12) & 0x01) return false;
    *glyphdata = size >= 32 ? le32(data + 8) : 0;
    *glyphs = size >= 32 ? le32(data + 16) : 0;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One in-memory file for the whole run, rewritten for each input; the reader closes
    // the descriptor it is given, so it gets a copy.
    static const int file = memfd_create("psf", 0);
    require(file >= 0, "no in-memory file");
    require(ftruncate(file, 0) == 0, "cannot empty the file");
    require(size == 0 || pwrite(file, data, size, 0) == static_cast<ssize_t>(size),
            "cannot write the file");
    require(lseek(file, 0, SEEK_SET) == 0, "cannot rewind the file");
    const int copy = dup(file);
    require(copy >= 0, "cannot copy the descriptor");

    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!readpsffile(copy, bytes, reason)) {
        require(!reason.empty(), "reading refused without a reason");
        require(reason.find('\n') == std::string::npos, "reading reason of more than one line");
        return 0;
    }
    require(reason.empty(), "read with a reason");
    require(bytes.size() <= maxpsfbytes, "read past the bound");

    const PsfConversion result = convertpsf(bytes);
    if (!result.ok) {
        require(!result.reason.empty(), "refused without a reason");
        require(result.reason.find('\n') == std::string::npos, "reason of more than one line");
        return 0;
    }
    require(result.reason.empty(), "accepted with a reason");
    require(result.font.width == 8 && result.font.height == 16, "accepted font is not 8x16");
    std::size_t glyphdata = 0, glyphs = 0;
    if (plainlayout(bytes.data(), bytes.size(), &glyphdata, &glyphs)) {
        require(glyphs > 0, "accepted a font without glyphs");
        for (std::size_t c = 0; c < 256 && c < glyphs; ++c) {
            require(glyphdata + 16 * (c + 1) <= bytes.size(),
                    "accepted font shorter than its glyphs");
            require(
                std::memcmp(&result.font.data[16 * c], bytes.data() + glyphdata + 16 * c, 16) == 0,
                "cell of a font without a table is not its glyph");
        }
    }
    return 0;
}
