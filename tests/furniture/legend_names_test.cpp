// The legend with names (--legend names) against the original's, through the runner's
// export as a user makes it: the two pictures agree at every pixel outside the legend's
// rectangle; inside it each line is its share and its name in the slice's colour, a name
// too wide for the room beside the pie ending in the ellipsis's glyph, nothing past the
// limit column; and a slice held out stays whole in front of the lines it meets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "furniture/font_file.h"
#include "furniture/glyph_file.h"
#include "tests/support/builtin_chart.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

// The geometry: lines from (25, 23), 14 rows apart, 16 tall. The pie's box starts at
// xc - rx - 1 = 319 - 75 - 1 = 243; 27 cells of 8 from 25 end at 240, two columns short.
constexpr int left = 25, top = 23, limitcolumn = 240;
constexpr int background = 0;

struct Box {
    int x1, y1, x2, y2;
    bool has(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
};

// The rectangle every line of a legend of n lines lies in.
Box legendbox(int n) {
    return {left, top, limitcolumn, top + 14 * (n - 1) + 15};
}

// Twelve equal slices, so each share is 8.3% ("8.3%": four cells, a space, then 22 cells
// for the name), with names long and short, accented, wide (two cells a character) and
// one exactly 22 cells wide.
const std::vector<std::string> letters = {
    "Loyer et charges de l'appartement à Montréal",  // 44 cells
    "東京都の家賃と光熱費と通信費の合計",            // 17 wide: 34 cells
    "A東京都の家賃と光熱費と通信費",                 // 1 + 14 wide: 29 cells
    "Café",
    "Épargne de précaution pour les imprévus",
    "Ünïcödé",
    "Twenty-two cells long!",
    "Twenty-three cells long!",
    "Transport and car insurance",
    "Health and pharmacy costs",
    "Leisure, books and travel",
    "Savings for a rainy day",
};
constexpr int namestart = left + 8 * 5;  // after "8.3% "

// The export of a data set (the built-in one for an empty file), with names or without,
// of the chart as it starts or with slice pullout (from 1) held out.
HeadlessRun exportrun(bool withletters, bool names, const std::string& pullout = "") {
    RunSetup setup;
    setup.script = false;
    setup.args = {"--shot", "out.png"};
    if (withletters) setup.args.insert(setup.args.end(), {"--data", "letters.csv"});
    if (names) setup.args.insert(setup.args.end(), {"--legend", "names"});
    if (!pullout.empty()) setup.args.insert(setup.args.end(), {"--pullout", pullout});
    setup.prepare = [](const std::string& dir) {
        fs::copy_file(glyphfilepath(), fs::path(dir) / "8x16.glyphs");
        std::ofstream file(fs::path(dir) / "letters.csv", std::ios::binary);
        file << "Name,Value\n";
        for (const std::string& name : letters) file << '"' << name << "\",1\n";
        return true;
    };
    return runheadless("", setup);
}

// The first pixel where a and b differ outside box, or "".
std::string differenceoutside(const IndexedImage& a, const IndexedImage& b, const Box& box) {
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (!box.has(x, y) && a.at(x, y) != b.at(x, y))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       std::to_string(a.at(x, y)) + ", not " + std::to_string(b.at(x, y));
    return "";
}

// Row r of line i's cells. Rows 0 to 13 are its own where its cells are, the later line
// drawing over the last two.
int rowof(int i, int r) {
    return top + 14 * i + r;
}

// The rightmost cell (from 0) of line i with a pixel of the line's colour, -1 for none.
int lastcell(const IndexedImage& s, int i) {
    for (int x = 639; x >= left; --x)
        for (int r = 0; r < 14; ++r)
            if (s.at(x, rowof(i, r)) == i + 1) return (x - left) / 8;
    return -1;
}

// Whether cell c of line i shows rows 0..13 of a one-cell glyph (row r's pixels in bits 7
// down to 0 of rows(r)) in the line's colour on the background.
template <typename Rows>
::testing::AssertionResult cellshows(const IndexedImage& s, int i, int c, Rows rows) {
    for (int r = 0; r < 14; ++r)
        for (int k = 0; k < 8; ++k) {
            const int want = (rows(r) >> (7 - k)) & 1 ? i + 1 : background;
            const int x = left + 8 * c + k, y = rowof(i, r);
            if (s.at(x, y) != want)
                return ::testing::AssertionFailure()
                       << "(" << x << ", " << y << ") is " << int(s.at(x, y)) << ", not " << want;
        }
    return ::testing::AssertionSuccess();
}

class LegendNames : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        fontread = readfontfile(fontfilepath(), &font);
        GlyphFile glyphs({glyphfilepath()});
        glyphformat::Kind kind = glyphformat::none;
        std::string problem;
        ellipsisfound =
            glyphs.find(0x2026, &kind, &ellipsis, &problem) && kind == glyphformat::narrow;
        for (const bool withletters : {false, true})
            for (const bool names : {false, true})
                runs[withletters][names] = exportrun(withletters, names);
    }
    void SetUp() override {
        ASSERT_TRUE(fontread) << fontfilepath();
        ASSERT_TRUE(ellipsisfound) << "the glyph file has a one-cell '…'";
        for (const auto& pair : runs)
            for (const HeadlessRun& run : pair) ASSERT_EQ(run.status, 0) << run.errors;
    }
    static IndexedImage picture(bool withletters, bool names) {
        return shot(runs[withletters][names], "out.png");
    }

    static inline Font font{};
    static inline bool fontread = false;
    static inline CellGlyph ellipsis{};
    static inline bool ellipsisfound = false;
    static inline HeadlessRun runs[2][2];
};

