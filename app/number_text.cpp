#include "app/number_text.h"

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The C locale, whatever locale the program has chosen: the number is handed to strtod
// in its notation once the sheet's separators are read.
locale_t clocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// The length of a space at text[at], of those sheets write around and inside numbers: a
// space, a tab, a no-break space (U+00A0), a narrow no-break space (U+202F) or a thin
// space (U+2009); 0 when there is none.
std::size_t spaceat(std::string_view t, std::size_t at) {
    if (at >= t.size()) return 0;
    if (t[at] == ' ' || t[at] == '\t') return 1;
    if (t[at] != '\xC2' && t[at] != '\xE2') return 0;
    if (t.compare(at, 2, "\xC2\xA0") == 0) return 2;
    if (t.compare(at, 3, "\xE2\x80\xAF") == 0 || t.compare(at, 3, "\xE2\x80\x89") == 0) return 3;
    return 0;
}

void skipspaces(std::string_view t, std::size_t& at) {
    while (const std::size_t n = spaceat(t, at)) at += n;
}

// A minus or plus sign at text[at]: its length, with *minus set; 0 when there is none.
std::size_t signat(std::string_view t, std::size_t at, bool* minus) {
    if (at >= t.size()) return 0;
    if (t[at] == '-' || t[at] == '+') {
        *minus = t[at] == '-';
        return 1;
    }
    if (t.compare(at, 3, "\xE2\x88\x92") == 0) {  // − (U+2212)
        *minus = true;
        return 3;
    }
    return 0;
}

// Currency signs, ISO 4217 codes and the abbreviations sheets write in their locales.
constexpr std::string_view currencies[] = {
    "$",
    "\xE2\x82\xAC" /* € */,
    "\xC2\xA3" /* £ */,
    "\xC2\xA5" /* ¥ */,
    "\xC2\xA2" /* ¢ */,
    "\xE2\x82\xBD" /* ₽ */,
    "\xE2\x82\xB4" /* ₴ */,
    "\xE2\x82\xB9" /* ₹ */,
    "\xE2\x82\xA9" /* ₩ */,
    "\xE2\x82\xAA" /* ₪ */,
    "\xE2\x82\xBA" /* ₺ */,
    "\xE2\x82\xAB" /* ₫ */,
    "\xE2\x82\xB1" /* ₱ */,
    "\xE2\x82\xA6" /* ₦ */,
    "\xE2\x82\xB8" /* ₸ */,
    "\xE2\x82\xBC" /* ₼ */,
    "\xE2\x82\xBE" /* ₾ */,
    "\xE0\xB8\xBF" /* ฿ */,
    "\xE2\x82\xA1" /* ₡ */,
    "\xE2\x82\xB2" /* ₲ */,
    "\xE2\x82\xB5" /* ₵ */,
    "US$",
    "R$",
    "C$",
    "A$",
    "CA$",
    "AU$",
    "NZ$",
    "HK$",
    "S$",
    "Fr.",
    "zł",
    "K\xC4\x8D" /* Kč */,
    "kr",
    "kr.",
    "Ft",
    "lei",
    "\xD1\x80." /* р. */,
    "\xD1\x80\xD1\x83\xD0\xB1" /* руб */,
    "\xD1\x80\xD1\x83\xD0\xB1." /* руб. */,
    "\xD0\xB3\xD1\x80\xD0\xBD" /* грн */,
    "\xD0\xB3\xD1\x80\xD0\xBD." /* грн. */,
    "\xD0\xBB\xD0\xB2" /* лв */,
    "\xD0\xBB\xD0\xB2." /* лв. */,
    "\xD1\x82\xD0\xB3" /* тг */,
    "USD",
    "EUR",
    "GBP",
    "JPY",
    "CNY",
    "RUB",
    "UAH",
    "BYN",
    "KZT",
    "CHF",
    "SEK",
    "NOK",
    "DKK",
    "ISK",
    "PLN",
    "CZK",
    "HUF",
    "RON",
    "BGN",
    "TRY",
    "INR",
    "BRL",
    "MXN",
    "ARS",
    "CAD",
    "AUD",
    "NZD",
    "ZAR",
    "KRW",
    "HKD",
    "SGD",
    "ILS",
    "AED",
    "SAR",
    "THB",
    "IDR",
    "GEL",
    "AMD",
    "AZN",
    "RSD",
    "MDL",
};

