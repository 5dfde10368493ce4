// A JSON checker as a loop over the text with a stack of the lists and objects open:
// what may come next follows from the state and the innermost one open.
#include "app/json_syntax.h"

#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/datafile.h"
#include "app/utf8.h"

namespace {

bool space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool digit(char c) {
    return c >= '0' && c <= '9';
}
bool letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// The value of a hexadecimal digit, or -1.
int hexdigit(char c) {
    if (digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Checker {
  public:
    explicit Checker(std::string_view text) : text(text) {}

    bool check(std::size_t* faultat, std::string* faultwhat);

  private:
    // What may come next: a value; a value or the end of the list just opened; a member's
    // name; a name or the end of the object just opened; the colon after a name; what
    // follows a value (a comma or the end of what holds it, or the end of the text).
    enum class Next { value, valueorend, name, nameorend, colon, after };

    const std::string_view text;
    std::size_t at = 0;
    std::vector<char> open;  // '[' or '{' for each list or object open
    std::size_t faultat = 0;
    std::string what;

    // A fault of the grammar.
    bool fail(std::size_t where, const std::string& why) {
        return refuse(where, "malformed JSON (" + why + ")");
    }
    // A text the grammar allows and a data file does not.
    bool refuse(std::size_t where, const std::string& why) {
        faultat = where;
        what = why;
        return false;
    }
    // The character at the fault, as the message quotes it.
    std::string here() const {
        char32_t code = 0;
        const std::size_t length = decodeutf8(text, at, &code);
        return "'" + echoed(text.substr(at, length == 0 ? 1 : length)) + "'";
    }
    // The word that starts at the fault: letters, digits and what a number holds.
    std::string word(std::size_t from) const {
        std::size_t end = from;
        while (end < text.size() && (letter(text[end]) || digit(text[end]) || text[end] == '.' ||
                                     text[end] == '-' || text[end] == '+'))
            ++end;
        return "'" + echoed(text.substr(from, std::max<std::size_t>(end - from, 1))) + "'";
    }

    bool value(Next* next);
    bool string();
    bool escape();
    bool number();
    bool literal();
};

bool Checker::check(std::size_t* where, std::string* why) {
    Next next = Next::value;
    bool ok = true;
    while (ok) {
        while (at < text.size() && space(text[at])) ++at;
        if (at == text.size()) {
            if (next == Next::after && open.empty()) return true;
            ok = fail(at, next == Next::after || next == Next::colon
                              ? std::string("the text ends inside ") +
                                    (open.back() == '[' ? "a list" : "an object")
                          : next == Next::value || next == Next::valueorend
                              ? "the text ends where a value should be"
                              : "the text ends where a member's name should be");
            break;
        }
        const char c = text[at];
        switch (next) {
            case Next::valueorend:
            case Next::nameorend:
                if (c == (next == Next::valueorend ? ']' : '}')) {
                    open.pop_back();
                    ++at;
                    next = Next::after;
                    break;
                }
                if (next == Next::valueorend) {
                    ok = value(&next);
                    break;
                }
                [[fallthrough]];
            case Next::name:
                if (c != '"') {
                    ok = fail(at, here() + " where a member's name in double quotes should be");
                    break;
                }
                ok = string();
                next = Next::colon;
                break;
            case Next::colon:
                if (c != ':') {
                    ok = fail(at, here() + " where ':' should be");
                    break;
                }
                ++at;
                next = Next::value;
                break;
            case Next::value:
                ok = value(&next);
                break;
            case Next::after:
                if (open.empty()) {
                    ok = fail(at, here() + " after the end of the JSON text");
                    break;
                }
                if (c == ',') {
                    ++at;
                    next = open.back() == '[' ? Next::value : Next::name;
                } else if (c == (open.back() == '[' ? ']' : '}')) {
                    open.pop_back();
                    ++at;
                } else {
                    ok = fail(at, here() + (open.back() == '[' ? " where ',' or ']' should be"
                                                               : " where ',' or '}' should be"));
                }
                break;
        }
    }
    *where = faultat;
    *why = what;
    return false;
}

// A value starts at the character at hand: a whole string, number or literal, or the
// opening of a list or object.
bool Checker::value(Next* next) {
    const char c = text[at];
    if (c == '[' || c == '{') {
        if (static_cast<int>(open.size()) == jsondepthlimit)
            return refuse(at, "lists and objects nested more than " +
                                  std::to_string(jsondepthlimit) +
                                  " deep; a data file's go 3 deep");
        open.push_back(c);
        ++at;
        *next = c == '[' ? Next::valueorend : Next::nameorend;
        return true;
    }
    *next = Next::after;
    if (c == '"') return string();
    if (c == '-' || digit(c)) return number();
    if (letter(c)) return literal();
    return fail(at, here() + " where a value should be");
}

bool Checker::string() {
    const std::size_t start = at++;
    while (at < text.size()) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c == '"') {
            ++at;
            return true;
        }
        if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
            return fail(at, "control character (U+" + std::string(escaped + 2) +
                                ") in a string, where it is written " + escaped);
        }
        if (c == '\\') {
            if (!escape()) return false;
        } else {
            ++at;
        }
        if (at - start > jsonstringlimit + 1)
            return refuse(start, "a string of more than " + std::to_string(jsonstringlimit) +
                                     " bytes; a title is at most " + std::to_string(titlelimit) +
                                     " characters wide");
    }
    return fail(start, "a string that never ends");
}

