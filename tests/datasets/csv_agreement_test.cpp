// The page's CSV splitter (fccp, csv_fccp.cpp) against the programs' (libcsv), on seeded
// random texts of the characters CSV gives a meaning to. Where every line holds its quotes
// in pairs, both give the same rows or the same refusal at the same line; where one does
// not, fccp, which reads a line at a time, refuses, and libcsv refuses too or has read a
// quoted field across the line end.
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

bool linebreakinfield(const std::vector<CsvRow>& rows) {
    for (const CsvRow& row : rows)
        for (const std::string& f : row.fields)
            if (f.find_first_of("\r\n") != std::string::npos) return true;
    return false;
}

TEST(CsvAgreement, FccpSplitsAsLibcsvDoes) {
    std::mt19937 random(866);
    const std::string alphabet = "ab1,,\"\"  \t\n\r";
    int same = 0, splitlines = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        const int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        std::vector<CsvRow> lrows, frows;
        int lline = 0, fline = 0;
        std::string lwhat, fwhat;
        const bool lok = libcsvrows(text, &lrows, &lline, &lwhat);
        const bool fok = fccprows(text, &frows, &fline, &fwhat);
        if (!pairedquotes(text)) {
            ASSERT_FALSE(fok) << text;
            ASSERT_TRUE(!lok || linebreakinfield(lrows)) << text;
            ++splitlines;
            continue;
        }
        ASSERT_EQ(fok, lok) << text << "\nlibcsv: " << lwhat << "\nfccp: " << fwhat;
        if (lok) {
            ASSERT_EQ(frows.size(), lrows.size()) << text;
            for (std::size_t r = 0; r < lrows.size(); ++r) {
                ASSERT_EQ(frows[r].line, lrows[r].line) << text;
                ASSERT_EQ(frows[r].fields, lrows[r].fields) << text;
            }
        } else {
            ASSERT_EQ(fline, lline) << text;
            ASSERT_EQ(fwhat, lwhat) << text;
        }
        ++same;
    }
    EXPECT_GT(same, 5000);
    EXPECT_GT(splitlines, 1000);
}

}  // namespace
