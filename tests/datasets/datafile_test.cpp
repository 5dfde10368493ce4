// The data-file readers: what a good file gives, and every refusal with its message. Built
// twice: with the native programs' readers (libcsv, iconv) and with the page's (fccp, the
// code page table), which must say the same.
#include "app/datafile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/safe_line.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

// Gives n rows of four bytes that share one name, which the readers accept, as the twelve rows in
// LimitsFromTheScreen show. The refusal table passes rowlimit + 1 to get a file that is one row
// too long and otherwise good.
std::string rows(int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += "s,1\n";
    return r;
}

// n slices of the JSON form, with commas between.
std::string jsonslices(int n) {
    // The separator goes ahead of each slice but the first, so the text has no comma at either end
    // and a caller can put its own after it: the refusal table appends ", 3" to make the element
    // one past the limit.
    std::string s;
    for (int i = 0; i < n; ++i)
        s += std::string(i == 0 ? "" : ", ") + R"({"name": "s", "value": 1})";
    return s;
}

// Reads text as delimited data called data.csv, with no glyph file, so a character outside code
// page 866 would become the replacement glyph. With title left null the title comes from the stem,
// "data"; a title passed here stands for the user's option. On a refusal the message is in reason.
bool readcsv(const std::string& text, DataSet* data, std::string* reason,
             const std::string* title = nullptr) {
    return parsedataset(
        text, {.kind = DataKind::delimited, .name = "data.csv", .stem = "data", .title = title},
        data, reason);
}
// The JSON counterpart of readcsv, again without a glyph file. It takes no title option, so a
// title seen after it comes from the file's own "title" member or from the stem.
bool readjson(const std::string& text, DataSet* data, std::string* reason) {
    return parsedataset(text, {.kind = DataKind::json, .name = "data.json", .stem = "data"}, data,
                        reason);
}

// One text gathers the habits of spreadsheet exports, so that their combinations are tried too:
// the mark stands directly before the header, and the blank line lies between two rows of data.
TEST(DataFile, CsvAsSpreadsheetsWriteIt) {
    DataSet d;
    std::string why;
    // A byte-order mark, a header, CRLF ends, a blank line, quoted fields with a comma and
    // a doubled quote, numbers in the C locale's notations, a zero.
    ASSERT_TRUE(
        readcsv("\xEF\xBB\xBFName,Value\r\n\"Куба, остров\",150\r\n\r\n"
                "\"say \"\"hi\"\"\",1e3\r\nZero,0\r\nLast,+2.5",
                &d, &why))
        << why;
    // Six lines give four slices: the header and the blank line count for nothing, and the last
    // row counts though no line end follows it.
    ASSERT_EQ(d.n, 4);
    // The comma and the space inside the quotes belong to the name. Each Cyrillic letter, two
    // bytes in the file, is one byte here, and the byte-order mark leaves no trace in the text.
    EXPECT_STREQ(d.inf[0], "\x8a\xe3\xa1\xa0, \xae\xe1\xe2\xe0\xae\xa2");  // cp866
    EXPECT_STREQ(d.inf[1], "say \"hi\"");
    EXPECT_EQ(d.percent[0], 150);
    EXPECT_EQ(d.percent[1], 1000);
    EXPECT_EQ(d.percent[2], 0);
    // The plus sign is part of the number's notation and is accepted; 2.5 is exact in binary, so a
    // plain comparison will do.
    EXPECT_EQ(d.percent[3], 2.5);
    EXPECT_EQ(d.title, "data");  // the file's name without folder and extension
}

// The middle row has blanks before the opening quote, after the closing one, and on both sides of
// the number. They must go before the quote is judged, or a quote after spaces would count as one
// inside an unquoted field, which is refused.
TEST(DataFile, RowEndsSpacesAndNumbersAsLibcsvAndTheCLocaleHaveThem) {
    DataSet d;
    std::string why;
    // Carriage returns alone end rows; spaces outside quotes go; a number too small to
    // hold is 0.
    ASSERT_TRUE(readcsv("a,1\r  \"x, y\" ,\t3 \rtiny,1e-400\r", &d, &why)) << why;
    ASSERT_EQ(d.n, 3);
    EXPECT_STREQ(d.inf[1], "x, y");
    EXPECT_EQ(d.percent[1], 3);
    // 1e-400 lies below the smallest double, about 4.9e-324, and strtod reports a range error for
    // it as it does for 1e999. The reader has to tell the two apart: this one is taken as 0, the
    // other is refused as too large.
    EXPECT_EQ(d.percent[2], 0);
}

// The reader decides from the first row's own fields whether it is a header, and the slice count
// tells which way it went: one slice fewer than the rows means the first was taken as a header. A
// wrong decision would silently drop a row or show the column names as a slice.
TEST(DataFile, TheFirstRowIsAHeaderWhenItsValueIsNoNumber) {
    const struct {
        std::string text;
        int slices;
    } cases[] = {
        {"a,1\nb,2\n", 2},
        {"Name,Value\na,1\n", 1},
        {"Name,\na,1\n", 1},
        {"Name,\"Value, USD\"\na,1\n", 1},
        {"Year,2024 total\na,1\n", 1},
        // A number as spreadsheets write it is data, on the first row too.
        {"Rent,\"1,200\"\nFood,300\nTravel,250\n", 3},
        // Years head a sheet's columns when there are two or more of them; one alone
        // is a value like any other.
        {"Country,2023,2024\na,1,2\n", 1},
        {"Country,2024,2023,2022\na,1,2,3\n", 1},
        {"Country,2023,2023\na,1,2\n", 2},
        {"Rent,1950\nFood,300\n", 2},
    };
    // Repeated years such as 2023,2023 do not make a header, so that case keeps both rows. Those
    // three-column files are read, whereas a three-field row below a two-field first row is
    // refused in EveryRefusalNamesThePlaceAndTheReason.
    for (const auto& c : cases) {
        DataSet d;
        std::string why;
        ASSERT_TRUE(readcsv(c.text, &d, &why)) << c.text << ": " << why;
        EXPECT_EQ(d.n, c.slices) << c.text;
    }
}

// The sign must be dropped before the check for negative values or be ignored by it: -4 is
// refused, but a value that is zero once read is good data in both formats.
TEST(DataFile, NegativeZeroIsZero) {
    // strtod gives -0 for a negative number too small to hold, as for -0 itself.
    const struct {
        bool json;
        std::string text;
    } cases[] = {
        {false, "a,-0\nb,1\n"},
        {false, "a,-0.0e0\nb,1\n"},
        {false, "a,-1e-400\nb,1\n"},
        {true, R"({"slices": [{"name": "a", "value": -0.0}, {"name": "b", "value": 1}]})"},
        {true, R"({"slices": [{"name": "a", "value": -1e-400}, {"name": "b", "value": 1}]})"},
    };
    for (const auto& c : cases) {
        DataSet d;
        std::string why;
        ASSERT_TRUE(c.json ? readjson(c.text, &d, &why) : readcsv(c.text, &d, &why)) << why;
        EXPECT_EQ(d.percent[0], 0) << c.text;
        // The comparison above cannot see the sign, since -0.0 == 0 holds in floating point. Only
        // signbit tells whether the stored value is a plain zero, which matters wherever the value
        // is printed.
        EXPECT_FALSE(std::signbit(d.percent[0])) << c.text;
    }
}

