// Writes the fuzzers' seed corpus: valid and broken console fonts for the PSF reader and
// font records for the record loader, built with the font tests' fixtures.
//
//   make_corpus DIR    writes DIR/psf/* and DIR/font_file/*
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/tools/psf_fixtures.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& dir, const std::string& name, const Bytes& bytes) {
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The bytes as a gzip file holds them, the way console fonts are shipped.
Bytes gzip(const Bytes& bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, bytes.size()));
    stream.next_in = const_cast<std::uint8_t*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

Bytes utf8(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

Bytes cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

void psfseeds(const fs::path& dir) {
    // Valid: both versions, with and without a Unicode table, with sequences, with a
    // header longer than 32 bytes, with fewer and with more glyphs than the code page.
    write(dir, "psf1-256", psf1(0x00));
    write(dir, "psf1-512-table",
          psf1(0x03, {{65, {0x0041}}, {300, {0x0410, 0x0411}}, {301, {0x0401}}}));
    write(dir, "psf1-sequences",
          psf1(0x06, {{66, {0x0042, 0xFFFE, 0x0041, 0x0301}}, {200, {0x2591}}}));
    write(dir, "psf2-plain", psf2({}));
    write(dir, "psf2-table",
          psf2({.flags = 1}, {{65, "A"},
                              {130, "\xD0\x90\xD0\x91"},
                              {131,
                               "A\xFE"
                               "B\xCC\x81"},
                              {200, "\xE2\x96\x91"},
                              {201, "\xF0\x9F\x98\x80"}}));
    write(dir, "psf2-header40", psf2({.headersize = 40}));
    write(dir, "psf2-few", psf2({.length = 3}));
    write(dir, "psf2-many-table", psf2({.flags = 1, .length = 300}, {{299, "\xD1\x8F"}}));

    // Broken: magic, sizes, truncations, malformed tables.
    write(dir, "bad-magic", utf8("not a font at all, just words"));
    write(dir, "psf1-mode8", psf1(0x08));
    write(dir, "psf1-8x8", psf1(0x00, {}, 8));
    write(dir, "psf1-truncated-glyphs", cut(psf1(0x00), 4 + 255 * 16 + 7));
    write(dir, "psf1-truncated-table", cut(psf1(0x02), 4 + 256 * 16 + 100));
    write(dir, "psf1-header-only", cut(psf1(0x00), 3));
    write(dir, "psf2-version1", psf2({.version = 1}));
    write(dir, "psf2-headersize16", psf2({.headersize = 16}));
    write(dir, "psf2-width9", psf2({.width = 9}));
    write(dir, "psf2-height8", psf2({.charsize = 8, .height = 8}));
    write(dir, "psf2-charsize32", psf2({.charsize = 32}));
    Bytes huge = psf2({.length = 1});
    huge[16] = huge[17] = huge[18] = huge[19] = 0xFF;  // 2^32 - 1 glyphs in a few bytes
    write(dir, "psf2-length-huge", huge);
    Bytes far = psf2({});
    far[8] = far[9] = far[10] = far[11] = 0xFF;  // header size 2^32 - 1
    write(dir, "psf2-headersize-huge", far);
    write(dir, "psf2-truncated-header", cut(psf2({}), 20));
    write(dir, "psf2-bad-utf8",
          psf2({.flags = 1}, {{65, "\xC0\x81"}, {66, "\xED\xA0\x80"}, {67, "\xE2\x96"}}));
    write(dir, "psf2-table-unterminated", cut(psf2({.flags = 1}), 32 + 256 * 16 + 200));
    write(dir, "psf2-no-glyphs", psf2({.length = 0}));

    // Compressed: as shipped, cut short, and a small file that uncompresses past the bound.
    write(dir, "gzip-psf1-512-table", gzip(psf1(0x03, {{300, {0x0410}}})));
    write(dir, "gzip-psf2-plain", gzip(psf2({})));
    write(dir, "gzip-truncated", cut(gzip(psf2({})), 40));
    Bytes bomb = psf2({.length = 1});
    bomb.resize(5 * 1024 * 1024);
    write(dir, "gzip-past-the-bound", gzip(bomb));
}

Bytes record(std::uint8_t width, std::uint8_t height, std::size_t size = sizeof(Font)) {
    Bytes out = {width, height};
    appendglyphs(out, 256);
    out.resize(size, 0x5A);
    return out;
}

void recordseeds(const fs::path& dir) {
    write(dir, "record-8x16", record(8, 16));
    write(dir, "record-1x1", record(1, 1));
    write(dir, "record-8x16-longer", record(8, 16, sizeof(Font) + 100));
    write(dir, "record-width0", record(0, 16));
    write(dir, "record-width9", record(9, 16));
    write(dir, "record-height0", record(8, 0));
    write(dir, "record-height17", record(8, 17));
    write(dir, "record-short", record(8, 16, sizeof(Font) - 1));
    write(dir, "record-two-bytes", record(8, 16, 2));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_corpus DIR\n");
        return 2;
    }
    const fs::path root = argv[1];
    fs::create_directories(root / "psf");
    fs::create_directories(root / "font_file");
    psfseeds(root / "psf");
    recordseeds(root / "font_file");
    return 0;
}
