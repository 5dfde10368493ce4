// The parts the readers read sheets with: numbers as locales write them (number_text.h),
// the delimiter found from the text (csv_dialect.h), and, as a seeded property test, data
// sets written out as spreadsheets would (every delimiter, decimal mark, thousands
// separator, currency and percent, quoting, heading, further columns, line end and
// encoding) read back to the same names and values. Built twice, with the programs'
// readers and with the page's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/cp866.h"
#include "app/csv_dialect.h"
#include "app/datafile.h"
#include "app/number_text.h"

namespace {

const char* const nbsp = "\xC2\xA0";
const char* const nnbsp = "\xE2\x80\xAF";

TEST(NumberText, AsSheetsWriteThem) {
    using D = DecimalMark;
    using K = NumberText::Kind;
    const struct {
        std::string text;
        D mark;
        K kind;
        double value;
        double comma = 0;  // the second reading
        D shows = D::either;
    } cases[] = {
        {"1234.5", D::point, K::one, 1234.5},
        {" 1e3 ", D::point, K::one, 1000},
        {"+7", D::point, K::one, 7},
        {".5", D::point, K::one, 0.5},
        {"5.", D::point, K::one, 5},
        {"850,50", D::either, K::one, 850.5, 0, D::comma},
        {"1.250,00", D::either, K::one, 1250, 0, D::comma},
        {"1,250.00", D::either, K::one, 1250, 0, D::point},
        {"12.5", D::either, K::one, 12.5, 0, D::point},
        {"1,250,000", D::either, K::one, 1250000, 0, D::point},
        {"1.250.000", D::either, K::one, 1250000, 0, D::comma},
        {"0,250", D::either, K::one, 0.25, 0, D::comma},  // a lone 0 groups nothing
        {"1,250", D::either, K::two, 1250, 1.25},
        {"1.250", D::either, K::two, 1.25, 1250},
        {"1,250", D::point, K::one, 1250},
        {"1,250", D::comma, K::one, 1.25},
        {"850", D::either, K::one, 850},
        {"1 250", D::either, K::one, 1250},
        {std::string("1") + nbsp + "234,50", D::either, K::one, 1234.5, 0, D::comma},
        {std::string("1") + nnbsp + "234" + nnbsp + "567,5", D::comma, K::one, 1234567.5},
        {"1'250.50", D::either, K::one, 1250.5, 0, D::point},
        {"1\xE2\x80\x99"
         "250.50",
         D::point, K::one, 1250.5},
        {"950 \xE2\x82\xAC", D::comma, K::one, 950},
        {"\xE2\x82\xAC 1.250,00", D::comma, K::one, 1250},
        {"$1,250.00", D::point, K::one, 1250},
        {"-$5", D::point, K::one, -5},
        {"$-5", D::point, K::one, -5},
        {"($1,250.00)", D::point, K::one, -1250},
        {"\xE2\x88\x92"
         "3",
         D::point, K::one, -3},  // − (U+2212)
        {"42%", D::point, K::one, 42},
        {std::string("42") + nnbsp + "%", D::comma, K::one, 42},
        {"%42", D::point, K::one, 42},
        {"CHF 1'250.50", D::point, K::one, 1250.5},
        {"1 234,50 \xE2\x82\xBD", D::comma, K::one, 1234.5},
        {"25 000,00 \xD1\x80.", D::comma, K::one, 25000},
        {"EUR 12", D::point, K::one, 12},
        {"12 USD", D::point, K::one, 12},
        {"R$ 1.250,00", D::comma, K::one, 1250},
        {"inf", D::point, K::one, HUGE_VAL},
        {"-Infinity", D::point, K::one, -HUGE_VAL},
        {"1e999", D::point, K::one, HUGE_VAL},
        // No numbers.
        {"", D::point, K::none, 0},
        {"-", D::point, K::none, 0},
        {"0x10", D::point, K::none, 0},
        {"12 kg", D::either, K::none, 0},
        {"1.2.3", D::either, K::none, 0},
        {"1,2,3", D::either, K::none, 0},
        {"1.25,5.5", D::either, K::none, 0},
        {"1,2345.5", D::point, K::none, 0},     // a group of four
        {"12,34,567", D::point, K::none, 0},    // as India groups: not read
        {"1 250.000,5", D::comma, K::none, 0},  // two kinds of separator
        {"1,250e3", D::point, K::none, 0},      // grouped, with an exponent
        {"1  250", D::point, K::none, 0},       // two spaces
        {"$ \xE2\x82\xAC 5", D::point, K::none, 0},
        {"5 %%", D::point, K::none, 0},
        {"(5", D::point, K::none, 0},
        {"EURO 5", D::point, K::none, 0},
        {"5 krone", D::point, K::none, 0},
        {"nan 5", D::point, K::none, 0},
        {"1,5", D::point, K::none, 0},
        {"1.5", D::comma, K::none, 0},
        {std::string(5000, '1'), D::point, K::none, 0},
    };
    for (const auto& c : cases) {
        const NumberText n = readnumber(c.text, c.mark);
        EXPECT_EQ(n.kind, c.kind) << "'" << c.text << "'";
        if (n.kind == NumberText::none || c.kind == NumberText::none) continue;
        EXPECT_EQ(n.value, c.value) << "'" << c.text << "'";
        if (c.kind == NumberText::two) {
            EXPECT_EQ(n.comma, c.comma) << "'" << c.text << "'";
        }
        EXPECT_EQ(n.shows, c.shows) << "'" << c.text << "'";
    }
    const NumberText nan = readnumber("NaN", DecimalMark::point);
    EXPECT_EQ(nan.kind, NumberText::one);
    EXPECT_TRUE(std::isnan(nan.value));
    EXPECT_EQ(shortestdecimal(1250), "1250");
    EXPECT_EQ(shortestdecimal(1.25), "1.25");
    EXPECT_EQ(shortestdecimal(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(shortestdecimal(1e300), "1e+300");
}

// ---- Writing numbers as a locale does -------------------------------------------------

struct Style {
    char mark = '.';            // the decimal mark
    std::string grouping;       // between thousands, or "" for none
    std::string before, after;  // a currency or percent sign and its space
};

// A number's digits, as a sheet shows it with a few decimals: the whole part and the
// decimals.
struct Digits {
    std::string whole, decimals;
    double value() const {
        return std::strtod((whole + "." + (decimals.empty() ? "0" : decimals)).c_str(), nullptr);
    }
};

Digits randomdigits(std::mt19937_64& rng) {
    Digits d;
    const int length = 1 + static_cast<int>(rng() % 13);
    d.whole = std::to_string(rng() % 9 + 1);
    for (int i = 1; i < length; ++i) d.whole += static_cast<char>('0' + rng() % 10);
    if (rng() % 5 == 0) d.whole = "0";
    const int decimals = static_cast<int>(rng() % 4);
    for (int i = 0; i < decimals; ++i) d.decimals += static_cast<char>('0' + rng() % 10);
    return d;
}

std::string written(const Digits& d, const Style& s) {
    std::string whole;
    for (std::size_t i = 0; i < d.whole.size(); ++i) {
        if (i > 0 && (d.whole.size() - i) % 3 == 0) whole += s.grouping;
        whole += d.whole[i];
    }
    return s.before + whole + (d.decimals.empty() ? "" : s.mark + d.decimals) + s.after;
}

Style randomstyle(std::mt19937_64& rng, char mark) {
    Style s;
    s.mark = mark;
    const std::vector<std::string> groupings =
        mark == '.' ? std::vector<std::string>{"", ",", " ", nbsp, nnbsp, "'", "\xE2\x80\x99"}
                    : std::vector<std::string>{"", ".", " ", nbsp, nnbsp};
    s.grouping = groupings[rng() % groupings.size()];
    const char* const space[] = {"", " ", nbsp, nnbsp};
    const char* const signs[] = {"$",   "\xE2\x82\xAC", "\xC2\xA3", "\xE2\x82\xBD", "CHF",
                                 "EUR", "\xD1\x80.",    "%",        "kr",           "z\xC5\x82"};
    switch (rng() % 4) {
        case 0:
            break;
        case 1:
            s.before = std::string(signs[rng() % 10]) + space[rng() % 4];
            break;
        default:
            s.after = std::string(space[rng() % 4]) + signs[rng() % 10];
            break;
    }
    return s;
}

TEST(NumberText, AnyNumberWrittenInAnyLocaleStyleReadsBack) {
    std::mt19937_64 rng(1250);
    for (int n = 0; n < 50000; ++n) {
        const Digits d = randomdigits(rng);
        const char mark = rng() % 2 == 0 ? '.' : ',';
        const Style s = randomstyle(rng, mark);
        const std::string text = written(d, s);
        const double value = d.value();
        const NumberText given =
            readnumber(text, mark == '.' ? DecimalMark::point : DecimalMark::comma);
        ASSERT_EQ(given.kind, NumberText::one) << text;
        ASSERT_EQ(given.value, value) << text;
        // Without the mark: this value, or two readings of which this is the one for the
        // mark it was written with.
        const NumberText either = readnumber(text, DecimalMark::either);
        ASSERT_NE(either.kind, NumberText::none) << text;
        if (either.kind == NumberText::one) {
            ASSERT_EQ(either.value, value) << text;
        } else {
            ASSERT_EQ(mark == '.' ? either.value : either.comma, value) << text;
        }
    }
}

TEST(Sniffer, FindsTheDelimiterAsSheetsWriteIt) {
    const struct {
        std::string text;
        char delimiter;
    } cases[] = {
        {"a,1\nb,2\n", ','},
        {"Kategorie;Betrag\nMiete;850,50\nEssen;300,00\n", ';'},
        {"Miete;850,50\nEssen;300,25\n", ';'},  // a comma in every row too: the semicolon
        {"Item\tAmount\nRent\t1,250.00\n", '\t'},
        {"\"Strom; Gas\",12\n\"Miete; kalt\",850\n", ','},  // quotes respected
        {"\"a\nb;c\",1\nd,2\n", ','},                       // across a line end too
        {"a\tb,1\n", ','},  // a tab in the name: the comma gives a number
        {"a;1\nb;2\nc,d;3\n", ';'},
        {"x; y,1\nz,2\n", ','},
        {"Name,Value,\na,1\nb,2\n", ','},  // rows of unlike width: the most split
        {"one\ntwo\n", ','},
        {"", ','},
        {"\n\n  \na;1\n", ';'},
    };
    for (const auto& c : cases) EXPECT_EQ(sniffdelimiter(c.text), c.delimiter) << c.text;
}

// ---- Sheets written out and read back --------------------------------------------------

const char* const somenames[] = {
    "Rent", "Food; drinks",          "Say \"hi\"", "Аренда", "Связь", "a,b", "2024",
    "x",    "Long name with spaces", "Ёлка",       "12,5"};

// A field as a sheet writes it with this delimiter: quoted when it must be, or always.
std::string field(const std::string& text, char delimiter, bool quoteall) {
    const bool must = text.find_first_of(std::string("\"\r\n") + delimiter) != std::string::npos;
    if (!must && !quoteall) return text;
    std::string q = "\"";
    for (const char c : text) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

struct Sheet {
    std::string bytes;
    DataReading reading;
    std::vector<std::string> names;
    std::vector<double> values;
    bool showsmark = false;  // a value reads only with its decimal mark
    std::string description;
};

Sheet randomsheet(std::mt19937_64& rng) {
    Sheet sheet;
    const char delimiter = ",;\t"[rng() % 3];
    const char mark = delimiter == ',' || rng() % 2 == 0 ? '.' : ',';
    const Style style = randomstyle(rng, mark);
    const bool quoteall = rng() % 3 == 0, header = rng() % 2 == 0;
    // Columns: text before the values (after the names), the values, a column of numbers
    // after them; the values are the first column of numbers.
    const int textbefore = static_cast<int>(rng() % 3), numbersafter = static_cast<int>(rng() % 2);
    const std::string end = std::vector<std::string>{"\n", "\r\n", "\r"}[rng() % 3];
    const int n = 1 + static_cast<int>(rng() % 12);
    std::string text;
    const auto row = [&](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            text +=
                (i == 0 ? "" : std::string(1, delimiter)) + field(fields[i], delimiter, quoteall);
        text += end;
    };
    if (header) {
        std::vector<std::string> h = {"Name"};
        for (int i = 0; i < textbefore; ++i) h.push_back("Note " + std::to_string(i));
        h.push_back("Amount");
        for (int i = 0; i < numbersafter; ++i) h.push_back("Other");
        row(h);
    }
    for (int r = 0; r < n; ++r) {
        const Digits d = randomdigits(rng);
        const std::string name = somenames[rng() % std::size(somenames)];
        std::vector<std::string> f = {name};
        for (int i = 0; i < textbefore; ++i) f.push_back(i % 2 == 0 ? "yes" : "");
        const std::string value = written(d, style);
        f.push_back(value);
        for (int i = 0; i < numbersafter; ++i) f.push_back("0.5");
        row(f);
        sheet.names.push_back(name);
        sheet.values.push_back(d.value());
        sheet.showsmark =
            sheet.showsmark || readnumber(value, DecimalMark::either).shows != DecimalMark::either;
    }
    // The encoding: UTF-8 with or without its mark, UTF-16 with its mark, or windows-1251
    // named (every name and sign is in it but ₽, zł, ’ and the narrow spaces).
    const int encoding = static_cast<int>(rng() % 4);
    sheet.bytes = text;
    if (encoding == 1) sheet.bytes = "\xEF\xBB\xBF" + text;
    if (encoding == 2) {
        std::string utf16 = "\xFF\xFE";
        for (std::size_t at = 0; at < text.size();) {
            char32_t c = 0;
            const auto b = static_cast<unsigned char>(text[at]);
            const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            c = len == 1 ? b : b & (0xFF >> (len + 1));
            for (std::size_t i = 1; i < len; ++i) c = c << 6 | (text[at + i] & 0x3F);
            at += len;
            utf16 += static_cast<char>(c & 0xFF);
            utf16 += static_cast<char>(c >> 8);
        }
        sheet.bytes = utf16;
    }
    if (encoding == 3) {
        std::string cp1251;
        bool fits = true;
        for (std::size_t at = 0; at < text.size() && fits;) {
            const auto b = static_cast<unsigned char>(text[at]);
            if (b < 0x80) {
                cp1251 += text[at++];
                continue;
            }
            // Cyrillic А–я, Ё, ё, the no-break space, €: their windows-1251 bytes.
            const unsigned c = (b & 0x1F) << 6 | (text[at + 1] & 0x3F);
            if (b == 0xD0 || b == 0xD1) {
                if (c >= 0x410 && c <= 0x44F)
                    cp1251 += static_cast<char>(c - 0x410 + 0xC0);
                else if (c == 0x401)
                    cp1251 += '\xA8';
                else if (c == 0x451)
                    cp1251 += '\xB8';
                else
                    fits = false;
                at += 2;
            } else if (b == 0xC2 && static_cast<unsigned char>(text[at + 1]) == 0xA0) {
                cp1251 += '\xA0';
                at += 2;
            } else if (text.compare(at, 3, "\xE2\x82\xAC") == 0) {
                cp1251 += '\x88';
                at += 3;
            } else {
                fits = false;
            }
        }
        if (fits) {
            sheet.bytes = cp1251;
            sheet.reading.encoding = "windows-1251";
        }
    }
    if (rng() % 4 == 0) sheet.reading.delimiter = delimiter;
    if (rng() % 2 == 0) sheet.reading.decimal = mark;
    sheet.description = std::string("delimiter ") +
                        (delimiter == '\t' ? "tab" : std::string(1, delimiter)) + ", mark " + mark +
                        ", encoding " + std::to_string(encoding) + ":\n" + text;
    return sheet;
}

TEST(DialectProperty, SheetsWrittenEveryWayReadBack) {
    std::mt19937_64 rng(866);
    int read = 0, twofold = 0;
    for (int n = 0; n < 4000; ++n) {
        const Sheet sheet = randomsheet(rng);
        DataSet d;
        std::string why;
        const bool ok = parsedataset(
            sheet.bytes,
            {.kind = DataKind::delimited, .name = "s.csv", .stem = "s", .reading = sheet.reading},
            &d, &why);
        double total = 0;
        for (const double v : sheet.values) total += v;
        if (total == 0) {
            EXPECT_FALSE(ok) << sheet.description;
            continue;
        }
        // Only a column whose every number reads two ways, the mark not given, is refused.
        if (!ok && sheet.reading.decimal == 0 && !sheet.showsmark &&
            why.find("with --decimal . and as") != std::string::npos) {
            ++twofold;
            continue;
        }
        ASSERT_TRUE(ok) << why << "\n" << sheet.description;
        ASSERT_EQ(d.n, static_cast<int>(sheet.names.size())) << sheet.description;
        for (int i = 0; i < d.n; ++i) {
            std::string name, reason;
            ASSERT_TRUE(tocp866(sheet.names[i], &name, &reason));
            ASSERT_EQ(std::string(d.inf[i]), name) << sheet.description;
            ASSERT_EQ(d.percent[i], sheet.values[i]) << sheet.description;
        }
        ++read;
    }
    EXPECT_GT(read, 3000);
    EXPECT_GT(twofold, 10);
}

}  // namespace
