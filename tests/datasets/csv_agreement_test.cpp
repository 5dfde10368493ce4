// The page's CSV splitter (fccp, csv_fccp.cpp) against the programs' (libcsv), on seeded
// random texts of the characters CSV gives a meaning to. Where every line holds its quotes
// in pairs, both give the same rows or the same refusal at the same line, and both stop
// after the same row when the taker stops them; where one does not, fccp, which reads a
// line at a time, refuses, and libcsv refuses too or has read a quoted field across the
// line end.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/csv_rows.h"

namespace {

bool pairedquotes(const std::string& text) {
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", from), text.size());
        if (std::count(text.begin() + from, text.begin() + end, '"') % 2 != 0) return false;
        from = end + 1;
    }
    return true;
}

// Whether a field holds a line end, or may: one past those a row keeps.
bool linebreakinfield(const std::vector<CsvRow>& rows) {
    for (const CsvRow& row : rows) {
        if (row.count > keptfields) return true;
        for (const std::string& f : row.fields)
            if (f.find_first_of("\r\n") != std::string::npos) return true;
    }
    return false;
}

// What a reader gave: the rows taken (up to and with the one that stopped it) and how it
// ended.
struct Read {
    std::vector<CsvRow> rows;
    bool ok = false;
    int line = 0;
    std::string what;
};

template <typename Reader>
Read readrows(Reader reader, const std::string& text, std::size_t stopat) {
    Read r;
    r.ok = reader(
        text,
        [&](const CsvRow& row) {
            r.rows.push_back(row);
            return r.rows.size() <= stopat;
        },
        &r.line, &r.what);
    return r;
}

TEST(CsvAgreement, FccpSplitsAsLibcsvDoes) {
    std::mt19937 random(866);
    const std::string alphabet = "ab1,,\"\"  \t\n\r";
    int same = 0, splitlines = 0, stopped = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        const int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        // Every fourth text is read to the end; the others stop after a row.
        const std::size_t stopat = n % 4 == 0 ? text.size() : random() % 4;
        const Read l = readrows(libcsvrows, text, stopat);
        const Read f = readrows(fccprows, text, stopat);
        if (!pairedquotes(text)) {
            ASSERT_TRUE(!f.ok || f.rows.size() > stopat) << text;
            ASSERT_TRUE(!l.ok || linebreakinfield(l.rows) || l.rows.size() > stopat) << text;
            ++splitlines;
            continue;
        }
        ASSERT_EQ(f.ok, l.ok) << text << "\nlibcsv: " << l.what << "\nfccp: " << f.what;
        ASSERT_EQ(f.rows.size(), l.rows.size()) << text;
        ASSERT_LE(l.rows.size(), stopat + 1) << text;
        stopped += l.rows.size() == stopat + 1;
        for (std::size_t r = 0; r < l.rows.size(); ++r) {
            ASSERT_EQ(f.rows[r].line, l.rows[r].line) << text;
            ASSERT_EQ(f.rows[r].count, l.rows[r].count) << text;
            ASSERT_EQ(f.rows[r].fields, l.rows[r].fields) << text;
        }
        if (!l.ok) {
            ASSERT_EQ(f.line, l.line) << text;
            ASSERT_EQ(f.what, l.what) << text;
        }
        ++same;
    }
    EXPECT_GT(same, 5000);
    EXPECT_GT(splitlines, 1000);
    EXPECT_GT(stopped, 1000);
}

TEST(CsvAgreement, ARowKeepsThreeFieldsAndCountsTheRest) {
    const std::string text = "name,1\r" + std::string(100000, ',') + "\rlast,2\n";
    for (const auto reader : {libcsvrows, fccprows}) {
        const Read r = readrows(reader, text, 10);
        ASSERT_TRUE(r.ok) << r.what;
        ASSERT_EQ(r.rows.size(), 3u);
        EXPECT_EQ(r.rows[1].line, 2);  // a carriage return alone ends a line
        EXPECT_EQ(r.rows[1].count, 100001u);
        EXPECT_EQ(r.rows[1].fields, std::vector<std::string>(keptfields, ""));
        EXPECT_EQ(r.rows[2].line, 3);
    }
}

}  // namespace