// The bytes a currency begins with, so that a digit (most of what is read) is passed over
// at once.
struct CurrencyStarts {
    bool starts[256] = {};
    CurrencyStarts() {
        for (const std::string_view c : currencies) starts[static_cast<unsigned char>(c[0])] = true;
    }
};

// The longest currency at text[at], its length; 0 when there is none. A code or an
// abbreviation of letters is not one when a letter follows it (EURO, kroner).
std::size_t currencyat(std::string_view t, std::size_t at) {
    static const CurrencyStarts first;
    if (at >= t.size() || !first.starts[static_cast<unsigned char>(t[at])]) return 0;
    std::size_t best = 0;
    for (const std::string_view c : currencies) {
        if (c[0] != t[at] || c.size() <= best || t.compare(at, c.size(), c) != 0) continue;
        const std::size_t after = at + c.size();
        const auto lastbyte = static_cast<unsigned char>(c.back());
        const bool letterends = (lastbyte | 0x20) >= 'a' && (lastbyte | 0x20) <= 'z';
        if (letterends && after < t.size() &&
            ((t[after] | 0x20) >= 'a' && (t[after] | 0x20) <= 'z'))
            continue;
        best = c.size();
    }
    return best;
}

bool wordat(std::string_view t, std::size_t at, std::string_view word) {
    if (t.size() - at < word.size() || (t[at] | 0x20) != word[0]) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if ((t[at + i] | 0x20) != word[i]) return false;
    return true;
}

// A grouping separator at body[at]: its kind ('.', ',', '\'' for ' and ’, ' ' for the
// spaces) and length; 0 when the byte there begins none.
std::size_t separatorat(std::string_view body, std::size_t at, char* kind) {
    const char c = body[at];
    if (c == '.' || c == ',' || c == '\'') {
        *kind = c;
        return 1;
    }
    if (body.compare(at, 3, "\xE2\x80\x99") == 0) {  // ’ (U+2019)
        *kind = '\'';
        return 3;
    }
    if (const std::size_t n = spaceat(body, at)) {
        *kind = ' ';
        return n;
    }
    return 0;
}

// The body of a number (digits, separators, no sign) read with decimal as its decimal
// mark, exponent (e.g. "e-3", or empty) after it: false when it does not read so.
bool readbody(std::string_view body, std::string_view exponent, char decimal, double* value) {
    std::string c;  // the number in the C locale's notation
    std::size_t at = 0;
    char grouping = 0;
    std::size_t group = 0, groups = 0;
    bool leadingzero = false;
    // The whole part.
    for (; at < body.size() && body[at] != decimal;) {
        if (digit(body[at])) {
            if (group == 0 && groups == 0) leadingzero = body[at] == '0';
            c += body[at++];
            ++group;
            continue;
        }
        char kind = 0;
        const std::size_t n = separatorat(body, at, &kind);
        if (n == 0 || (grouping != 0 && kind != grouping)) return false;
        // A group ends: the first of one to three digits (not a lone 0), the others three.
        if (groups == 0 ? group == 0 || group > 3 || leadingzero : group != 3) return false;
        grouping = kind;
        ++groups;
        group = 0;
        at += n;
    }
    if (groups > 0 && group != 3) return false;
    std::size_t digits = c.size();
    // The fraction: digits alone.
    if (at < body.size()) {
        c += '.';
        for (++at; at < body.size(); ++at) {
            if (!digit(body[at])) return false;
            c += body[at];
            ++digits;
        }
    }
    if (digits == 0 || (groups > 0 && !exponent.empty())) return false;
    c.append(exponent);
    char* end = nullptr;
    *value = strtod_l(c.c_str(), &end, clocale());
    return end == c.c_str() + c.size();
}

}  // namespace

