// The page's text conversion (app/cp866_table.cpp) against the C library's iconv, which
// the native programs convert with: the same verdict on every code point and on malformed
// UTF-8, at the same byte, and the same character for every byte the other way.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "app/cp866.h"

namespace {

std::string utf8of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | c >> 18);
        s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// iconv from UTF-8 (or from) to code: the output, or the offset of the first byte it
// refused.
struct Iconv {
    iconv_t cd;
    explicit Iconv(const char* to, const char* from = "UTF-8") : cd(iconv_open(to, from)) {}
    ~Iconv() { iconv_close(cd); }
    std::size_t convert(const std::string& text, std::string* out) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        std::string result(text.size() * 4 + 4, '\0');
        char* in = const_cast<char*>(text.data());
        char* put = result.data();
        std::size_t inleft = text.size(), outleft = result.size();
        const bool failed = iconv(cd, &in, &inleft, &put, &outleft) == static_cast<std::size_t>(-1);
        result.resize(result.size() - outleft);
        if (out != nullptr) *out = result;
        return failed ? static_cast<std::size_t>(in - text.data()) : std::string::npos;
    }
};

TEST(Cp866Table, EveryCodePointAsIconvConvertsIt) {
    Iconv cp866("CP866");
    ASSERT_NE(cp866.cd, reinterpret_cast<iconv_t>(-1));
    int held = 0, dropped = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string text = utf8of(c);
        std::string want, got, why;
        const bool converts = cp866.convert(text, &want) == std::string::npos;
        const bool ok = tocp866(text, &got, &why);
        if (!converts) {
            ASSERT_FALSE(ok) << std::hex << static_cast<unsigned>(c);
            ASSERT_EQ(why, characterwords(text, c) + " is not in the screen font (code page 866)");
            continue;
        }
        if (want.empty()) {  // iconv leaves it out: the tag characters
            ASSERT_TRUE(ok) << std::hex << static_cast<unsigned>(c) << ": " << why;
            ASSERT_EQ(got, "");
            ++dropped;
            continue;
        }
        ++held;
        ASSERT_EQ(want.size(), 1u) << std::hex << static_cast<unsigned>(c);
        const auto byte = static_cast<unsigned char>(want[0]);
        if (byte < 0x20 || byte == 0x7F) {
            ASSERT_FALSE(ok) << std::hex << static_cast<unsigned>(c);
            ASSERT_EQ(why, characterwords("", byte) + " cannot be shown");
        } else {
            ASSERT_TRUE(ok) << std::hex << static_cast<unsigned>(c) << ": " << why;
            ASSERT_EQ(got, want) << std::hex << static_cast<unsigned>(c);
        }
    }
    EXPECT_EQ(held, 256);  // one code point for each byte of the code page
    EXPECT_EQ(dropped, 128);
    // The first character the code page lacks is named, before a control character.
    std::string out, why;
    EXPECT_FALSE(tocp866("a\tb\xE2\x82\xAC", &out, &why));
    EXPECT_EQ(why, "'\xE2\x82\xAC' (U+20AC) is not in the screen font (code page 866)");
}

// Back to UTF-8: each byte is the character iconv gives it, which converts to that byte
// again; a text is its bytes' characters in turn.
TEST(Cp866Table, EveryByteBackToUtf8AsIconvConvertsIt) {
    Iconv utf8("UTF-8", "CP866");
    ASSERT_NE(utf8.cd, reinterpret_cast<iconv_t>(-1));
    std::string all, allwanted;
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        std::string want;
        ASSERT_EQ(utf8.convert(byte, &want), std::string::npos) << b;
        EXPECT_EQ(fromcp866(byte), want) << b;
        std::string again, why;
        if (b >= 0x20 && b != 0x7F) {
            EXPECT_TRUE(tocp866(want, &again, &why)) << b << ": " << why;
            EXPECT_EQ(again, byte) << b;
        }
        all += byte;
        allwanted += want;
    }
    EXPECT_EQ(fromcp866(all), allwanted);
    EXPECT_EQ(fromcp866(""), "");
}

TEST(Cp866Table, MalformedUtf8RefusedAtTheByteIconvRefuses) {
    Iconv utf32("UTF-32LE");
    ASSERT_NE(utf32.cd, reinterpret_cast<iconv_t>(-1));
    int compared = 0;
    auto check = [&](const std::string& bytes) {
        const std::string text = "ok " + bytes + " end";
        ASSERT_EQ(firstnotutf8(text), utf32.convert(text, nullptr)) << [&] {
            std::string hex;
            for (const char b : bytes) hex += std::to_string(static_cast<unsigned char>(b)) + " ";
            return hex;
        }();
        ++compared;
    };
    // Every one- and two-byte sequence; three and four bytes from every lead byte with
    // seconds of every kind and thirds and fourths at the edges of the continuation range,
    // and every sequence cut short at the end of the text.
    const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90,
                                   0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned b = 0; b < 256; ++b) {
            const std::string ab = {static_cast<char>(a), static_cast<char>(b)};
            check(ab);
            if (a < 0xE0) continue;
            for (const unsigned char c : edges) {
                check(ab + static_cast<char>(c));
                if (a < 0xF0) continue;
                for (const unsigned char d : {0x80, 0xBF, 0x41})
                    check(ab + static_cast<char>(c) + static_cast<char>(d));
            }
        }
        const std::string cut = "ok " + std::string(1, static_cast<char>(a));
        EXPECT_EQ(firstnotutf8(cut), utf32.convert(cut, nullptr));
    }
    EXPECT_GT(compared, 65536);
}

}  // namespace
