// The data-file readers: what a good file gives, and every refusal with its message. Built
// twice: with the native programs' readers (libcsv, iconv) and with the page's (fccp, the
// code page table), which must say the same.
#include "app/datafile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

std::string rows(int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += "s,1\n";
    return r;
}

bool readcsv(const std::string& text, DataSet* data, std::string* reason,
             const std::string* title = nullptr) {
    return parsedataset(text, false, "data.csv", "data", title, data, reason);
}
bool readjson(const std::string& text, DataSet* data, std::string* reason) {
    return parsedataset(text, true, "data.json", "data", nullptr, data, reason);
}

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
    ASSERT_EQ(d.n, 4);
    EXPECT_STREQ(d.inf[0], "\x8a\xe3\xa1\xa0, \xae\xe1\xe2\xe0\xae\xa2");  // cp866
    EXPECT_STREQ(d.inf[1], "say \"hi\"");
    EXPECT_EQ(d.percent[0], 150);
    EXPECT_EQ(d.percent[1], 1000);
    EXPECT_EQ(d.percent[2], 0);
    EXPECT_EQ(d.percent[3], 2.5);
    EXPECT_EQ(d.title, "data");  // the file's name without folder and extension
}

TEST(DataFile, RowEndsSpacesAndNumbersAsLibcsvAndTheCLocaleHaveThem) {
    DataSet d;
    std::string why;
    // Carriage returns alone end rows; spaces outside quotes go; a number too small to
    // hold is 0.
    ASSERT_TRUE(readcsv("a,1\r  \"x, y\" ,\t3 \rtiny,1e-400\r", &d, &why)) << why;
    ASSERT_EQ(d.n, 3);
    EXPECT_STREQ(d.inf[1], "x, y");
    EXPECT_EQ(d.percent[1], 3);
    EXPECT_EQ(d.percent[2], 0);
}

TEST(DataFile, FirstRowIsDataWhenItsValueIsANumber) {
    DataSet d;
    std::string why;
    ASSERT_TRUE(readcsv("a,1\nb,2\n", &d, &why)) << why;
    EXPECT_EQ(d.n, 2);
}

TEST(DataFile, JsonWithAndWithoutTitle) {
    DataSet d;
    std::string why;
    ASSERT_TRUE(readjson(R"({"title": "Продажи", "slices": [{"name": "A", "value": 12.5},
                            {"name": "B", "value": 0}]})",
                         &d, &why))
        << why;
    EXPECT_EQ(d.n, 2);
    EXPECT_EQ(d.title, "\x8f\xe0\xae\xa4\xa0\xa6\xa8");
    EXPECT_EQ(d.percent[0], 12.5);
    ASSERT_TRUE(readjson(R"({"slices": [{"name": "A", "value": 1}]})", &d, &why)) << why;
    EXPECT_EQ(d.title, "data");
}

TEST(DataFile, TitleOptionWinsOverFileAndName) {
    DataSet d;
    std::string why;
    const std::string title = "Mine";
    ASSERT_TRUE(parsedataset(R"({"title": "Theirs", "slices": [{"name": "A", "value": 1}]})", true,
                             "x.json", "x", &title, &d, &why));
    EXPECT_EQ(d.title, "Mine");
}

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
              "data.csv: the title: it is 78 characters; the title bar holds at most 77 "
              "beside the close box");
    // Cyrillic is one byte a character on the screen.
    std::string cyrillic;
    for (int i = 0; i < 49; ++i) cyrillic += "Ж";
    EXPECT_TRUE(readcsv(cyrillic + ",1\n", &d, &why)) << why;
    EXPECT_TRUE(readcsv(rows(12), &d, &why)) << why;
}

struct Bad {
    bool json;
    std::string text;
    std::string message;  // after "data.csv: " or "data.json: "
};

TEST(DataFile, EveryRefusalNamesThePlaceAndTheReason) {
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
        {false, "caf\xc3\xa9,1\n",
         "line 1: the name: '\xc3\xa9' (U+00E9) is not in the screen font (code page 866)"},
        {false, "a\tb,1\n", "line 1: the name: control character (U+0009) cannot be shown"},
        {false, std::string(50, 'n') + ",1\n", "line 1: the name is 50 characters; at most 49 fit"},
        {false, rows(13), "line 13: more than 12 slices (the screen has 12 slice colours)"},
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
        {true, "{\"title\": \"\xe2\x82\xac\", \"slices\": [{\"name\": \"a\", \"value\": 1}]}",
         "the title: '\xe2\x82\xac' (U+20AC) is not in the screen font (code page 866)"},
    };
    for (const Bad& c : cases) {
        DataSet d;
        std::string why;
        const bool ok = c.json ? readjson(c.text, &d, &why) : readcsv(c.text, &d, &why);
        EXPECT_FALSE(ok) << c.text;
        const std::string want = (c.json ? "data.json: " : "data.csv: ") + c.message;
        EXPECT_EQ(why.substr(0, want.size()), want) << c.text;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    }
}

TEST(DataFile, FilesByTheirNames) {
    const fs::path dir = fs::temp_directory_path() / ("piechart-data-" + std::to_string(getpid()));
    fs::create_directories(dir);
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    DataSet d;
    std::string why;
    EXPECT_TRUE(readdataset(write("Sales 2024.CSV", "a,1\n"), nullptr, &d, &why)) << why;
    EXPECT_EQ(d.title, "Sales 2024");
    EXPECT_FALSE(readdataset(write("notes.txt", "a,1\n"), nullptr, &d, &why));
    EXPECT_THAT(why, HasSubstr("notes.txt: not a data file: its name must end in .csv or .json"));
    EXPECT_FALSE(readdataset((dir / "missing.csv").string(), nullptr, &d, &why));
    EXPECT_THAT(why, HasSubstr("missing.csv: cannot read it: No such file or directory"));
    fs::create_directories(dir / "folder.csv");
    EXPECT_FALSE(readdataset((dir / "folder.csv").string(), nullptr, &d, &why));
    EXPECT_THAT(why, HasSubstr("folder.csv: cannot read it: Is a directory"));
    // The bound: a file of exactly 1 MB is read, one byte more is refused unread.
    std::string big = "a,1\n";
    big.resize(datafilelimit, ' ');
    EXPECT_TRUE(readdataset(write("big.csv", big), nullptr, &d, &why)) << why;
    EXPECT_FALSE(readdataset(write("bigger.csv", big + " "), nullptr, &d, &why));
    EXPECT_THAT(why, HasSubstr("bigger.csv: larger than 1 MB"));
    fs::remove_all(dir);
}

}  // namespace