NumberText readnumber(std::string_view t, DecimalMark mark) {
    NumberText none;
    if (t.size() > numbertextlimit) return none;
    std::size_t at = 0;
    skipspaces(t, at);
    bool paren = false, minus = false, signed_ = false, currency = false, percent = false;
    if (at < t.size() && t[at] == '(') {
        paren = true;
        ++at;
        skipspaces(t, at);
    }
    // Before the number: a sign, a currency or a percent sign, in either order.
    for (;;) {
        std::size_t n = 0;
        if (!signed_ && !paren && (n = signat(t, at, &minus)) != 0) {
            signed_ = true;
        } else if (!currency && !percent && (n = currencyat(t, at)) != 0) {
            currency = true;
        } else if (!currency && !percent && at < t.size() && t[at] == '%') {
            percent = true;
            n = 1;
        }
        if (n == 0) break;
        at += n;
        skipspaces(t, at);
    }
    NumberText read;
    read.kind = NumberText::one;
    std::size_t end = at;
    if (!currency && !percent && (wordat(t, at, "infinity") || wordat(t, at, "inf"))) {
        read.value = HUGE_VAL;
        end = at + (wordat(t, at, "infinity") ? 8 : 3);
    } else if (!currency && !percent && wordat(t, at, "nan")) {
        read.value = std::nan("");
        end = at + 3;
    } else {
        // The digits and separators, a space among them only between two digits.
        while (end < t.size()) {
            const char c = t[end];
            if (digit(c) || c == '.' || c == ',' || c == '\'') {
                ++end;
            } else if (c == '\xE2' && t.compare(end, 3, "\xE2\x80\x99") == 0) {
                end += 3;
            } else if (const std::size_t n = spaceat(t, end);
                       n != 0 && end > at && digit(t[end - 1]) && end + n < t.size() &&
                       digit(t[end + n])) {
                end += n;
            } else {
                break;
            }
        }
        const std::string_view body = t.substr(at, end - at);
        std::size_t exponent = end;
        if (exponent < t.size() && (t[exponent] == 'e' || t[exponent] == 'E')) {
            std::size_t e = exponent + 1;
            if (e < t.size() && (t[e] == '+' || t[e] == '-')) ++e;
            if (e < t.size() && digit(t[e])) {
                while (e < t.size() && digit(t[e])) ++e;
                end = e;
            }
        }
        const std::string_view exp = t.substr(exponent, end - exponent);
        double point = 0, comma = 0;
        const bool bypoint = mark != DecimalMark::comma && readbody(body, exp, '.', &point);
        // A body without a point or a comma reads alike with either mark.
        bool marks = false;
        for (const char c : body) marks = marks || c == '.' || c == ',';
        const bool bycomma = mark != DecimalMark::point &&
                             (marks || mark == DecimalMark::comma ? readbody(body, exp, ',', &comma)
                                                                  : (comma = point, bypoint));
        if (!bypoint && !bycomma) return none;
        read.value = bypoint ? point : comma;
        if (bypoint && bycomma && !(point == comma)) {
            read.kind = NumberText::two;
            read.comma = comma;
        } else if (mark == DecimalMark::either && bypoint != bycomma) {
            read.shows = bypoint ? DecimalMark::point : DecimalMark::comma;
        }
    }
    // After it: a currency or a percent sign, unless one came before; the closing
    // parenthesis; nothing else.
    skipspaces(t, end);
    if (!currency && !percent && end < t.size()) {
        if (t[end] == '%') {
            ++end;
        } else {
            end += currencyat(t, end);
        }
        skipspaces(t, end);
    }
    if (paren) {
        if (end >= t.size() || t[end] != ')') return none;
        ++end;
        skipspaces(t, end);
    }
    if (end != t.size()) return none;
    if (minus || paren) {
        read.value = -read.value;
        read.comma = -read.comma;
    }
    return read;
}

bool yeartext(std::string_view t, int* year) {
    std::size_t at = 0;
    skipspaces(t, at);
    if (t.size() - at < 4) return false;
    int y = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        if (!digit(t[i])) return false;
        y = y * 10 + (t[i] - '0');
    }
    std::size_t end = at + 4;
    skipspaces(t, end);
    if (end != t.size() || y < 1900 || y > 2100) return false;
    *year = y;
    return true;
}

std::string shortestdecimal(double value) {
    char text[64];
    // A locale with a decimal comma writes one; the messages are in the C notation.
    const auto written = [&](const char* format, int digits) {
        std::snprintf(text, sizeof text, format, digits, value);
        for (char* c = text; *c != '\0'; ++c)
            if (*c == ',') *c = '.';
        return strtod_l(text, nullptr, clocale()) == value;
    };
    // Plain decimals where they are short (1250, 0.125), else the shortest exponent form.
    if (std::fabs(value) < 1e15)
        for (int decimals = 0; decimals <= 6; ++decimals)
            if (written("%.*f", decimals)) return text;
    for (int digits = 1; digits < 17; ++digits)
        if (written("%.*g", digits)) return text;
    written("%.*g", 17);
    return text;
}