// The same DataSet is read into twice, first with a title and then without. The second reading
// must replace the first title with the stem instead of leaving the old one in place.
TEST(DataFile, JsonWithAndWithoutTitle) {
    DataSet d;
    std::string why;
    ASSERT_TRUE(readjson(R"({"title": "Продажи", "slices": [{"name": "A", "value": 12.5},
                            {"name": "B", "value": 0}]})",
                         &d, &why))
        << why;
    EXPECT_EQ(d.n, 2);
    // Seven Cyrillic letters become seven bytes of code page 866: the title goes through the same
    // conversion as the slice names.
    EXPECT_EQ(d.title, "\x8f\xe0\xae\xa4\xa0\xa6\xa8");
    EXPECT_EQ(d.percent[0], 12.5);
    ASSERT_TRUE(readjson(R"({"slices": [{"name": "A", "value": 1}]})", &d, &why)) << why;
    EXPECT_EQ(d.title, "data");
}

// Three titles are on offer: the option's, the file's and the stem. The option wins over the
// file's, and JsonWithAndWithoutTitle shows the file's winning over the stem.
TEST(DataFile, TitleOptionWinsOverFileAndName) {
    DataSet d;
    std::string why;
    const std::string title = "Mine";
    ASSERT_TRUE(parsedataset(
        R"({"title": "Theirs", "slices": [{"name": "A", "value": 1}]})",
        {.kind = DataKind::json, .name = "x.json", .stem = "x", .title = &title}, &d, &why));
    EXPECT_EQ(d.title, "Mine");
}

// Both sides of each limit are tried, 49 and 50 characters for a name, 77 and 78 for a title, so
// that a change from "at most" to "less than" fails here. Without wide characters, one character
// is one cell.
TEST(DataFile, LimitsFromTheScreen) {
    DataSet d;
    std::string why;
    const std::string name49(49, 'n'), name50(50, 'n');
    EXPECT_TRUE(readcsv(name49 + ",1\n", &d, &why)) << why;
    EXPECT_STREQ(d.inf[0], name49.c_str());
    EXPECT_FALSE(readcsv(name50 + ",1\n", &d, &why));
    const std::string title77(77, 't'), title78(78, 't');
    EXPECT_TRUE(readcsv("a,1\n", &d, &why, &title77)) << why;
    EXPECT_FALSE(readcsv("a,1\n", &d, &why, &title78));
    EXPECT_EQ(why,
              "data.csv: the title: it is 78 characters wide; the title bar holds at most 77 "
              "beside the close box");
    // Cyrillic is one byte a character on the screen.
    std::string cyrillic;
    // 49 of these letters are 98 bytes of UTF-8. They pass, so the limit is measured on what the
    // screen shows and not on the file's bytes.
    for (int i = 0; i < 49; ++i) cyrillic += "Ж";
    EXPECT_TRUE(readcsv(cyrillic + ",1\n", &d, &why)) << why;
    // Twelve rows are the most that fit on one level without merging; more are accepted too, but
    // the smallest then go into "Other".
    EXPECT_TRUE(readcsv(rows(12), &d, &why)) << why;
}

// Widths are counted in cells, so the limits depend on the glyph file, which says how many cells a
// character takes. The names and titles here are built to land exactly on a limit and then one
// step beyond it.
TEST(DataFile, LimitsCountCellsAWideCharacterTakingTwo) {
    GlyphFile glyphs({PIECHART_GLYPH_FILE});
    DataSet d;
    std::string why;
    std::string wide24, greek49;
    for (int i = 0; i < 24; ++i) wide24 += "中";
    for (int i = 0; i < 49; ++i) greek49 += "α";
    // The first 14 characters, three bytes each, are put ahead of the 24: 14 + 24 = 38 wide
    // characters, 76 cells. One more makes 78, so no title of wide characters alone can be exactly
    // 77 cells wide.
    const std::string title38 = wide24.substr(0, 14 * 3) + wide24;  // 38 wide characters
    EXPECT_TRUE(parsedataset(wide24 + "x,1\n",
                             {.kind = DataKind::delimited,
                              .name = "data.csv",
                              .stem = "data",
                              .title = &title38,
                              .glyphs = &glyphs},
                             &d, &why))
        << why;  // 49 cells, and a title of 76
    EXPECT_TRUE(parsedataset(
        greek49 + ",1\n",
        {.kind = DataKind::delimited, .name = "data.csv", .stem = "data", .glyphs = &glyphs}, &d,
        &why))
        << why;  // 49 cells of four bytes each fill the entry
    // An alpha is stored as a mark byte and its two bytes of UTF-8, so a name of 49 cells takes
    // 147 bytes. The entry's size has to follow from bytes per cell and not from the 49 cells
    // alone.
    EXPECT_EQ(std::strlen(d.inf[0]), 49u * 3u);
    EXPECT_FALSE(parsedataset(
        wide24 + "xy,1\n",
        {.kind = DataKind::delimited, .name = "data.csv", .stem = "data", .glyphs = &glyphs}, &d,
        &why));
    // 24 wide characters and two narrow ones are 24 * 2 + 2 = 50 cells, though only 26 characters.
    // The message gives the width in cells.
    EXPECT_EQ(why, "data.csv: line 1: the name is 50 characters wide; at most 49 fit");
    const std::string title39 = title38 + "中";
    EXPECT_FALSE(parsedataset("a,1\n",
                              {.kind = DataKind::delimited,
                               .name = "data.csv",
                               .stem = "data",
                               .title = &title39,
                               .glyphs = &glyphs},
                              &d, &why));
    EXPECT_EQ(why,
              "data.csv: the title: it is 78 characters wide; the title bar holds at most 77 "
              "beside the close box");
    // --title's bytes come as the shell passed them: not UTF-8 is said so.
    const std::string latin1 = "Caf\xe9";
    EXPECT_FALSE(parsedataset(
        "a,1\n",
        {.kind = DataKind::delimited, .name = "data.csv", .stem = "data", .title = &latin1}, &d,
        &why));
    EXPECT_EQ(why, "data.csv: the title: not UTF-8 text (byte 0xE9)");
}

