// The readers' JSON check (json_syntax.h) against nlohmann/json's parser, on seeded random
// texts: small JSON values of every kind, some of them with a character put in, taken out
// or changed. Both must accept the same texts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "app/cp866.h"
#include "app/json_syntax.h"

namespace {

// Builds texts from one seeded generator, so each text depends on the draws before it and the same
// build repeats the whole run. value() recurses through lists and objects, and mutated() then
// damages a finished text.
class Texts {
  public:
    explicit Texts(unsigned seed) : random(seed) {}

    std::string value(int depth) {
        // Below depth 4 all seven cases can come up; from depth 4 on only 0 to 4 can, none of
        // which recurses, so nesting ends.
        switch (pick(depth < 4 ? 7 : 5)) {
            case 0:
                // The misspelt words make some texts invalid without any mutation.
                return pickof({"true", "false", "null", "nul", "True"});
            case 1:
                return number();
            case 2:
            case 3:
                return string();
            case 4:
                return pickof({"[]", "{}", "[ ]", "{ }"});
            case 5: {
                std::string list = "[";
                for (int n = pick(4), i = 0; i < n; ++i)
                    list += (i == 0 ? "" : ",") + space() + value(depth + 1) + space();
                return list + "]";
            }
            default: {
                std::string object = "{";
                for (int n = pick(4), i = 0; i < n; ++i)
                    object += (i == 0 ? "" : ",") + space() + string() + space() + ":" + space() +
                              value(depth + 1);
                return object + space() + "}";
            }
        }
    }

    // The text, or one character of it changed.
    std::string mutated(std::string text) {
        const std::string alphabet = "{}[]:,\"\\ \t\n\r0123456789-+.eEtrufalsnx/";
        // The position may be one past the end: for a three-character text it is 0 to 3. An
        // insertion there appends, while erasing or replacing leaves the text as it was.
        const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        const char c = alphabet[random() % alphabet.size()];
        switch (pick(4)) {
            case 0:
                return text.insert(at, 1, c);
            case 1:
                return at < text.size() ? text.erase(at, 1) : text;
            case 2:
                return at < text.size() ? text.replace(at, 1, 1, c) : text;
            default:
                return text;
        }
    }

  private:
    std::mt19937 random;

    // Gives 0 to n - 1; n must be above zero, as it is the divisor.
    int pick(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
    std::string pickof(std::initializer_list<const char*> choices) {
        return *(choices.begin() + pick(static_cast<int>(choices.size())));
    }
    // A choice listed twice is twice as likely: two draws in six give no space.
    std::string space() { return pickof({"", "", " ", "\n", "\r\n", "\t"}); }
    std::string number() {
        std::string n = pickof({"", "", "-"});
        n += pickof({"0", "1", "12", "07", "9999999999999999999999", ""});
        if (pick(3) == 0) n += pickof({".5", ".", ".25"});
        // The exponents test range as well as grammar: 1e999 overflows a double and the library
        // refuses it, but 0e999 is zero and passes.
        if (pick(3) == 0) n += pickof({"e3", "E-2", "e+", "e999", "e-999", "e400"});
        return n;
    }
    std::string string() {
        std::string s = "\"";
        for (int n = pick(5), i = 0; i < n; ++i)
            s += pickof({"a", "Ж", " ", "\\\"", "\\\\", "\\/", "\\n", "\\u0416", "\\u00e9",
                         "\\ud83d\\ude00", "\\ud83d", "\\ude00", "\\x", "\\u12", "\t", "\x7f"});
        return s + "\"";
    }
};

TEST(JsonAgreement, TheCheckAcceptsWhatTheLibraryAccepts) {
    Texts texts(8259);
    int accepted = 0, refused = 0;
    for (int n = 0; n < 40000; ++n) {
        std::string text = texts.value(0);
        if (n % 2 == 1) text = texts.mutated(text);
        // Mutation works on bytes, so it can split the two-byte Ж; such texts count on neither
        // side.
        if (firstnotutf8(text) != std::string::npos) continue;  // refused before the check
        std::size_t at = 0;
        std::string what;
        const bool ours = jsonsyntax(text, &at, &what);
        const bool library = nlohmann::json::accept(text);
        ASSERT_EQ(ours, library) << text << "\n" << what;
        ASSERT_LE(at, text.size());
        (ours ? accepted : refused) += 1;
    }
    // Agreement would mean little if nearly all texts fell on one side, so both outcomes must be
    // common.
    EXPECT_GT(accepted, 5000);
    EXPECT_GT(refused, 5000);
}

}  // namespace
