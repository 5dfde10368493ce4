// The information bar and the legend as the event loop uses them, through the headless
// runner: one run hovers every slice, every legend label and a name glyph in the bar.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "furniture/font_file.h"
#include "tests/support/builtin_chart.h"
#include "tests/support/headless_run.h"

namespace {

using chart::Point;

const auto& names = chart::names;
const auto& labels = chart::labels;

// A point on slice i's top face: along its middle direction, 0.6 of the way from the
// centre to the rim.
Point slicepoint(int i) {
    return chart::facepoint(i, 0.6);
}

constexpr Point background = {500, 100};  // inner area, away from pie, legend and bar

// The first set glyph pixel of text drawn at (x0, y0), looking only at cell rows
// rowfrom..rowto; (-1, -1) when there is none.
Point glyphpixel(const Font& font, const char* text, int x0, int y0, int rowfrom, int rowto) {
    for (int r = rowfrom; r <= rowto; ++r) {
        for (std::size_t c = 0; text[c] != 0; ++c) {
            const std::uint8_t row = font.data[16 * static_cast<unsigned char>(text[c]) + r];
            for (int k = 0; k < 8; ++k) {
                if ((row >> (7 - k)) & 1) return {x0 + 8 * static_cast<int>(c) + k, y0 + r};
            }
        }
    }
    return {-1, -1};
}

// The hot spot whose sample point (x - 2, y - 2) is p.
std::string hover(Point p, const std::string& shotname) {
    std::string s =
        "move " + std::to_string(p.x + 2) + " " + std::to_string(p.y + 2) + "\npolls 1\n";
    if (!shotname.empty()) s += "shot " + shotname + "\n";
    return s;
}

// Whether the bar (20, 439)-(619, 459) shows name in black on colour fill, its cells
// from (25, 444): every pixel checked against the font the program read.
::testing::AssertionResult barshows(const IndexedImage& s, const Font& font, const char* name,
                                    int fill) {
    if (s.width != 640 || s.height != 480) return ::testing::AssertionFailure() << "no picture";
    const int length = static_cast<int>(std::strlen(name));
    for (int y = 439; y <= 459; ++y) {
        for (int x = 20; x <= 619; ++x) {
            int want = fill;
            if (y >= 444 && x >= 25 && x < 25 + 8 * length) {
                const auto c = static_cast<unsigned char>(name[(x - 25) / 8]);
                if ((font.data[16 * c + y - 444] >> (7 - (x - 25) % 8)) & 1) want = 0;
            }
            if (s.at(x, y) != want) {
                return ::testing::AssertionFailure()
                       << "(" << x << ", " << y << ") is " << int(s.at(x, y)) << " not " << want;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Whether the bar is all colour c, leaving out the pointer's 16 x 24 image whose
// top-left corner is (hot.x - 1, hot.y - 2).
::testing::AssertionResult barall(const IndexedImage& s, int c, Point hot = {-100, -100}) {
    if (s.width != 640 || s.height != 480) return ::testing::AssertionFailure() << "no picture";
    for (int y = 439; y <= 459; ++y) {
        for (int x = 20; x <= 619; ++x) {
            const bool pointer =
                x >= hot.x - 1 && x < hot.x + 15 && y >= hot.y - 2 && y < hot.y + 22;
            if (!pointer && s.at(x, y) != c) {
                return ::testing::AssertionFailure()
                       << "(" << x << ", " << y << ") is " << int(s.at(x, y)) << " not " << c;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The slices in the order the pointer goes straight from one to the next: round the pie,
// then back across it.
constexpr int straight[] = {0, 1, 2, 3, 4, 5, 6, 7, 3};

class HoverRun : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string reason;
        fontread = readfontfile(fontfilepath(), &font, &reason);
        if (!fontread) return;
        std::string script = hover(background, "start.png");
        for (int i = 0; i < 8; ++i) {
            script += hover(slicepoint(i), "slice" + std::to_string(i) + ".png");
            script += hover(background, "erased" + std::to_string(i) + ".png");
        }
        // Rows 2..13 of a label's cells are its own; the rows it shares are not.
        for (int i = 0; i < 8; ++i) {
            script += hover(glyphpixel(font, labels[i], 25, 23 + 14 * i, 2, 13),
                            "label" + std::to_string(i) + ".png");
            script += hover(background, "");
        }
        // Straight from slice to slice, no background sample between them, and back.
        for (std::size_t k = 0; k < std::size(straight); ++k) {
            script += hover(slicepoint(straight[k]), "straight" + std::to_string(k) + ".png");
        }
        script += hover(background, "");
        script += hover(slicepoint(0), "beforename.png");
        namepixel = glyphpixel(font, names[0], 25, 444, 0, 15);
        script += hover(namepixel, "onname.png");
        script += "key 27\npolls 1\n";
        run = runheadless(script);
    }

    void SetUp() override {
        ASSERT_TRUE(fontread) << "cannot read " << fontfilepath();
        ASSERT_EQ(run.status, 0) << run.errors;
    }

    static inline Font font{};
    static inline bool fontread = false;
    static inline Point namepixel{};
    static inline HeadlessRun run;
};

TEST_F(HoverRun, EachSliceShowsItsNameAndBackgroundErasesIt) {
    const IndexedImage start = shot(run, "start.png");
    EXPECT_TRUE(barall(start, 0));
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("slice " + std::to_string(i));
        const Point p = slicepoint(i);
        ASSERT_EQ(start.at(p.x, p.y), i + 1) << "the sample point is not on the slice";
        EXPECT_TRUE(
            barshows(shot(run, "slice" + std::to_string(i) + ".png"), font, names[i], i + 1));
        EXPECT_TRUE(barall(shot(run, "erased" + std::to_string(i) + ".png"), 0));
    }
}

TEST_F(HoverRun, StraightFromSliceToSliceTheBarNamesEach) {
    for (std::size_t k = 0; k < std::size(straight); ++k) {
        const int i = straight[k];
        SCOPED_TRACE("step " + std::to_string(k) + ", slice " + std::to_string(i));
        EXPECT_TRUE(
            barshows(shot(run, "straight" + std::to_string(k) + ".png"), font, names[i], i + 1));
    }
}

TEST_F(HoverRun, LegendGlyphCountsAsItsSlice) {
    const IndexedImage start = shot(run, "start.png");
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("label " + std::to_string(i));
        const Point p = glyphpixel(font, labels[i], 25, 23 + 14 * i, 2, 13);
        ASSERT_EQ(start.at(p.x, p.y), i + 1) << "the legend's glyph pixel";
        EXPECT_TRUE(
            barshows(shot(run, "label" + std::to_string(i) + ".png"), font, names[i], i + 1));
    }
}

TEST_F(HoverRun, PointerOnANameGlyphErasesTheBar) {
    ASSERT_TRUE(barshows(shot(run, "beforename.png"), font, names[0], 1));
    const Point hot = {namepixel.x + 2, namepixel.y + 2};
    EXPECT_TRUE(barall(shot(run, "onname.png"), 0, hot));
}

}  // namespace