// A glyph file of the user's may have narrow glyphs beyond the Basic Multilingual Plane,
// as Unifont's upper planes do (Old Italic, U+10300 on): a mark and four bytes a cell, 49
// of which must fit the name's entry and leave the next entry as it was.
TEST(DataFile, ANameOfFourByteCharactersInOneCellEachFitsItsEntry) {
    // The glyph file is built by hand, field by field: 8 bytes of signature, 4 of version and
    // block count, then one block entry of 2 + 4 + 4 bytes.
    std::string file = "PCGLYPHS";
    // The length is given because the literal holds zero bytes, at the first of which a string
    // made from a plain char pointer would end.
    file += std::string("\x01\x00\x01\x00", 4);  // version 1, one block
    // The block's data starts straight after the headers, at 8 + 4 + 2 + 4 + 4 = 22. It holds one
    // width byte for each of 256 characters and then 16 bytes of glyph for each, 4352 bytes in
    // all. A change to the headers above or below must change the offset too.
    const std::uint32_t offset = 22, size = 256 + 256 * 16;
    // U+10300 shifted right by 8 bits is 0x103, written low byte first, as the numbers around it
    // are.
    file += std::string("\x03\x01", 2);  // block 0x103
    // The offset is written low byte first, whatever the machine's own order: 22 becomes 16 00 00
    // 00 in hexadecimal, and the size 4352, 0x1100, becomes 00 11 00 00 by the next loop.
    for (int i = 0; i < 4; ++i) file += static_cast<char>(offset >> (8 * i) & 0xFF);
    for (int i = 0; i < 4; ++i) file += static_cast<char>(size >> (8 * i) & 0xFF);
    file += std::string(256, '\x01') + std::string(256 * 16, '\x18');  // all narrow
    const fs::path path = fs::path(testing::TempDir()) / "upper.glyphs";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before GlyphFile is given its path on the next line. A named stream would still
    // be open there, perhaps with bytes unwritten.
    std::ofstream(path, std::ios::binary) << file;
    GlyphFile glyphs({path.string()});
    std::string olditalic49;
    for (int i = 0; i < 49; ++i) olditalic49 += "\xf0\x90\x8c\x80";  // U+10300
    DataSet d;
    std::string why;
    ASSERT_TRUE(parsedataset(
        olditalic49 + ",1\nb,1\n",
        {.kind = DataKind::delimited, .name = "data.csv", .stem = "data", .glyphs = &glyphs}, &d,
        &why))
        << why;
    // One mark and four bytes of UTF-8 a cell make 245 bytes, the longest name that 49 narrow
    // characters can give. Had the glyphs not been found, each cell would hold the replacement
    // glyph instead, four bytes with its mark, and the length would be 196.
    EXPECT_EQ(std::strlen(d.inf[0]), 49u * 5u);
    // The second row is there for this check: a first name written past the end of its entry would
    // show up in the next one.
    EXPECT_STREQ(d.inf[1], "b");
    EXPECT_EQ(d.warning, "");
    fs::remove(path);
}

// The text of a data set with letters beyond code page 866: each character in the cells
// its glyph takes, marked for the kit (platform/kit/cells.h), with its glyph handed on.
TEST(DataFile, LettersOfEveryLanguageTheScreenCanShow) {
    GlyphFile glyphs({PIECHART_GLYPH_FILE});
    DataSet d;
    std::string why;
    const std::string csv = "Café,1\nüßäŁżΕα,1\n€£½×,1\n中文,1\nCafe\xcc\x81,1\nКуба,1\n";
    ASSERT_TRUE(parsedataset(
        csv, {.kind = DataKind::delimited, .name = "data.csv", .stem = "data", .glyphs = &glyphs},
        &d, &why))
        << why;
    ASSERT_EQ(d.n, 6);
    EXPECT_STREQ(d.inf[0], "Caf\x01\xc3\xa9");
    EXPECT_STREQ(d.inf[1],
                 "\x01\xc3\xbc\x01\xc3\x9f\x01\xc3\xa4\x01\xc5\x81\x01\xc5\xbc\x01\xce"
                 "\x95\x01\xce\xb1");
    EXPECT_STREQ(d.inf[2], "\x01\xe2\x82\xac\x01\xc2\xa3\x01\xc2\xbd\x01\xc3\x97");
    EXPECT_STREQ(d.inf[3], "\x02\xe4\xb8\xad\x02\xe6\x96\x87");  // two cells each
    EXPECT_STREQ(d.inf[4], d.inf[0]) << "e and a combining acute are é (NFC)";
    EXPECT_STREQ(d.inf[5], "\x8a\xe3\xa1\xa0") << "code page 866 as it always was";
    EXPECT_EQ(d.warning, "");
    // The glyphs come in ascending order of code and without repeats: U+00E9 is in two names and
    // listed once. Letters of code page 866, as in the last row, are missing from the list because
    // the screen's own font draws them.
    std::vector<char32_t> codes;
    for (const CellGlyph& g : d.glyphs) codes.push_back(g.code);
    EXPECT_THAT(codes, ElementsAre(0xA3, 0xBD, 0xD7, 0xDF, 0xE4, 0xE9, 0xFC, 0x141, 0x17C, 0x395,
                                   0x3B1, 0x20AC, 0x4E2D, 0x6587));
    // Index 12 in that order is U+4E2D. Its glyph is two cells wide, in agreement with the mark of
    // 2 ahead of the character in the name.
    EXPECT_EQ(d.glyphs[12].cells, 2);
    EXPECT_EQ(d.title, "data");
}

// The window's title is the chart's in UTF-8: code page 866 bytes turned back, marked
// characters as they came, the replacement glyph as U+FFFD.
TEST(DataFile, TheTitleForTheWindowIsTheTextInUtf8) {
    GlyphFile glyphs({PIECHART_GLYPH_FILE});
    for (const std::string title :
         {"Урожай, 2024 г.", "Café 中文 Куба ½", "中", "é", "Ελλάδα — Éire",
          "a\xf0\x9f\x98\x80"
          "b"}) {
        DataSet d;
        std::string why;
        ASSERT_TRUE(parsedataset("a,1\n",
                                 {.kind = DataKind::delimited,
                                  .name = "data.csv",
                                  .stem = "data",
                                  .title = &title,
                                  .glyphs = &glyphs},
                                 &d, &why))
            << why;
        // 0xF0 can only begin a four-byte character in UTF-8, and of these titles only the one
        // with the emoji has such a character. That title is the one that cannot come back as it
        // went in, as its character was replaced on reading.
        const bool replaced = title.find("\xf0") != std::string::npos;
        EXPECT_EQ(cellsutf8(d.title), replaced ? "a\xef\xbf\xbd"
                                                 "b"
                                               : title)
            << title;
    }
    EXPECT_EQ(cellsutf8(""), "");
    EXPECT_EQ(cellsutf8("\x8a\xe3\xa1\xa0"), "Куба") << "code page 866 alone";
    // The decoder must look for the end of the text after a mark and not take the character's
    // bytes on trust, or a text cut off there would make it read past the end.
    EXPECT_EQ(cellsutf8("a\x01"), "a") << "a mark without its character leaves nothing";
}

