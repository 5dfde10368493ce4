// The readers' decoding of the encodings they take (app/text_encoding.cpp) against the C
// library's iconv: UTF-16 and UTF-32, which every build decodes itself, on seeded random
// texts; and, built with the page's readers, the tables of single-byte encodings on every
// byte. Each gives iconv's text, or refuses where iconv does, at the same line and byte.
#include <gtest/gtest.h>
#include <iconv.h>

#include <random>
#include <string>

#include "app/text_encoding.h"

namespace {

// What iconv makes of bytes from an encoding to UTF-8: the text, or the refusal in the
// readers' words, and its line.
struct Expected {
    bool ok = false;
    std::string text;
    int line = 0;
    std::string what;
};

Expected byiconv(const std::string& bytes, const std::string& encoding) {
    Expected e;
    iconv_t cd = iconv_open("UTF-8", encoding.c_str());
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << encoding;
    std::string out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    char* put = out.data();
    std::size_t inleft = bytes.size(), room = out.size();
    const bool converted = iconv(cd, &in, &inleft, &put, &room) != static_cast<std::size_t>(-1);
    const int error = errno;
    iconv_close(cd);
    out.resize(out.size() - room);
    if (!converted) {
        e.line = lineat(out, out.size());
        e.what = "not " + encoding + " text";
        if (error == EILSEQ) {
            char byte[24];
            std::snprintf(byte, sizeof byte, " (byte 0x%02X)", static_cast<unsigned char>(*in));
            e.what += byte;
        } else {
            e.what += ": it ends in the middle of a character";
        }
        return e;
    }
    if (out.starts_with("\xEF\xBB\xBF")) out.erase(0, 3);
    if (const std::size_t zero = out.find('\0'); zero != std::string::npos) {
        e.line = lineat(out, zero);
        e.what = "a zero character, which no text holds";
        return e;
    }
    e.ok = true;
    e.text = out;
    return e;
}

void expectasiconv(const std::string& bytes, const std::string& encoding) {
    const Expected want = byiconv(bytes, encoding);
    DecodedText got;
    int line = 0;
    std::string what;
    const bool ok = decodetext(bytes, encoding, &got, &line, &what);
    std::string shown;
    for (const char c : bytes) shown += std::to_string(static_cast<unsigned char>(c)) + " ";
    ASSERT_EQ(ok, want.ok) << encoding << ": " << shown << what << " / " << want.what;
    if (ok) {
        ASSERT_EQ(got.text(), want.text) << encoding << ": " << shown;
    } else {
        ASSERT_EQ(what, want.what) << encoding << ": " << shown;
        ASSERT_EQ(line, want.line) << encoding << ": " << shown;
    }
}

TEST(Encodings, UnicodeAsIconvDecodesIt) {
    std::mt19937 random(16);
    // Bytes that make line ends, surrogates of both halves, byte-order marks, zeros and
    // code points beyond U+10FFFF come up often.
    const unsigned char pieces[] = {0x00, 0x0A, 0x0D, 0x41, 0xD8, 0xDB, 0xDC, 0xDF,
                                    0xFE, 0xFF, 0x11, 0x10, 0x04, 0x30, 0x20, 0xAC};
    const char* names[] = {"UTF-16LE", "UTF-16BE", "UTF-16", "utf-16le",
                           "UTF-32LE", "UTF-32BE", "UTF-32"};
    for (int n = 0; n < 40000; ++n) {
        std::string bytes;
        const int length = static_cast<int>(random() % 13);
        for (int i = 0; i < length; ++i) bytes += static_cast<char>(pieces[random() % 16]);
        expectasiconv(bytes, names[n % 7]);
    }
}

// The encodings a refusal suggests, from text as each code page writes it.
TEST(Encodings, TheLikelyOnesFromTheBytes) {
    const struct {
        std::string bytes;
        const char* likely;
    } cases[] = {
        {"Miete;850,50 \x80\nB\xe4"
         "ckerei;12\nStra\xdf"
         "e;3\n",
         "windows-1252"},
        {"Cat\xe9gorie;Montant\nLoyer;1\xa0"
         "250,00 \x80\n",
         "windows-1252"},
        // Polish as windows-1250 writes it.
        {"Czynsz;1200\nJedzenie;450\nTransport publiczny;120\n\xa3\xb9"
         "czno\x9c\xe6;80\n"
         "Op\xb3"
         "aty za \xbf\xb3obek;300\n",
         "windows-1250 or windows-1252"},
        {"\xc0\xf0\xe5\xed\xe4\xe0;3\n\xd1\xe2\xff\xe7\xfc;1\n", "windows-1251 or koi8-r"},
        {"\xe1\xd2\xc5\xce\xc4\xc1;3\n\xf3\xd7\xd1\xda\xd8;1\n", "koi8-r or windows-1251"},
        {"\x80\xe0\xa5\xad\xa4\xa0;3\n\x91\xa2\xef\xa7\xec;1\n", "cp866"},
    };
    for (const auto& c : cases) EXPECT_EQ(likelyencodings(c.bytes), c.likely) << c.bytes;
}

#ifdef PIECHART_ENCODING_TABLES

struct ByteTable {
    const char* names[10];
    char16_t upper[128];
};

constexpr ByteTable bytetables[] = {
#include "encoding_tables.inc"
};

TEST(Encodings, TablesAsIconvConvertThem) {
    int names = 0;
    for (const ByteTable& table : bytetables) {
        for (const char* name : table.names) {
            if (name == nullptr) continue;
            ++names;
            for (int byte = 0; byte < 256; ++byte)
                expectasiconv(std::string("a\r\n") + static_cast<char>(byte) + "b", name);
            // Upper case as the documents write the names.
            std::string upper = name;
            for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            expectasiconv("a\xE9\x80\x81\xFF", upper);
        }
    }
    EXPECT_GT(names, 60);
}

#endif

}  // namespace
