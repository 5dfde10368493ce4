// The table of files as spreadsheets save them (sheets/cases.json): every one charts with
// its slices' names and values and its title, or is refused with its one line. Built
// twice, with the programs' readers and with the page's; the page test reads the same
// table in the browser.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/cp866.h"
#include "app/datafile.h"

namespace {

// The options of a case, as the command line takes them.
DataReading readingof(const nlohmann::json& options) {
    DataReading reading;
    for (std::size_t i = 0; i + 1 < options.size(); i += 2) {
        const std::string option = options[i], value = options[i + 1];
        const bool named = option == "--delimiter" ? delimiternamed(value, &reading.delimiter)
                           : option == "--decimal" ? decimalnamed(value, &reading.decimal)
                                                   : true;
        EXPECT_TRUE(named) << option << " " << value;
        if (option == "--encoding") reading.encoding = value;
        if (option == "--column") reading.column = value;
        if (option == "--other-name") reading.othername = value;
    }
    return reading;
}

std::string screentext(const std::string& utf8) {
    std::string cp866, why;
    EXPECT_TRUE(tocp866(utf8, &cp866, &why)) << why;
    return cp866;
}

TEST(Sheets, EveryFileChartsOrIsRefusedInOneLine) {
    const std::string dir = PIECHART_SHEETS_DIR;
    std::ifstream in(dir + "/cases.json");
    const nlohmann::json table = nlohmann::json::parse(in);
    int charted = 0, refused = 0;
    for (const auto& sheet : table["sheets"]) {
        const std::string file = sheet["file"];
        const std::string path = dir + "/" + file;
        const std::string context = file + " " + sheet["options"].dump();
        DataSet d;
        std::string why;
        const bool ok = readdataset(path, nullptr, readingof(sheet["options"]), &d, &why);
        if (sheet.contains("refused")) {
            EXPECT_FALSE(ok) << context;
            EXPECT_EQ(why, path + ": " + sheet["refused"].get<std::string>()) << context;
            ++refused;
            continue;
        }
        ++charted;
        ASSERT_TRUE(ok) << context << ": " << why;
        EXPECT_EQ(d.title, screentext(sheet["title"])) << context;
        const auto& slices = sheet["slices"];
        ASSERT_EQ(d.n, static_cast<int>(slices.size())) << context;
        for (int i = 0; i < d.n; ++i) {
            EXPECT_EQ(d.inf[i], screentext(slices[i][0])) << context << ", slice " << i;
            EXPECT_EQ(d.percent[i], slices[i][1].get<double>()) << context << ", slice " << i;
        }
    }
    EXPECT_GT(charted, 25);
    EXPECT_GT(refused, 12);
}

}  // namespace