// A missing glyph does not refuse the file. The reader puts U+FFFD in the character's place and
// writes a single warning, which names the first such character with its line and counts the rest:
// two are replaced here, so it says "1 more".
TEST(DataFile, ACharacterNeitherFontHasIsShownAsTheReplacementWithOneWarning) {
    GlyphFile glyphs({PIECHART_GLYPH_FILE});
    DataSet d;
    std::string why;
    ASSERT_TRUE(parsedataset(
        "a,1\n\xf0\x9f\x98\x80 smile,1\nb\xf0\x9f\x8d\x8e,1\n",
        {.kind = DataKind::delimited, .name = "data.csv", .stem = "data", .glyphs = &glyphs}, &d,
        &why))
        << why;
    EXPECT_STREQ(d.inf[1], "\x01\xef\xbf\xbd smile");  // U+FFFD, Unifont's, in one cell
    EXPECT_EQ(d.warning,
              "data.csv: line 2: the name: '\xf0\x9f\x98\x80' (U+1F600) is in neither screen "
              "font; it is shown as the replacement glyph, as are 1 more");
    // Both replaced characters share one glyph, and that of U+FFFD is handed on in their place, so
    // whoever draws the text needs no case of its own for them.
    ASSERT_EQ(d.glyphs.size(), 1u);
    EXPECT_EQ(d.glyphs[0].code, 0xFFFDu);
    // Without a glyph file every character outside code page 866 is one.
    ASSERT_TRUE(parsedataset(
        "Café,1\n", {.kind = DataKind::delimited, .name = "data.csv", .stem = "data"}, &d, &why))
        << why;
    // The DataSet from the reading above is used again, so this warning must replace the old one.
    // The mark and U+FFFD are stored even without a glyph file.
    EXPECT_STREQ(d.inf[0], "Caf\x01\xef\xbf\xbd");
    EXPECT_EQ(d.warning,
              "data.csv: line 1: the name: '\xc3\xa9' (U+00E9) is not in the screen font, and no "
              "glyph file was found; it is shown as the replacement glyph");
}

// A file's name was not written to be a title, so a poor one must not keep a good file from being
// shown. The same reader therefore has two ways with a title: strict for one that was asked for,
// lenient for one taken from the stem.
TEST(DataFile, ATitleFromTheFilesNameIsNeverRefusedButShortened) {
    GlyphFile glyphs({PIECHART_GLYPH_FILE});
    DataSet d;
    std::string why;
    // Reads one good row under the given stem and returns the title made of it. It captures d by
    // reference, so the checks of d.warning further down see what the latest call left there.
    auto fromname = [&](const std::string& stem) {
        EXPECT_TRUE(parsedataset(
            "a,1\n",
            {.kind = DataKind::delimited, .name = stem + ".csv", .stem = stem, .glyphs = &glyphs},
            &d, &why))
            << why;
        return d.title;
    };
    EXPECT_EQ(fromname(std::string(77, 'n')), std::string(77, 'n'));
    // The ellipsis needs a cell itself, so a name of 78 cells loses two characters: 76 letters and
    // the ellipsis make 77.
    EXPECT_EQ(fromname(std::string(78, 'n')), std::string(76, 'n') + "\x01\xe2\x80\xa6");
    std::string wide;
    for (int i = 0; i < 40; ++i) wide += "中";
    // 40 wide characters are 80 cells. With one cell kept for the ellipsis, 76 are left, which is
    // exactly 38 wide characters.
    const std::string cut = fromname(wide);  // 38 wide characters and the ellipsis: 77 cells
    EXPECT_EQ(cut, [] {
        std::string s;
        for (int i = 0; i < 38; ++i) s += "\x02\xe4\xb8\xad";
        return s + "\x01\xe2\x80\xa6";
    }());
    // Shortening is not reported; the warning is for characters that were replaced.
    EXPECT_EQ(d.warning, "");
    // What a text could not hold is shown as the replacement glyph, with the warning.
    EXPECT_EQ(fromname("a\tb\xff\xd7\xa9"),
              "a\x01\xef\xbf\xbd"
              "b\x01\xef\xbf\xbd\x01\xef\xbf\xbd");
    EXPECT_EQ(d.warning,
              "a\tb\xff\xd7\xa9.csv: the title: control character (U+0009) cannot be shown; it is "
              "shown as the replacement glyph, as are 2 more");
    // A title of the file's own or the user's is refused as before.
    const std::string mine(78, 't');
    EXPECT_FALSE(parsedataset("a,1\n",
                              {.kind = DataKind::delimited,
                               .name = "x.csv",
                               .stem = "x",
                               .title = &mine,
                               .glyphs = &glyphs},
                              &d, &why));
}

// A text to be refused and the message it should give. The first test that uses it compares
// message with the start of the reason, the second with the whole of it.
struct Bad {
    bool json;
    // A std::string and not a char pointer, because one of the texts has a zero byte in its middle
    // and is built with its length.
    std::string text;
    std::string message;  // after "data.csv: " or "data.json: "
};