// One escape, from its backslash: \" \\ \/ \b \f \n \r \t, or \u and four hexadecimal
// digits, a surrogate only as the first of a pair followed by the second.
bool Checker::escape() {
    const std::size_t start = at;
    auto code = [&](std::size_t from, unsigned* value) {
        if (text.compare(from, 2, "\\u") != 0 || from + 6 > text.size()) return false;
        *value = 0;
        for (std::size_t i = from + 2; i < from + 6; ++i) {
            const int d = hexdigit(text[i]);
            if (d < 0) return false;
            *value = *value * 16 + static_cast<unsigned>(d);
        }
        return true;
    };
    const char kind = start + 1 < text.size() ? text[start + 1] : '\0';
    if (kind != 'u') {
        if (std::string_view("\"\\/bfnrt").find(kind) == std::string_view::npos) {
            const std::size_t length = start + 1 < text.size() ? 2 : 1;
            return fail(start, "'" + echoed(text.substr(start, length)) + "' is not an escape");
        }
        at += 2;
        return true;
    }
    unsigned first = 0, second = 0;
    if (!code(start, &first))
        return fail(start, "'" + echoed(text.substr(start, 6)) + "' is not an escape");
    at += 6;
    // A character beyond U+FFFF is written as a pair of surrogates, high then low.
    if (first >= 0xDC00 && first <= 0xDFFF)
        return fail(start, "'" + std::string(text.substr(start, 6)) +
                               "' is the second half of a pair alone");
    if (first < 0xD800 || first > 0xDBFF) return true;
    if (!code(at, &second) || second < 0xDC00 || second > 0xDFFF)
        return fail(start, "'" + std::string(text.substr(start, 6)) +
                               "' is the first half of a pair alone");
    at += 6;
    return true;
}

// As RFC 8259 writes numbers: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?, and
// not too large for a double.
bool Checker::number() {
    const std::size_t start = at;
    auto digits = [&] {
        const std::size_t from = at;
        while (at < text.size() && digit(text[at])) ++at;
        return at > from;
    };
    bool ok = true;
    if (text[at] == '-') ++at;
    if (at < text.size() && text[at] == '0') {
        ++at;
    } else {
        ok = digits();
    }
    if (ok && at < text.size() && text[at] == '.') {
        ++at;
        ok = digits();
    }
    if (ok && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        ok = digits();
    }
    if (!ok) return fail(start, word(start) + " is not a number");
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string number(text.substr(start, at - start));
    if (std::isinf(strtod_l(number.c_str(), nullptr, c)))
        return refuse(start, "the number " + echoed(number) + " is too large to hold");
    return true;
}

bool Checker::literal() {
    for (const char* name : {"true", "false", "null"}) {
        const std::string_view literal(name);
        if (text.compare(at, literal.size(), literal) == 0) {
            at += literal.size();
            return true;
        }
    }
    return fail(at, word(at) +
                        " is not a value (true, false, null, a number, a string, a "
                        "list or an object)");
}

}  // namespace

bool jsonsyntax(std::string_view text, std::size_t* at, std::string* what) {
    return Checker(text).check(at, what);
}
