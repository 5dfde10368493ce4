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

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

std::string rows(int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += "s,1\n";
    return r;
}

// n slices of the JSON form, with commas between.
std::string jsonslices(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += std::string(i == 0 ? "" : ", ") + R"({"name": "s", "value": 1})";
    return s;
}

// Whether a message is one line with nothing in it a terminal acts on: no C0 or C1 control
// character, no DEL.
bool onesafeline(const std::string& message) {
    for (std::size_t i = 0; i < message.size(); ++i) {
        const auto c = static_cast<unsigned char>(message[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if (c == 0xC2 && i + 1 < message.size() &&
            static_cast<unsigned char>(message[i + 1]) <= 0x9F)
            return false;
    }
    return true;
}

bool readcsv(const std::string& text, DataSet* data, std::string* reason,
             const std::string* title = nullptr) {
    return parsedataset(text, DataKind::delimited, "data.csv", "data", title, {}, data, reason);
}
bool readjson(const std::string& text, DataSet* data, std::string* reason) {
    return parsedataset(text, DataKind::json, "data.json", "data", nullptr, {}, data, reason);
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
    for (const auto& c : cases) {
        DataSet d;
        std::string why;
        ASSERT_TRUE(readcsv(c.text, &d, &why)) << c.text << ": " << why;
        EXPECT_EQ(d.n, c.slices) << c.text;
    }
}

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
        EXPECT_FALSE(std::signbit(d.percent[0])) << c.text;
    }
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
    ASSERT_TRUE(parsedataset(R"({"title": "Theirs", "slices": [{"name": "A", "value": 1}]})",
                             DataKind::json, "x.json", "x", &title, {}, &d, &why));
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
        // A first row whose value is a number is data, refused as any other row.
        {false, "Rent,-5\nFood,300\n", "line 1: the value '-5' is negative"},
        {false, "a,1\nb,1\xc2\xa0kg\n", "line 2: the value '1\xc2\xa0kg' is not a number"},
        // The first row past the limit ends the reading: what comes after it is not read.
        {false, rows(13) + "\"never closed\n",
         "line 13: more than 12 slices (the screen has 12 slice colours)"},
        {true, "{\"slices\": [" + jsonslices(12) + ", 3]}",
         "slices[12]: more than 12 slices (the screen has 12 slice colours)"},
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
         "line 1, column 11: a string of more than 4096 bytes; a title holds at most 77 "
         "characters"},
    };
    for (const Bad& c : cases) {
        DataSet d;
        std::string why;
        const bool ok = c.json ? readjson(c.text, &d, &why) : readcsv(c.text, &d, &why);
        EXPECT_FALSE(ok) << c.text;
        const std::string want = (c.json ? "data.json: " : "data.csv: ") + c.message;
        EXPECT_EQ(why.substr(0, want.size()), want) << c.text;
        EXPECT_TRUE(onesafeline(why)) << why;
    }
}

TEST(DataFile, TheFileIsEchoedOnOneSafeLineOfAtMost40Characters) {
    const std::string x40(40, 'x');
    std::string zh39;
    for (int i = 0; i < 39; ++i) zh39 += "Ж";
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
        {false, "a\xc2\x9b,1\n",
         "line 1: the name: control character (U+009B) is not in the screen font (code page 866)"},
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
        EXPECT_EQ(why, (c.json ? "data.json: " : "data.csv: ") + c.message);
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
    EXPECT_TRUE(readdataset(write("Sales 2024.CSV", "a,1\n"), nullptr, {}, &d, &why)) << why;
    EXPECT_EQ(d.title, "Sales 2024");
    // Delimited text by its name, JSON by its name or, under any other name, its content.
    EXPECT_TRUE(readdataset(write("notes.txt", "a,1\n"), nullptr, {}, &d, &why)) << why;
    EXPECT_EQ(d.title, "notes");
    EXPECT_TRUE(readdataset(write("notes", "a;1\n"), nullptr, {}, &d, &why)) << why;
    EXPECT_TRUE(
        readdataset(write("chart.data", "\n {\"slices\": [{\"name\": \"a\", \"value\": 1}]}"),
                    nullptr, {}, &d, &why))
        << why;
    EXPECT_EQ(d.title, "chart");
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
    for (const auto& k : kinds) EXPECT_EQ(datakindof(k.name), k.kind) << k.name;
    EXPECT_FALSE(readdataset((dir / "missing.csv").string(), nullptr, {}, &d, &why));
    EXPECT_THAT(why, HasSubstr("missing.csv: cannot read it: No such file or directory"));
    fs::create_directories(dir / "folder.csv");
    EXPECT_FALSE(readdataset((dir / "folder.csv").string(), nullptr, {}, &d, &why));
    EXPECT_THAT(why, HasSubstr("folder.csv: cannot read it: Is a directory"));
    // The bound: a file of exactly 1 MB is read, one byte more is refused unread.
    std::string big = "a,1\n";
    big.resize(datafilelimit, ' ');
    EXPECT_TRUE(readdataset(write("big.csv", big), nullptr, {}, &d, &why)) << why;
    EXPECT_FALSE(readdataset(write("bigger.csv", big + " "), nullptr, {}, &d, &why));
    EXPECT_THAT(why, HasSubstr("bigger.csv: larger than 1 MB"));
    fs::remove_all(dir);
}

}  // namespace