// The expected message is a prefix, so a row may leave out a long ending, as several of the
// right-to-left ones do. Leaving out too much would let a wrong reason pass, so a row should keep
// the place and the cause.
TEST(DataFile, EveryRefusalNamesThePlaceAndTheReason) {
    // Bad values mostly stand on the second row, since on the first a value that is no number
    // makes the row a header; nan, inf and negative numbers are refused even there. Lines and
    // columns count from 1, slices from 0: after the 12 characters of {"slices": [ the text ends
    // at column 13, and slices[10000] is the 10001st. For a string that is too long, the column is
    // that of its opening quote.
    const Bad cases[] = {
        {false, "a,1\nb,\xff\xfe\n", "line 2: not UTF-8 text"},
        {false, "a,1\n\"b,2\n", "line 2: malformed CSV (a quoted field never ends)"},
        {false, "a,1\n\"b\"x,2\n",
         "line 2: malformed CSV (a quote inside an unquoted field, "
         "or text after a closing quote)"},
        {false, "a\"b,1\n",
         "line 1: malformed CSV (a quote inside an unquoted field, or text after a closing "
         "quote)"},
        {false, "\"a\"b\"c\",1\n",
         "line 1: malformed CSV (a quote inside an unquoted field, or text after a closing "
         "quote)"},
        {false, "a,\"1\"\"\n", "line 1: malformed CSV (a quoted field never ends)"},
        {false, std::string("a,1\nb\0c,2\n", 10), "line 2: a zero byte, which no text holds"},
        {false, "a,1\nb,2,3\n", "line 2: 3 fields; a row is a name and a value"},
        {false, "a,1\nb,0x10\n", "line 2: the value '0x10' is not a number"},
        {false, "a,1\nb\n", "line 2: 1 field; a row is a name and a value"},
        {false, "a,1\nb", "line 2: 1 field; a row is a name and a value"},
        {false, "a,1\nb,lots\n", "line 2: the value 'lots' is not a number"},
        {false, "a,1\nb,1,5\n", "line 2: 3 fields; a row is a name and a value"},
        {false, "a,1\nb,\"1,5\"\n", "line 2: the value '1,5' is not a number"},
        {false, "a,-4\n", "line 1: the value '-4' is negative"},
        {false, "a,nan\n", "line 1: the value 'nan' is not a number (NaN)"},
        {false, "a,inf\n", "line 1: the value 'inf' is infinite or too large"},
        {false, "a,1e999\n", "line 1: the value '1e999' is infinite or too large"},
        {false, "", "no slices"},
        {false, "Name,Value\n\n", "no slices"},
        {false, "a,0\nb,0\n", "every value is 0; at least one must be above 0"},
        {false, "a,1e308\nb,1e308\n", "the values add up to more than can be held"},
        {false, "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d,1\n",
         "line 1: the name: '\xd7\xa9' (U+05E9) is a letter of a right-to-left script, which "
         "the screen, drawing left to right, would show in the wrong order"},
        {false, "ok,1\nرقم,1\n",
         "line 2: the name: '\xd8\xb1' (U+0631) is a letter of a "
         "right-to-left script"},
        {false, "a\tb,1\n", "line 1: the name: control character (U+0009) cannot be shown"},
        {false, "\xc3\xa9\x7f,1\n", "line 1: the name: control character (U+007F) cannot be shown"},
        {false, "a\xc2\x85,1\n", "line 1: the name: control character (U+0085) cannot be shown"},
        {false, std::string(50, 'n') + ",1\n",
         "line 1: the name is 50 characters wide; at most 49 fit"},
        {false, rows(rowlimit + 1),
         "line 10001: more than 10000 rows; a data file holds at most 10000"},
        {true, "{\"slices\": [", "line 1, column 13: malformed JSON"},
        {true, "[1, 2]", "not a JSON object {\"slices\": [...]}"},
        {true, "{\"title\": \"t\"}", "no \"slices\""},
        {true, "{\"slices\": {}}", "slices: not a list"},
        {true, "{\"slices\": [], \"titel\": \"x\"}",
         "unknown member \"titel\" (a data file has \"title\" and \"slices\")"},
        {true, "{\"title\": 5, \"slices\": []}", "title: not a string"},
        {true, "{\"slices\": [3]}", "slices[0]: not an object {\"name\": ..., \"value\": ...}"},
        {true, "{\"slices\": [{\"value\": 3}]}", "slices[0].name: missing"},
        {true, "{\"slices\": [{\"name\": \"a\"}]}", "slices[0].value: missing"},
        {true, "{\"slices\": [{\"name\": \"a\", \"value\": \"3\"}]}",
         "slices[0].value: not a number"},
        {true, "{\"slices\": [{\"name\": \"a\", \"value\": 1}, {\"name\": \"b\", \"value\": -2}]}",
         "slices[1]: the value -2 is negative"},
        {true, "{\"slices\": [{\"name\": \"a\", \"value\": 1, \"colour\": 3}]}",
         "slices[0]: unknown member \"colour\" (a slice has \"name\" and \"value\")"},
        {true, "{\"slices\": []}", "no slices"},
        {true, "{\"title\": \"\xd7\x90\", \"slices\": [{\"name\": \"a\", \"value\": 1}]}",
         "the title: '\xd7\x90' (U+05D0) is a letter of a right-to-left script"},
        {true, "{\"title\": \"a\\u0007\", \"slices\": [{\"name\": \"a\", \"value\": 1}]}",
         "the title: control character (U+0007) cannot be shown"},
        // A first row whose value is a number is data, refused as any other row.
        {false, "Rent,-5\nFood,300\n", "line 1: the value '-5' is negative"},
        {false, "a,1\nb,1\xc2\xa0kg\n", "line 2: the value '1\xc2\xa0kg' is not a number"},
        // The first row past the limit ends the reading: what comes after it is not read.
        {false, rows(rowlimit + 1) + "\"never closed\n",
         "line 10001: more than 10000 rows; a data file holds at most 10000"},
        {true, "{\"slices\": [" + jsonslices(rowlimit) + ", 3]}",
         "slices[10000]: more than 10000 rows; a data file holds at most 10000"},
        // A carriage return alone ends a line too.
        {false, "a,1\rb,x\r", "line 2: the value 'x' is not a number"},
        {false, "a,1\rb,\xff\r", "line 2: not UTF-8 text"},
        {false, "a,1\r\n\r\nb,x\r\n", "line 3: the value 'x' is not a number"},
        {true, "{\r\"slices\": [\r}",
         "line 3, column 1: malformed JSON ('}' where a value should be)"},
        // A member given twice is refused: the reader would keep one of the two.
        {true, "{\"title\": \"a\", \"title\": \"b\", \"slices\": [" + jsonslices(1) + "]}",
         "duplicate member \"title\" (each member is given once)"},
        {true, "{\"slices\": [{\"name\": \"a\", \"value\": 1, \"value\": 2}]}",
         "slices[0]: duplicate member \"value\" (each member is given once)"},
        // The grammar, where the text first breaks it.
        {true, "{\"slices\": [1,]}",
         "line 1, column 15: malformed JSON (']' where a value should be)"},
        {true, "{\"slices\" []}", "line 1, column 11: malformed JSON ('[' where ':' should be)"},
        {true, "{\"slices\": []} {}",
         "line 1, column 16: malformed JSON ('{' after the end of the JSON text)"},
        {true, "{\"slices\": [tru]}",
         "line 1, column 13: malformed JSON ('tru' is not a value (true, false, null, a number, "
         "a string, a list or an object))"},
        {true, "{\"slices\": [1.]}", "line 1, column 13: malformed JSON ('1.' is not a number)"},
        {true, "{\"slices\": [01]}",
         "line 1, column 14: malformed JSON ('1' where ',' or ']' should be)"},
        {true, "{\"ti\\x\": 1}", "line 1, column 5: malformed JSON ('\\x' is not an escape)"},
        {true, "{\"\\ud800x\": 1}",
         "line 1, column 3: malformed JSON ('\\ud800' is the first half of a pair alone)"},
        {true, "{\"a\nb\": 1}",
         "line 1, column 4: malformed JSON (control character (U+000A) in a string, where it is "
         "written \\u000A)"},
        {true, "{\"slices\": [\"abc",
         "line 1, column 13: malformed JSON (a string that never ends)"},
        {true, "{\"slices\": [1e999]}", "line 1, column 13: the number 1e999 is too large to hold"},
        {true, std::string(65, '[') + std::string(65, ']'),
         "line 1, column 65: lists and objects nested more than 64 deep"},
        {true, "{\"title\": \"" + std::string(5000, 't') + "\", \"slices\": []}",
         "line 1, column 11: a string of more than 4096 bytes; a title is at most 77 "
         "characters wide"},
    };
    for (const Bad& c : cases) {
        DataSet d;
        std::string why;
        // The glyph file is given so that a refusal comes from the rule under test: the
        // right-to-left letters are refused for their script, whether or not a glyph is at hand.
        GlyphFile glyphs({PIECHART_GLYPH_FILE});
        const bool ok = parsedataset(c.text,
                                     {.kind = c.json ? DataKind::json : DataKind::delimited,
                                      .name = c.json ? "data.json" : "data.csv",
                                      .stem = "data",
                                      .glyphs = &glyphs},
                                     &d, &why);
        EXPECT_FALSE(ok) << c.text;
        const std::string want = (c.json ? "data.json: " : "data.csv: ") + c.message;
        EXPECT_EQ(why.substr(0, want.size()), want) << c.text;
        // This looks at the whole message, the part beyond the compared prefix included, since a
        // message can quote bytes of the file.
        EXPECT_TRUE(safeline(why)) << why;
    }
}

