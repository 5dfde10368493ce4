// The page's CSV splitter (fccp, csv_fccp.cpp) against the programs' (libcsv), on seeded
// random texts of the characters CSV gives a meaning to, with each delimiter. Where every
// line holds its quotes in pairs, both give the same rows or the same refusal at the same
// line, and both stop after the same row when the taker stops them; where one does not,
// fccp, which reads a line at a time, refuses, and libcsv refuses too or has read a
// quoted field across the line end. Lines longer than fccp's window, and fields at the
// bound on their length, are read alike too.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/csv_rows.h"

namespace {

struct Row {
    int line = 0;
    std::vector<std::string> fields;
    bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << "line " << row.line << ":";
    for (const std::string& f : row.fields) *out << " [" << f.substr(0, 30) << "]";
}

bool pairedquotes(const std::string& text) {
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", from), text.size());
        if (std::count(text.begin() + from, text.begin() + end, '"') % 2 != 0) return false;
        from = end + 1;
    }
    return true;
}

bool linebreakinfield(const std::vector<Row>& rows) {
    for (const Row& row : rows)
        for (const std::string& f : row.fields)
            if (f.find_first_of("\r\n") != std::string::npos) return true;
    return false;
}

// What a reader gave: the rows taken (up to and with the one that stopped it) and how it
// ended.
struct Read {
    std::vector<Row> rows;
    bool ok = false;
    int line = 0;
    std::string what;
};

class Collect final : public CsvTaker {
  public:
    Collect(Read& r, std::size_t stopat) : r(r), stopat(stopat) {}
    void field(std::size_t index, std::string_view text) override {
        EXPECT_EQ(index, fields.size());
        fields.emplace_back(text);
    }
    bool row(int line, std::size_t count) override {
        EXPECT_EQ(count, fields.size());
        r.rows.push_back({line, std::move(fields)});
        fields.clear();
        return r.rows.size() <= stopat;
    }

  private:
    Read& r;
    const std::size_t stopat;
    std::vector<std::string> fields;
};

template <typename Reader>
Read readrows(Reader reader, const std::string& text, char delimiter, std::size_t stopat) {
    Read r;
    Collect collect(r, stopat);
    r.ok = reader(text, delimiter, collect, &r.line, &r.what);
    return r;
}

void expectsame(const Read& l, const Read& f, const std::string& text) {
    ASSERT_EQ(f.ok, l.ok) << text << "\nlibcsv: " << l.what << "\nfccp: " << f.what;
    ASSERT_EQ(f.rows, l.rows) << text;
    if (!l.ok) {
        ASSERT_EQ(f.line, l.line) << text;
        ASSERT_EQ(f.what, l.what) << text;
    }
}

TEST(CsvAgreement, FccpSplitsAsLibcsvDoes) {
    std::mt19937 random(866);
    int same = 0, splitlines = 0, stopped = 0;
    for (int n = 0; n < 30000; ++n) {
        const char delimiter = ",;\t"[n % 3];
        const std::string alphabet = std::string("ab1,;\"\"  \t\n\r") + delimiter + delimiter;
        std::string text;
        const int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        // Every fourth text is read to the end; the others stop after a row.
        const std::size_t stopat = n % 4 == 0 ? text.size() : random() % 4;
        const Read l = readrows(libcsvrows, text, delimiter, stopat);
        const Read f = readrows(fccprows, text, delimiter, stopat);
        if (!pairedquotes(text)) {
            ASSERT_TRUE(!f.ok || f.rows.size() > stopat) << text;
            ASSERT_TRUE(!l.ok || linebreakinfield(l.rows) || l.rows.size() > stopat) << text;
            ++splitlines;
            continue;
        }
        expectsame(l, f, text);
        ASSERT_LE(l.rows.size(), stopat + 1) << text;
        stopped += l.rows.size() == stopat + 1;
        ++same;
    }
    EXPECT_GT(same, 7000);
    EXPECT_GT(splitlines, 1500);
    EXPECT_GT(stopped, 1500);
}

TEST(CsvAgreement, LongRowsFieldByField) {
    const std::string text = "name,1\r" + std::string(100000, ',') + "\rlast,2\n";
    for (const auto reader : {libcsvrows, fccprows}) {
        const Read r = readrows(reader, text, ',', 10);
        ASSERT_TRUE(r.ok) << r.what;
        ASSERT_EQ(r.rows.size(), 3u);
        EXPECT_EQ(r.rows[1].line, 2);  // a carriage return alone ends a line
        EXPECT_EQ(r.rows[1].fields, std::vector<std::string>(100001, ""));
        EXPECT_EQ(r.rows[2].line, 3);
    }
}

// Lines of many fields, far longer than fccp's window, with quoted fields of delimiters,
// doubled quotes and spaces: the window moves on between fields and never cuts one.
TEST(CsvAgreement, LinesLongerThanTheWindow) {
    std::mt19937 random(1252);
    for (int n = 0; n < 60; ++n) {
        std::string text;
        for (int line = 0; line < 3; ++line) {
            const int fields = 1 + static_cast<int>(random() % 3000);
            for (int i = 0; i < fields; ++i) {
                if (i > 0) text += ';';
                const int size = static_cast<int>(random() % (n % 6 == 0 ? 5000 : 40));
                if (random() % 3 == 0) {
                    text += " \"";
                    const char* const pieces[] = {"a", ";", "\"\"", " "};
                    for (int k = 0; k < size; ++k) text += pieces[random() % 4];
                    text += "\" ";
                } else {
                    text += std::string(static_cast<std::size_t>(size), 'x');
                }
            }
            text += "\r\n";
        }
        const Read l = readrows(libcsvrows, text, ';', 100);
        const Read f = readrows(fccprows, text, ';', 100);
        expectsame(l, f, text.substr(0, 200));
    }
}

TEST(CsvAgreement, AFieldHoldsAtMostTheBound) {
    const std::string most(fieldlimit, 'x');
    const std::string texts[] = {
        "a," + most + "\n",
        "a,\"" + most + "\"\n",
        "a,\"" + std::string(fieldlimit / 2, '"') + std::string(fieldlimit, '"') + "\"\n",
        "a," + most + "x\n",
        "a,\"" + most + "x\"\n",
        "a," + most + "x,b\nc,d\n",
        "a,\"" + most + "\",\"" + most + "x\"\n",
    };
    for (const std::string& text : texts) {
        const Read l = readrows(libcsvrows, text, ',', 10);
        const Read f = readrows(fccprows, text, ',', 10);
        expectsame(l, f, text.substr(0, 20));
        EXPECT_EQ(l.ok, text.find(most + "x") == std::string::npos) << text.substr(0, 20);
        if (!l.ok) {
            EXPECT_EQ(l.what, longfield);
        }
    }
}

}  // namespace
