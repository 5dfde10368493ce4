// The seeded property tests: generated data sets of 1 to 12 slices (plain values, zeros,
// tiny shares, one dominant slice, equal slices, boundaries on exactly 90, 180 and 270
// degrees), each drawn in-process with its first picture and every pull-out, and every
// frame checked (chart::PropertyCheck says what), each under a generated title of letters
// from many scripts (code page 866, Latin, Greek, CJK, Hangul, combining accents, emoji)
// laid out on the screen's cells with the glyph file, whose cells must hold all of its ink
// where the title's cell count puts them. Eight shards of 300 data sets, so CTest runs them
// side by side; PIECHART_PROPERTY_SETS sets the number per shard. And files of any number
// of rows, read and merged into levels (app/rows.h), 60 a shard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "app/datafile.h"
#include "app/screen_text.h"
#include "furniture/font_file.h"
#include "tests/support/chart_check.h"
#include "tests/support/headless_run.h"
#include "tests/support/level_check.h"

namespace {

constexpr int shards = 8;

// A title of up to longest (40) characters drawn from many scripts.
std::string randomtitle(std::mt19937_64& rng, int longest = 40) {
    static const char* const pool[] = {"a",
                                       "Z",
                                       " ",
                                       "7",
                                       "Ж",
                                       "ы",
                                       "é",
                                       "ß",
                                       "Ł",
                                       "ż",
                                       "Ω",
                                       "α",
                                       "€",
                                       "½",
                                       "中",
                                       "文",
                                       "한",
                                       "\xcc\x81",
                                       "\xf0\x9f\x98\x80"};
    std::string title;
    const int length = static_cast<int>(rng() % (longest + 1));
    for (int i = 0; i < length; ++i) title += pool[rng() % std::size(pool)];
    return title;
}

// The first picture's title: every pixel of the band's colour or black, and the black ones
// (the glyphs' ink) only in its cells, x = (659 - 8 L) / 2 for L cells, rows 3 to 18, or
// in the close box.
class TitleCheck : public chart::PropertyCheck {
  public:
    TitleCheck(std::vector<double> values, int cells)
        : PropertyCheck(std::move(values)), cells(cells) {}
    void firstpicture(const std::uint8_t* screen) override {
        PropertyCheck::firstpicture(screen);
        const int x1 = (659 - 8 * cells) / 2, x2 = x1 + 8 * cells - 1;
        for (int y = 0; y < 20; ++y)
            for (int x = 20; x < 640; ++x) {
                const std::uint8_t p = screen[y * 640 + x];
                const bool cell = y >= 3 && y <= 18 && x >= x1 && x <= x2;
                if (p != 100 && !(p == 0 && cell)) {
                    fault("title: (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                          std::to_string(p));
                    return;
                }
            }
    }
    int cells;
};

class Property : public ::testing::TestWithParam<int> {};

TEST_P(Property, EveryGeneratedDataSetDrawsSoundly) {
    Font font;
    ASSERT_TRUE(readfontfile(fontfilepath(), &font));
    const char* count = std::getenv("PIECHART_PROPERTY_SETS");
    const int sets = count != nullptr ? std::atoi(count) : 300;
    std::mt19937_64 rng(20240611 + GetParam());
    GlyphFile glyphs({glyphfilepath()});
    int failed = 0;
    for (int d = 0; d < sets; ++d) {
        const std::vector<double> values = chart::randomvalues(rng);
        TextLayout layout(&glyphs);
        ScreenText title;
        std::string why;
        const std::string utf8 = randomtitle(rng);
        ASSERT_TRUE(layout.layout(utf8, 77, &title, &why)) << utf8 << ": " << why;
        if (title.cells > 77) title = ScreenText{};  // refused as too wide
        TitleCheck check(values, title.cells);
        ASSERT_TRUE(chart::drawchart(values, check, &font, title.bytes.c_str(), layout.glyphs()))
            << chart::valuestext(values);
        if (check.faults.empty()) continue;
        if (++failed > 10) continue;
        std::string all;
        for (const std::string& f : check.faults) all += "\n  " + f;
        ADD_FAILURE() << "data set " << d << ": " << chart::valuestext(values) << ", title " << utf8
                      << all;
    }
    EXPECT_EQ(failed, 0) << "of " << sets << " data sets";
}

// Rows of 1 to 60 (now and then up to 400) values, plain, many equal, with zeros, tiny
// beside large, or with decimals, read as CSV or JSON under a name of their own for the
// merged slice: every level keeps the promises of tests/support/level_check.h, and a
// level of each drawn (first picture and every pull-out) passes the property check.
TEST_P(Property, RowsOfAnyNumberMergeIntoLevelsThatKeepTheirPromises) {
    Font font;
    ASSERT_TRUE(readfontfile(fontfilepath(), &font));
    std::mt19937_64 rng(20261231 + GetParam());
    auto integer = [&](int a, int b) { return std::uniform_int_distribution<>(a, b)(rng); };
    GlyphFile glyphs({glyphfilepath()});
    const int sets = 60;
    for (int t = 0; t < sets; ++t) {
        const int n = integer(0, 9) == 0 ? integer(61, 400) : integer(1, 60);
        const int kind = integer(0, 4);
        std::vector<std::string> values;
        bool positive = false;
        for (int i = 0; i < n; ++i) {
            int v = integer(1, 1000);
            if (kind == 1) v = integer(1, 3) * 10;                   // many equal
            if (kind == 2 && integer(0, 2) == 0) v = 0;              // zeros
            if (kind == 3 && integer(0, 4) != 0) v = integer(1, 3);  // tiny beside large
            positive = positive || v > 0;
            values.push_back(kind == 4 ? std::to_string(v) + "." + std::to_string(integer(0, 99))
                                       : std::to_string(v));
        }
        if (!positive) values[integer(0, n - 1)] = "5";
        const bool json = integer(0, 1) == 0;
        std::string text = json ? "{\"slices\": [" : "Name,Value\n";
        for (int i = 0; i < n; ++i) {
            const std::string name = "row " + std::to_string(i + 1);
            text += json ? std::string(i == 0 ? "" : ", ") + "{\"name\": \"" + name +
                               "\", \"value\": " + values[i] + "}"
                         : name + "," + values[i] + "\n";
        }
        if (json) text += "]}";
        DataReading reading;
        if (integer(0, 1) == 0) reading.othername = randomtitle(rng, 20);
        DataSet set;
        std::string why;
        const std::string context = std::to_string(n) + " rows, kind " + std::to_string(kind);
        const bool ok = parsedataset(text,
                                     {.kind = json ? DataKind::json : DataKind::delimited,
                                      .name = "p.csv",
                                      .stem = "p",
                                      .reading = reading,
                                      .glyphs = &glyphs},
                                     &set, &why);
        // A name of the generated letters may be refused (a lone accent at its start is
        // no character of its own, a name may be only spaces): the refusal names it.
        if (!ok) {
            EXPECT_EQ(why.rfind("--other-name: ", 0), 0u) << context << ": " << why;
            continue;
        }
        glyphset(set.glyphs.data(), static_cast<int>(set.glyphs.size()));
        EXPECT_EQ(levelcheck::fault(set), "") << context;
        const int d = integer(0, set.rows.levels - 1);
        const LevelSlices s = levelslices(set.rows, d, set.othername);
        std::vector<double> level(s.value, s.value + s.n);
        double total = 0;
        for (double v : level) total += v;
        if (!(total > 0)) continue;
        chart::PropertyCheck check(level);
        ASSERT_TRUE(chart::drawchart(level, check, &font, "", {})) << context;
        for (const std::string& f : check.faults)
            ADD_FAILURE() << context << ", level " << d << ": " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, Property, ::testing::Range(0, shards));

}  // namespace