// A message quotes the file's text, which might hold line ends or terminal sequences. Control
// characters are therefore written as their code points in angle brackets, and a long value is cut
// to 40 characters and an ellipsis.
TEST(DataFile, TheFileIsEchoedOnOneSafeLineOfAtMost40Characters) {
    const std::string x40(40, 'x');
    // With the digit 1 ahead of them these 39 letters make the 40 characters that are kept, in 79
    // bytes. The cut must count characters: at 40 bytes it would fall inside a letter and leave
    // broken UTF-8 in the message.
    std::string zh39;
    for (int i = 0; i < 39; ++i) zh39 += "Ж";
    // The minus sign and the point count towards the 40: "-1." leaves room for 37 zeros. That row
    // also shows that a JSON number is quoted as the file writes it, not as the parsed value would
    // print.
    const Bad cases[] = {
        {true, R"({"slices": [], "a\nb\r": 1})",
         "unknown member \"a<U+000A>b<U+000D>\" (a data file has \"title\" and \"slices\")"},
        {false, "a,1\nb,\x1b[2J\x1b[31mred\n",
         "line 2: the value '<U+001B>[2J<U+001B>[31mred' is not a number"},
        {false, "a,1\nb,7\xc2\x9b\x7f\n", "line 2: the value '7<U+009B><U+007F>' is not a number"},
        {false, "a,1\nb," + std::string(4000, 'x'),
         "line 2: the value '" + x40 + "\u2026' is not a number"},
        {false, "a,1\nb,1" + zh39 + "ЖЖ\n",
         "line 2: the value '1" + zh39 + "\u2026' is not a number"},
        {false, "a,-" + std::string(60, '1'),
         "line 1: the value '-" + std::string(39, '1') + "\u2026' is negative"},
        {false, "a\xc2\x9b,1\n", "line 1: the name: control character (U+009B) cannot be shown"},
        {true, R"({"\u001b[2J": 1})",
         "unknown member \"<U+001B>[2J\" (a data file has \"title\" and \"slices\")"},
        {true, "{\"slices\": [{\"name\": \"a\", \"value\": -1." + std::string(60, '0') + "}]}",
         "slices[0]: the value -1." + std::string(37, '0') + "\u2026 is negative"},
        {true, "{\"slices\": [\x7f]}",
         "line 1, column 13: malformed JSON ('<U+007F>' where a value should be)"},
    };
    for (const Bad& c : cases) {
        DataSet d;
        std::string why;
        EXPECT_FALSE(c.json ? readjson(c.text, &d, &why) : readcsv(c.text, &d, &why));
        // The whole message is compared here, unlike in the table above, because what follows the
        // quoted text shows that the cut and the escapes end where they should.
        EXPECT_EQ(why, (c.json ? "data.json: " : "data.csv: ") + c.message);
    }
}

// readdataset adds to parsedataset what depends on the path: the kind by the extension, the title
// from the file's name, the errors of opening and reading, and the size limit.
TEST(DataFile, FilesByTheirNames) {
    // The process number keeps two runs at the same time, such as the two builds of this test, out
    // of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("piechart-data-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Writes the text in binary mode, so that line ends and bytes stay as given, and returns the
    // full path for the reader. The temporary stream is closed before the return, so the file is
    // complete when it is read.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    DataSet d;
    std::string why;
    // The extension is matched without regard to case and left out of the title; the space and the
    // digits of the name stay.
    EXPECT_TRUE(readdataset(write("Sales 2024.CSV", "a,1\n"), nullptr, {}, &d, &why)) << why;
    EXPECT_EQ(d.title, "Sales 2024");
    // Delimited text by its name, JSON by its name or, under any other name, its content.
    EXPECT_TRUE(readdataset(write("notes.txt", "a,1\n"), nullptr, {}, &d, &why)) << why;
    EXPECT_EQ(d.title, "notes");
    // A name without an extension is read as delimited text, and a semicolon separates the fields
    // here as a comma does elsewhere.
    EXPECT_TRUE(readdataset(write("notes", "a;1\n"), nullptr, {}, &d, &why)) << why;
    // The extension says nothing, so the content decides: the blank and the line end ahead of the
    // brace must be skipped to see that this is JSON.
    EXPECT_TRUE(
        readdataset(write("chart.data", "\n {\"slices\": [{\"name\": \"a\", \"value\": 1}]}"),
                    nullptr, {}, &d, &why))
        << why;
    EXPECT_EQ(d.title, "chart");
    // An unknown extension whose content does not look like JSON is read as delimited text, so a
    // picture is refused at its first byte by the UTF-8 check, with no check for pictures needed.
    EXPECT_FALSE(readdataset(write("photo.png", "\x89PNG\r\n\x1a\n"), nullptr, {}, &d, &why));
    EXPECT_THAT(why, HasSubstr("photo.png: line 1: not UTF-8 text (byte 0x89)"));
    const struct {
        const char* name;
        DataKind kind;
    } kinds[] = {
        {"a.csv", DataKind::delimited},
        {"A.TSV", DataKind::delimited},
        {"a.tab", DataKind::delimited},
        {"dir.d/a.txt", DataKind::delimited},
        {"dir.d/budget", DataKind::delimited},
        {".hidden", DataKind::delimited},
        {"a.json", DataKind::json},
        {"a.JSON", DataKind::json},
        {"a.dat", DataKind::either},
        {"-", DataKind::either},
    };
    // A dot in a folder's name does not count as an extension, nor does one that begins the file's
    // name, so "dir.d/budget" and ".hidden" are treated like names without one.
    for (const auto& k : kinds) EXPECT_EQ(datakindof(k.name), k.kind) << k.name;
    EXPECT_FALSE(readdataset((dir / "missing.csv").string(), nullptr, {}, &d, &why));
    EXPECT_THAT(why, HasSubstr("missing.csv: cannot read it: No such file or directory"));
    // A folder with a good extension gets past the choice of the kind, so the refusal has to come
    // from the attempt to open or read it, with the system's own reason.
    fs::create_directories(dir / "folder.csv");
    EXPECT_FALSE(readdataset((dir / "folder.csv").string(), nullptr, {}, &d, &why));
    EXPECT_THAT(why, HasSubstr("folder.csv: cannot read it: Is a directory"));
    // The bound: a file of exactly 1 MB is read, one byte more is refused unread.
    std::string big = "a,1\n";
    // Spaces fill the file up to the limit. They form a last line of blanks alone, which must not
    // count as a row, or the file would be refused for its fields and not tell anything about its
    // size.
    big.resize(datafilelimit, ' ');
    EXPECT_TRUE(readdataset(write("big.csv", big), nullptr, {}, &d, &why)) << why;
    EXPECT_FALSE(readdataset(write("bigger.csv", big + " "), nullptr, {}, &d, &why));
    EXPECT_THAT(why, HasSubstr("bigger.csv: larger than 1 MB"));
    // Reached even when a check fails, because the test uses EXPECT throughout; an ASSERT would
    // return at once and leave the folder behind.
    fs::remove_all(dir);
}

}  // namespace

