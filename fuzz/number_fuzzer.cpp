// The reader of numbers as sheets write them (app/number_text.h). An input whose first
// byte is even is a number to write: its digits, decimals and the style of a locale (the
// decimal mark, a thousands separator, a currency or percent sign before or after, the
// space between) come from the bytes, and the text written must read back to its value,
// with the mark given and, without it, as the value or two readings of which the mark's
// is the value. Any other input is text, and its readings must agree with each other: read
// without a mark it is what the point and the comma readings make of it together; spaces
// around it change nothing; a value read is negative only from a minus sign or
// parentheses. Besides, the sanitizers' faults.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/number_text.h"

namespace {

void require(bool holds, const std::string& what, const std::string& text) {
    if (holds) return;
    std::fprintf(stderr, "number_fuzzer: %s: '%s'\n", what.c_str(), text.c_str());
    std::abort();
}

bool same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool samereading(const NumberText& a, const NumberText& b) {
    return a.kind == b.kind &&
           (a.kind == NumberText::none ||
            (same(a.value, b.value) && (a.kind != NumberText::two || same(a.comma, b.comma))));
}

const char* const groupings[] = {"",  ",",           ".", " ", "\xC2\xA0", "\xE2\x80\xAF",
                                 "'", "\xE2\x80\x99"};
const char* const spaces[] = {"", " ", "\xC2\xA0", "\xE2\x80\xAF"};
const char* const signs[] = {"$",   "\xE2\x82\xAC", "\xC2\xA3", "\xE2\x82\xBD", "CHF",
                             "EUR", "\xD1\x80.",    "%",        "kr",           "US$"};

// A number written from the bytes: false when they do not make one.
void writeandread(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return;
    const char mark = data[1] % 2 == 0 ? '.' : ',';
    const char* grouping = groupings[data[2] % 8];
    // The grouping is never the decimal mark.
    if (grouping[0] == mark && grouping[1] == '\0') grouping = "";
    const std::string before =
        data[3] % 3 == 1 ? std::string(signs[data[4] % 10]) + spaces[data[5] % 4] : "";
    const std::string after =
        data[3] % 3 == 2 ? std::string(spaces[data[5] % 4]) + signs[data[4] % 10] : "";
    std::string whole, decimals;
    for (std::size_t i = 6; i < size && whole.size() < 15; ++i) {
        if (data[i] == 0xFF) {
            for (++i; i < size && decimals.size() < 6; ++i)
                decimals += static_cast<char>('0' + data[i] % 10);
            break;
        }
        whole += static_cast<char>('0' + data[i] % 10);
    }
    if (whole.empty()) whole = "0";
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));  // no leading 0
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += grouping;
        grouped += whole[i];
    }
    const std::string text = before + grouped + (decimals.empty() ? "" : mark + decimals) + after;
    const double value = std::strtod((whole + "." + decimals + "0").c_str(), nullptr);
    const NumberText given =
        readnumber(text, mark == '.' ? DecimalMark::point : DecimalMark::comma);
    require(given.kind == NumberText::one && given.value == value,
            "does not read back with its mark", text);
    const NumberText either = readnumber(text, DecimalMark::either);
    require(either.kind != NumberText::none, "does not read back without its mark", text);
    require(either.kind == NumberText::one ? either.value == value
                                           : (mark == '.' ? either.value : either.comma) == value,
            "reads back without its mark as another value", text);
}

void readtext(const std::string& text) {
    const NumberText point = readnumber(text, DecimalMark::point);
    const NumberText comma = readnumber(text, DecimalMark::comma);
    const NumberText either = readnumber(text, DecimalMark::either);
    const bool p = point.kind == NumberText::one, c = comma.kind == NumberText::one;
    require(point.kind != NumberText::two && comma.kind != NumberText::two,
            "two readings with the mark given", text);
    if (!p && !c) {
        require(either.kind == NumberText::none, "a reading without a mark only", text);
    } else if (p && c && !same(point.value, comma.value)) {
        require(either.kind == NumberText::two && same(either.value, point.value) &&
                    same(either.comma, comma.value),
                "not the two readings", text);
    } else {
        require(either.kind == NumberText::one && same(either.value, p ? point.value : comma.value),
                "not the one reading", text);
        const DecimalMark shows = p && c ? DecimalMark::either
                                  : p    ? DecimalMark::point
                                         : DecimalMark::comma;
        require(either.shows == shows, "the mark shown is not the mark it reads with", text);
    }
    require(samereading(point, readnumber(" " + text + "\xC2\xA0", DecimalMark::point)),
            "spaces around it change it", text);
    const bool negative = text.find_first_of("-(") != std::string::npos ||
                          text.find("\xE2\x88\x92") != std::string::npos;
    require(!p || !std::signbit(point.value) || negative, "negative without a sign", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        writeandread(data, size);
    } else {
        readtext(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    }
    return 0;
}