TEST_F(LegendNames, EveryPixelOutsideTheLegendIsThePlainLegendsOne) {
    for (const bool withletters : {false, true}) {
        SCOPED_TRACE(withletters ? "letters.csv" : "the built-in data");
        const int n = withletters ? 12 : chart::n;
        const IndexedImage plain = picture(withletters, false), names = picture(withletters, true);
        ASSERT_EQ(names.width, 640);
        EXPECT_EQ(differenceoutside(names, plain, legendbox(n)), "");
        // Inside, the rows of each line no other line reaches (2 to 13: a longer line before
        // it keeps its last two rows beyond this one's end) hold its colour and the
        // background alone, and the name's part of them has glyph pixels.
        for (int i = 0; i < n; ++i) {
            int namepixels = 0;
            for (int r = 2; r < 14; ++r)
                for (int x = left; x <= limitcolumn; ++x) {
                    const int got = names.at(x, rowof(i, r));
                    ASSERT_TRUE(got == i + 1 || got == background) << "line " << i << ": " << got;
                    if (x >= namestart + 8 && got == i + 1) ++namepixels;
                }
            EXPECT_GT(namepixels, 20) << "line " << i;
        }
    }
}

TEST_F(LegendNames, TheBuiltInLinesAreEachShareToOneDecimalAndItsName) {
    // 150, 50, 50, 50, 30, 20, 90 and 40 of 480, each rounded on its own.
    const char* shares[chart::n] = {"31.2%", "10.4%", "10.4%", "10.4%",
                                    " 6.2%", " 4.2%", "18.8%", " 8.3%"};
    const IndexedImage s = picture(false, true);
    for (int i = 0; i < chart::n; ++i) {
        const std::string line = std::string(shares[i]) + " " + chart::names[i];
        SCOPED_TRACE(i);
        for (std::size_t c = 0; c < line.size(); ++c) {
            const auto code = static_cast<unsigned char>(line[c]);
            EXPECT_TRUE(cellshows(s, i, static_cast<int>(c),
                                  [&](int r) { return font.data[16 * code + r]; }))
                << "cell " << c;
        }
        EXPECT_EQ(lastcell(s, i), static_cast<int>(line.size()) - 1);
    }
}

TEST_F(LegendNames, ANameTooWideEndsInTheEllipsisWithinTheLimit) {
    const IndexedImage s = picture(true, true);
    const auto dots = [](int r) { return ellipsis.rows[r] >> 8; };
    // From pencil and paper: 22 cells from cell 5; a wide character is never split.
    struct Cut {
        int line, last;
        bool cut;
    } cuts[] = {
        {0, 26, true},   // 21 letters and '…' fill the 22
        {1, 25, true},   // 10 wide take 20 and '…' one: an eleventh would not fit
        {2, 26, true},   // 'A' and 10 wide take 21
        {3, 8, false},   // "Café" as it is
        {6, 26, false},  // exactly 22: ends in its '!'
        {7, 26, true},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE("line " + std::to_string(c.line));
        EXPECT_EQ(lastcell(s, c.line), c.last);
        EXPECT_EQ(bool(cellshows(s, c.line, c.last, dots)), c.cut);
    }
    EXPECT_TRUE(cellshows(s, 6, 26, [&](int r) { return font.data[16 * '!' + r]; }));
    // Nothing of any line reaches past the limit column, up to the pie's box.
    for (int y = top; y <= legendbox(12).y2; ++y)
        for (int x = limitcolumn + 1; x < 243; ++x) ASSERT_EQ(s.at(x, y), background) << x;
}

TEST_F(LegendNames, ASliceHeldOutStaysWholeInFrontOfTheLines) {
    // Slice 5 of 12 equal ones (from 1) has its middle at 135 degrees: held out 2.5 radii
    // its top face is centred on (319 - 187.5 cos 45, 239 - 75 sin 45) = (186, 185), and the
    // slice lies in that ellipse's box with its rim: from (110, 154) to (262, 266), which
    // lines 9 to 11 (rows 149 to 192) meet. The original's lines end at column 96.
    const HeadlessRun plain = exportrun(true, false, "5"), names = exportrun(true, true, "5");
    ASSERT_EQ(plain.status, 0) << plain.errors;
    ASSERT_EQ(names.status, 0) << names.errors;
    const IndexedImage a = shot(plain, "out.png"), b = shot(names, "out.png");
    ASSERT_EQ(b.width, 640);
    const Box held{110, 154, 262, 266};
    EXPECT_EQ(differenceoutside(b, a, legendbox(12)), "");
    int slicepixels = 0;
    for (int y = held.y1; y <= held.y2; ++y)
        for (int x = held.x1; x <= held.x2; ++x) {
            ASSERT_EQ(b.at(x, y), a.at(x, y)) << "(" << x << ", " << y << ")";
            if (a.at(x, y) == 5) ++slicepixels;
        }
    EXPECT_GT(slicepixels, 500) << "the slice is held out there";
    // The lines clear of the box, 0 to 8, are whole in their own rows, as at the start.
    const IndexedImage start = picture(true, true);
    for (int y = top; y < rowof(9, 0); ++y)
        for (int x = left; x <= limitcolumn; ++x) ASSERT_EQ(b.at(x, y), start.at(x, y));
}

}  // namespace