namespace {

// A sheet of rows named r1, r2, ... in order, with these values.
std::string sheet(const std::vector<double>& values) {
    // The names carry the row's place in the file, counted from 1, so an expected list shows both
    // which rows were kept and whether they kept their order.
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        char value[32];
        // 17 significant digits bring a double back exactly when it is read again, so the reader
        // sees the very values of the test. The longest such text is about 24 characters and fits
        // the buffer.
        std::snprintf(value, sizeof value, "%.17g", values[i]);
        text += "r" + std::to_string(i + 1) + "," + value + "\n";
    }
    return text;
}

// A level's slices as "name=value" words, in order.
std::vector<std::string> slicewords(const LevelSlices& s) {
    // Turns a level into words that gtest can compare and print in one go. %g keeps six
    // significant digits, enough for the small whole numbers used here; larger values would need
    // more to be told apart.
    std::vector<std::string> words;
    for (int i = 0; i < s.n; ++i) {
        char value[32];
        std::snprintf(value, sizeof value, "%g", s.value[i]);
        words.push_back(std::string(s.name[i]) + "=" + value);
    }
    return words;
}

// Whole numbers from one end to the other, both included, upwards or downwards: counting(30, 1)
// gives 30, 29, ... 1. The direction is worked out afresh in the condition and in the step, and
// the two must agree or the loop would not end.
std::vector<double> counting(int from, int to) {
    std::vector<double> v;
    for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1) v.push_back(i);
    return v;
}

// With more than twelve rows the eleven largest stay, in the file's order, and the rest become a
// twelfth slice with their sum. Those rows form the next level by the same rule. For 30 rows, 19
// are merged (19 + ... + 1 = 190); of these eleven stay and eight go on (8 + ... + 1 = 36), which
// fit the third level.
TEST(DataFile, RowsBeyondTwelveMergeTheSmallestIntoOtherLevelByLevel) {
    const std::vector<double> ties(15, 5.0);
    std::vector<double> zeros(14, 0.0);
    // Three values above 0 at r5, r10 and r14 leave eleven zeros. The three are kept with the
    // first eight zeros, and since later rows go first among equals, r11, r12 and r13 are merged,
    // while r14 behind them stays for its value.
    zeros[4] = 3, zeros[9] = 2, zeros[13] = 1;
    const struct {
        const char* what;
        std::vector<double> values;
        const char* othername;
        // Each level's slices; the note.
        std::vector<std::vector<std::string>> levels;
        std::string note;
    } cases[] = {
        {"12 rows: no Other",
         counting(1, 12),
         "",
         {{"r1=1", "r2=2", "r3=3", "r4=4", "r5=5", "r6=6", "r7=7", "r8=8", "r9=9", "r10=10",
           "r11=11", "r12=12"}},
         ""},
        {"13 rows",
         counting(1, 13),
         "",
         {{"r3=3", "r4=4", "r5=5", "r6=6", "r7=7", "r8=8", "r9=9", "r10=10", "r11=11", "r12=12",
           "r13=13", "Other=3"},
          {"r1=1", "r2=2"}},
         "data.csv: 13 rows; the 2 smallest merged into \"Other\""},
        {"15 equal rows: the later merge first",
         ties,
         "",
         {{"r1=5", "r2=5", "r3=5", "r4=5", "r5=5", "r6=5", "r7=5", "r8=5", "r9=5", "r10=5", "r11=5",
           "Other=20"},
          {"r12=5", "r13=5", "r14=5", "r15=5"}},
         "data.csv: 15 rows; the 4 smallest merged into \"Other\""},
        {"30 rows: an Other in the Other",
         counting(30, 1),
         "",
         {{"r1=30", "r2=29", "r3=28", "r4=27", "r5=26", "r6=25", "r7=24", "r8=23", "r9=22",
           "r10=21", "r11=20", "Other=190"},
          {"r12=19", "r13=18", "r14=17", "r15=16", "r16=15", "r17=14", "r18=13", "r19=12", "r20=11",
           "r21=10", "r22=9", "Other=36"},
          {"r23=8", "r24=7", "r25=6", "r26=5", "r27=4", "r28=3", "r29=2", "r30=1"}},
         "data.csv: 30 rows; the 19 smallest merged into \"Other\""},
        {"zeros are the smallest: an Other of share 0",
         zeros,
         "",
         {{"r1=0", "r2=0", "r3=0", "r4=0", "r5=3", "r6=0", "r7=0", "r8=0", "r9=0", "r10=2", "r14=1",
           "Other=0"},
          {"r11=0", "r12=0", "r13=0"}},
         "data.csv: 14 rows; the 3 smallest merged into \"Other\""},
        {"--other-name",
         counting(1, 13),
         "Rest",
         {{"r3=3", "r4=4", "r5=5", "r6=6", "r7=7", "r8=8", "r9=9", "r10=10", "r11=11", "r12=12",
           "r13=13", "Rest=3"},
          {"r1=1", "r2=2"}},
         "data.csv: 13 rows; the 2 smallest merged into \"Rest\""},
    };
    // The trace puts the case's name on any failure inside the loop, where the line number alone
    // would not tell which case it was.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataReading reading;
        reading.othername = c.othername;
        DataSet d;
        std::string why;
        ASSERT_TRUE(parsedataset(
            sheet(c.values),
            {.kind = DataKind::delimited, .name = "data.csv", .stem = "data", .reading = reading},
            &d, &why))
            << why;
        // This must stop the test when it fails: the loop below uses the reader's number of levels
        // as an index into the expected ones, and a greater number would run past their end.
        ASSERT_EQ(d.rows.levels, static_cast<int>(c.levels.size()));
        for (int l = 0; l < d.rows.levels; ++l)
            EXPECT_EQ(slicewords(levelslices(d.rows, l, d.othername)), c.levels[l])
                << "level " << l;
        // The top level is the data set's slices.
        LevelSlices top{};
        // The data set's own arrays are copied into a LevelSlices so that slicewords can list them
        // too. The copies take their sizes from the target, so both structures must lay out names
        // and values alike; a change to one of them has to be made in the other.
        top.n = d.n;
        std::memcpy(top.name, d.inf, sizeof top.name);
        std::memcpy(top.value, d.percent, sizeof top.value);
        EXPECT_EQ(slicewords(top), c.levels[0]);
        // The note counts the rows merged out of the top level, not those of the deeper ones: for
        // 30 rows it says 19, though the second level merges eight of them again.
        EXPECT_EQ(d.note, c.note);
    }
}

