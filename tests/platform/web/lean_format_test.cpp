// The chart program's printf (platform/web/lean_format.h), built natively and held to the
// C library's here, whose %f digits are exact too (the binary value rounded to the nearest
// decimal, ties to even): the same text for every format both know.
#include "platform/web/lean_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string lean(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    const int size = leanformat(text, sizeof text, format, args);
    va_end(args);
    EXPECT_GE(size, 0) << format;
    EXPECT_LT(size, static_cast<int>(sizeof text)) << format;
    return std::string(text, static_cast<std::size_t>(size));
}

std::string library(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    const int size = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return std::string(text, static_cast<std::size_t>(size));
}

double frombits(std::uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// A random %f conversion: flags, a width now and then, a precision mostly.
std::string randomfixed(std::mt19937_64& random) {
    std::string format = "%";
    for (const char flag : {'-', '0', '+', ' ', '#'}) {
        if (random() % 4 == 0) format += flag;
    }
    if (random() % 2 == 0) format += std::to_string(random() % 40);
    if (random() % 5 != 0) format += "." + std::to_string(random() % 25);
    format += random() % 4 == 0 ? "F" : "f";
    return format;
}

}  // namespace

// The chart's own conversion, on the shares it shows: the built-in data set's and some
// whose digits sit on a rounding edge.
TEST(LeanFormat, TheSharesAsTheLibraryWritesThem) {
    for (const double share :
         {21.60493827160494, 0.0, 100.0, 12.5, 1e-5, 0.000005, 0.000015, 0.0000149999, 99.999995,
          33.333333333333336, 66.66666666666667, 7.0000050000000001}) {
        EXPECT_EQ(lean("%8.5f%%", share), library("%8.5f%%", share)) << share;
    }
}

// Doubles from every part of the range: random bits (finite, any exponent, subnormals
// among them), values a short binary fraction apart from a decimal tie, and integers.
TEST(LeanFormat, FixedMatchesTheLibraryAcrossDoubles) {
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        double v;
        switch (i % 4) {
            case 0:
                do v = frombits(random());
                while (!std::isfinite(v));
                break;
            case 1:  // k / 2^n: exact ties at many precisions
                v = std::ldexp(static_cast<double>(random() % 100000),
                               -static_cast<int>(random() % 30));
                break;
            case 2:
                v = std::ldexp(static_cast<double>(random() >> 11),
                               static_cast<int>(random() % 200) - 100);
                break;
            default:
                v = static_cast<double>(static_cast<std::int64_t>(random() >> (random() % 64)));
                break;
        }
        if (random() % 2 == 0) v = -v;
        const std::string format = randomfixed(random);
        ASSERT_EQ(lean(format.c_str(), v), library(format.c_str(), v)) << format << " of " << v;
    }
}

TEST(LeanFormat, FixedAtTheEdges) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {0.0,
                             -0.0,
                             0.5,
                             1.5,
                             2.5,
                             -2.5,
                             0.125,
                             0.375,
                             1e22,
                             1e23,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::lowest(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(),
                             -1e-300,
                             inf,
                             -inf};
    const char* formats[] = {"%f",      "%.0f",     "%.1f",     "%.2f", "%.17f",
                             "%.60f",   "%.100f",   "%#.0f",    "%+f",  "% f",
                             "%012.3f", "%-12.3f|", "%+012.0f", "%F",   "%*.*f"};
    for (const char* format : formats) {
        for (const double v : values) {
            if (std::strcmp(format, "%*.*f") == 0) {
                EXPECT_EQ(lean(format, -9, 2, v), library(format, -9, 2, v))
                    << format << " of " << v;
                EXPECT_EQ(lean(format, 9, -1, v), library(format, 9, -1, v))
                    << format << " of " << v;
            } else {
                EXPECT_EQ(lean(format, v), library(format, v)) << format << " of " << v;
            }
        }
    }
    EXPECT_EQ(lean("%f|%5.2F|%-5f|", nan, nan, -nan), library("%f|%5.2F|%-5f|", nan, nan, -nan));
}

TEST(LeanFormat, IntegersStringsAndCharactersMatchTheLibrary) {
    const long long values[] = {0,
                                1,
                                -1,
                                7,
                                8,
                                42,
                                -42,
                                255,
                                65535,
                                2147483647,
                                -2147483647 - 1,
                                std::numeric_limits<long long>::max(),
                                std::numeric_limits<long long>::min()};
    const char* formats[] = {"%d",   "%i",    "%5d",   "%-5d|",    "%05d",   "%+d", "% d",
                             "%.0d", "%.3d",  "%8.3d", "%-+8.3d|", "%08.3d", "%u",  "%o",
                             "%#o",  "%#.0o", "%x",    "%#x",      "%#08X",  "%X",  "%.0x"};
    for (const char* format : formats) {
        for (const long long v : values) {
            const int narrow = static_cast<int>(v);
            EXPECT_EQ(lean(format, narrow), library(format, narrow)) << format << " of " << narrow;
        }
    }
    for (const char* format : {"%lld", "%llu", "%llx", "%lli", "%ld", "%zu", "%jd", "%td"}) {
        for (const long long v : values) {
            EXPECT_EQ(lean(format, v), library(format, v)) << format << " of " << v;
        }
    }
    EXPECT_EQ(lean("%hhd %hd %hhu %hx", 300, 70000, 300, 70000),
              library("%hhd %hd %hhu %hx", 300, 70000, 300, 70000));
    EXPECT_EQ(lean("%s|%8s|%-8s|%.2s|%*s|%c|%3c|%-3c|%%", "chart", "chart", "chart", "chart", 6,
                   "ab", 'x', 'y', 'z'),
              "chart|   chart|chart   |ch|    ab|x|  y|z  |%");
    EXPECT_EQ(lean("piechart: %s: %s\n", "8x16.rk", "missing"), "piechart: 8x16.rk: missing\n");
    EXPECT_EQ(lean("(U+%04X)", 0xe9), "(U+00E9)");
}

// What the C library of the page does and this machine's does not: a null string is
// "(null)", and a pointer has all of its hex digits.
TEST(LeanFormat, NullStringAndPointers) {
    EXPECT_EQ(lean("%s", static_cast<const char*>(nullptr)), "(null)");
    const std::string digits(2 * sizeof(void*) - 2, '0');
    EXPECT_EQ(lean("%p", reinterpret_cast<void*>(0x1f)), "0x" + digits + "1f");
    EXPECT_EQ(lean("%p", nullptr), digits + "00");
}

namespace {

int cut(char* text, std::size_t room, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int size = leanformat(text, room, format, args);
    va_end(args);
    return size;
}

}  // namespace

// As vsnprintf: the text cut to the room given, always ended with a zero, and the length
// of the whole text returned.
TEST(LeanFormat, CutToTheRoomGiven) {
    char text[8];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(cut(text, sizeof text, "%8.5f%%", 21.60493827160494), 9);
    EXPECT_STREQ(text, "21.6049");
    EXPECT_EQ(cut(text, 1, "%d", 12345), 5);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(cut(nullptr, 0, "%s", "chart"), 5);
}

// A conversion it does not know stops the program with a line naming it.
TEST(LeanFormatDeathTest, UnknownConversionStops) {
    EXPECT_DEATH(lean("%g", 1.0), "printf has no %g");
    EXPECT_DEATH(lean("%Lf", 1.0L), "printf has no %L");
    EXPECT_DEATH(lean("%.101f", 1.0), "printf has no %f");
}
