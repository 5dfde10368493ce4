// Letters beyond code page 866 on the screen, read back from the runner's shots: each cell
// of the information bar and of the title holds, pixel for pixel, the glyph the sources
// of the glyph file give, read here on their own: the console font's Unicode table for
// Latin and Greek (so they look like its Cyrillic), GNU Unifont for a wide (CJK) glyph and
// for the replacement glyph of a character neither has. The glyph file must say the same.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "furniture/glyph_file.h"
#include "tests/support/headless_run.h"
#include "tools/psf_file.h"
#include "tools/psf_font.h"

namespace {

namespace fs = std::filesystem;

// A glyph as rows of 16 pixels, bit 15 the leftmost, and the cells it takes.
struct Rows {
    int cells = 0;
    std::uint16_t rows[16] = {};
};

Rows fromconsolefont(char32_t code) {
    std::vector<std::uint8_t> bytes;
    std::string reason;
    const int fd = ::open(PIECHART_FONT_SOURCE, O_RDONLY);
    Rows g;
    if (fd < 0 || !readpsffile(fd, bytes, reason)) return g;
    const PsfUnicode font = psfunicode(bytes);
    const auto found = font.glyphs.find(code);
    if (found == font.glyphs.end()) return g;
    g.cells = 1;
    for (int r = 0; r < 16; ++r) g.rows[r] = static_cast<std::uint16_t>(found->second[r] << 8);
    return g;
}

Rows fromunifont(char32_t code) {
    std::ifstream in(PIECHART_UNIFONT_SOURCE);
    char key[16];
    std::snprintf(key, sizeof key, "%04X:", static_cast<unsigned>(code));
    Rows g;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0) continue;
        const std::string hex = line.substr(std::strlen(key));
        const int perrow = static_cast<int>(hex.size()) / 16;  // 2 or 4 hex digits
        g.cells = perrow / 2;
        for (int r = 0; r < 16; ++r) {
            const unsigned bits = std::stoul(hex.substr(r * perrow, perrow), nullptr, 16);
            g.rows[r] = static_cast<std::uint16_t>(perrow == 2 ? bits << 8 : bits);
        }
        break;
    }
    return g;
}

// Whether the cells from (x, y) show the glyphs in black on fill, every pixel of them.
::testing::AssertionResult cellsshow(const IndexedImage& s, int x, int y,
                                     const std::vector<Rows>& glyphs, int fill) {
    if (s.width != 640) return ::testing::AssertionFailure() << "no picture";
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Rows& g = glyphs[i];
        if (g.cells == 0) return ::testing::AssertionFailure() << "glyph " << i << " not found";
        for (int r = 0; r < 16; ++r)
            for (int k = 0; k < 8 * g.cells; ++k) {
                const int want = (g.rows[r] >> (15 - k)) & 1 ? 0 : fill;
                if (s.at(x + k, y + r) != want)
                    return ::testing::AssertionFailure()
                           << "glyph " << i << ": (" << x + k << ", " << y + r << ") is "
                           << int(s.at(x + k, y + r)) << " not " << want;
            }
        x += 8 * g.cells;
    }
    return ::testing::AssertionSuccess();
}

Rows fromglyphfile(char32_t code) {
    GlyphFile file({glyphfilepath()});
    glyphformat::Kind kind;
    CellGlyph glyph{};
    std::string problem;
    Rows g;
    if (!file.find(code, &kind, &glyph, &problem) || kind == glyphformat::none) return g;
    g.cells = glyph.cells;
    for (int r = 0; r < 16; ++r) g.rows[r] = glyph.rows[r];
    return g;
}

// The console font's glyph when it has one, else Unifont's.
Rows fromsources(char32_t code) {
    const Rows own = fromconsolefont(code);
    return own.cells != 0 ? own : fromunifont(code);
}

TEST(GlyphShot, TheBarAndTheTitleShowTheGlyphsOfTheirSources) {
    // The replacement glyph is U+FFFD's: the console font's own, as it has one.
    ASSERT_EQ(fromconsolefont(0xFFFD).cells, 1);
    const std::vector<Rows> name = {
        fromconsolefont(U'é'), fromconsolefont(U'α'), fromunifont(U'中'), fromsources(0xFFFD),
        fromconsolefont(U'Ж')};  // the font record's Ж is the console font's too
    for (const char32_t code : {U'é', U'α', U'中', U'\uFFFD'}) {
        const Rows want = fromsources(code);
        const Rows got = fromglyphfile(code);
        EXPECT_EQ(got.cells, want.cells) << "U+" << std::hex << unsigned(code);
        EXPECT_TRUE(std::equal(got.rows, got.rows + 16, want.rows)) << unsigned(code);
    }
    ASSERT_EQ(name[2].cells, 2) << "Unifont's 中 is 16 pixels wide";
    ASSERT_EQ(fromconsolefont(U'中').cells, 0) << "the console font has no CJK";

    RunSetup setup;
    setup.prepare = [](const std::string& dir) {
        fs::copy_file(glyphfilepath(), fs::path(dir) / "8x16.glyphs");
        // One slice, so the whole top face is it. The emoji is outside Unifont's plane.
        std::ofstream(fs::path(dir) / "letters.json", std::ios::binary)
            << R"({"title": "α中", "slices": [{"name": "éα中)"
            << "\xf0\x9f\x98\x80"
            << R"(Ж", "value": 1}]})";
        return true;
    };
    setup.args = {"--data", "letters.json"};
    // (322, 234) samples (320, 232), on the top face above the centre.
    const HeadlessRun run = runheadless(
        "shot first.png\nmove 322 234\npolls 1\nshot bar.png\n"
        "key 27\n",
        setup);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors,
              "piechart-headless: letters.json: slices[0]: the name: '\xf0\x9f\x98\x80' (U+1F600) "
              "is in neither screen font; it is shown as the replacement glyph\n");
    const IndexedImage bar = shot(run, "bar.png");
    EXPECT_TRUE(cellsshow(bar, 25, 444, name, 1));
    EXPECT_EQ(bar.at(25 + 8 * 6, 444), 1) << "nothing after the name's six cells";
    // The title is three cells: x = (659 - 8 * 3) / 2 = 317, in the band's colour.
    const IndexedImage first = shot(run, "first.png");
    EXPECT_TRUE(cellsshow(first, 317, 3, {fromconsolefont(U'α'), fromunifont(U'中')}, 100));
    EXPECT_EQ(first.at(316, 10), 100);
    EXPECT_EQ(first.at(341, 10), 100);
}

}  // namespace