// Merging goes by value and place, not by name: a row that happens to be called "Other" is kept or
// merged like the rest, and two slices of that name can stand side by side.
TEST(DataFile, AJsonFileMergesAsATableDoesAndARowNamedOtherStaysItsOwn) {
    std::string slices;
    // Slices j1 to j13 with the values 1 to 13, then one named "Other" with 14. The eleven
    // largest, 4 to 14, stay, so the file's own "Other" ends at index 10 and the merged one
    // follows it at 11.
    for (int i = 1; i <= 14; ++i)
        slices += std::string(i == 1 ? "" : ", ") + "{\"name\": \"" +
                  (i == 14 ? "Other" : "j" + std::to_string(i)) +
                  "\", \"value\": " + std::to_string(i) + "}";
    DataSet d;
    std::string why;
    ASSERT_TRUE(readjson("{\"slices\": [" + slices + "]}", &d, &why)) << why;
    ASSERT_EQ(d.n, 12);
    EXPECT_STREQ(d.inf[10], "Other");  // the file's own, 14
    EXPECT_EQ(d.percent[10], 14);
    EXPECT_STREQ(d.inf[11], "Other");  // the merged 1 + 2 + 3
    EXPECT_EQ(d.percent[11], 6);
    EXPECT_EQ(d.note, "data.json: 14 rows; the 3 smallest merged into \"Other\"");
}

// The name comes from the command line, so a refusal starts with the option and not with the
// file's name. It is checked even when no rows are merged, so that a bad name does not pass with
// one file and fail with a longer one.
TEST(DataFile, TheOtherNameIsCheckedAsASliceNameIs) {
    const struct {
        std::string name, refusal;
    } cases[] = {
        {std::string(50, 'o'), "--other-name: the name is 50 characters wide; at most 49 fit"},
        {"a\tb", "--other-name: control character (U+0009) cannot be shown"},
        // Bytes the shell passed that are not UTF-8 are refused as such.
        {"ab\xff", "--other-name: not UTF-8 text (byte 0xFF)"},
        {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d",
         "--other-name: '\xd7\xa9' (U+05E9) is a letter of a right-to-left script"},
    };
    for (const auto& c : cases) {
        DataReading reading;
        reading.othername = c.name;
        DataSet d;
        std::string why;
        GlyphFile glyphs({PIECHART_GLYPH_FILE});
        // Refused whatever the file, one of a few rows included.
        EXPECT_FALSE(parsedataset("a,1\n",
                                  {.kind = DataKind::delimited,
                                   .name = "data.csv",
                                   .stem = "data",
                                   .reading = reading,
                                   .glyphs = &glyphs},
                                  &d, &why));
        EXPECT_EQ(why.substr(0, c.refusal.size()), c.refusal);
    }
    // The longest name allowed, with a file of 13 rows so that the name is really used: it must
    // arrive uncut in the last of the twelve slices.
    DataReading wide;
    wide.othername = std::string(49, 'o');
    DataSet d;
    std::string why;
    EXPECT_TRUE(parsedataset(
        sheet(counting(1, 13)),
        {.kind = DataKind::delimited, .name = "data.csv", .stem = "data", .reading = wide}, &d,
        &why))
        << why;
    EXPECT_EQ(std::string(d.inf[11]), std::string(49, 'o'));
}

// leveltitle adds ": " and the other name once for each level below the top. If the result is
// wider than the given cells, it is cut so that the text and the ellipsis, whose width the caller
// passes, fit together.
TEST(DataFile, LevelTitlesNameTheirDepthAndAreShortenedToTheBar) {
    EXPECT_EQ(leveltitle("budget", 0, "Other", 77, "...", 3), "budget");
    EXPECT_EQ(leveltitle("budget", 2, "Other", 77, "...", 3), "budget: Other: Other");
    const std::string wide(75, 't');
    // 75 letters and the seven characters of ": Other" make 82 cells. With three kept for the
    // dots, 74 letters remain and the title is 77 cells wide.
    EXPECT_EQ(leveltitle(wide, 1, "Other", 77, "...", 3), std::string(74, 't') + "...");
    // A wide character (two cells) is never cut in half; the ellipsis of one cell.
    const std::string cjk = std::string(75, 't') + widemark + "\xe4\xb8\xad";
    // The ellipsis leaves 76 cells for the text. The wide character would take cells 76 and 77, so
    // it goes as a whole, with its mark, and the title ends up one cell short of the limit.
    EXPECT_EQ(leveltitle(cjk, 1, "Other", 77, "E", 1), std::string(75, 't') + "E");
    // Code page 866's letters after a marked character are cells of their own, though
    // their bytes look like UTF-8's continuation bytes.
    const std::string mixed = std::string(74, 't') + widemark + "\xe4\xb8\xad" + "\x86";
    // 74 letters, two cells for the wide character and one for the last byte are 77 cells, so the
    // title fits and comes back unchanged. Were 0x86 taken as a part of the character before it,
    // the count would be 76.
    EXPECT_EQ(leveltitle(mixed, 0, "Other", 77, "E", 1), mixed);
    // At level 1 the title is too wide and 76 cells are left for the text: 74 letters and the wide
    // character fill them exactly. The byte 0x86 must go as a cell of its own, not stay attached
    // to the character before it.
    EXPECT_EQ(leveltitle(mixed, 1, "Other", 77, "E", 1),
              std::string(74, 't') + widemark + "\xe4\xb8\xad" + "E");
    // With the glyph file the shortening ends with the ellipsis' glyph.
    GlyphFile glyphs({PIECHART_GLYPH_FILE});
    DataSet d;
    std::string why;
    ASSERT_TRUE(parsedataset(
        sheet(counting(1, 13)),
        {.kind = DataKind::delimited, .name = "data.csv", .stem = "data", .glyphs = &glyphs}, &d,
        &why));
    // The reader stores the ellipsis and its width in the data set, ready to be passed to
    // leveltitle, so that the titles of lower levels can be shortened later without the glyph
    // file. It is stored like other text: a mark for one cell, then the UTF-8.
    EXPECT_EQ(d.ellipsis, std::string(1, narrowmark) + "\xe2\x80\xa6");
    EXPECT_EQ(d.ellipsiscells, 1);
}

}  // namespace
