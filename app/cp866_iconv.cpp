// The screen font's text through the C library's iconv: UTF-8 checked by converting it to
// UTF-32, and converted to code page 866.
#include <iconv.h>

#include <cerrno>
#include <string>
#include <utility>

#include "app/cp866.h"

namespace {

// One iconv conversion of the whole text, a piece of output at a time, so that checking a
// file of 1 MB holds no 4 MB of UTF-32. Returns the offset in text of the first byte that
// could not be converted, or npos; out (when given) gets what was converted before it.
std::size_t convert(const char* to, const std::string& text, std::string* out,
                    const char* from = "UTF-8") {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    char* in = const_cast<char*>(text.data());
    std::size_t inleft = text.size();
    std::size_t failed = std::string::npos;
    char piece[4096];
    if (out != nullptr) out->clear();
    while (inleft > 0) {
        char* put = piece;
        std::size_t outleft = sizeof piece;
        const bool stopped =
            iconv(cd, &in, &inleft, &put, &outleft) == static_cast<std::size_t>(-1);
        if (out != nullptr) out->append(piece, put);
        if (stopped && errno != E2BIG) {
            failed = static_cast<std::size_t>(in - text.data());
            break;
        }
    }
    iconv_close(cd);
    return failed;
}

// The character of valid UTF-8 text that starts at offset at, and its code point.
std::string characterat(const std::string& text, std::size_t at, unsigned* code) {
    std::string utf32;
    std::size_t length = 1;
    while (at + length < text.size() &&
           (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
        ++length;
    const std::string ch = text.substr(at, length);
    convert("UTF-32LE", ch, &utf32);
    *code = 0;
    for (std::size_t i = 0; i < 4 && i < utf32.size(); ++i)
        *code |= static_cast<unsigned>(static_cast<unsigned char>(utf32[i])) << (8 * i);
    return ch;
}

}  // namespace

std::size_t firstnotutf8(const std::string& text) {
    return convert("UTF-32LE", text, nullptr);
}

std::string fromcp866(const std::string& cp866) {
    std::string utf8;
    convert("UTF-8", cp866, &utf8, "CP866");
    return utf8;
}

bool tocp866(const std::string& utf8, std::string* cp866, std::string* reason) {
    std::string out;
    const std::size_t failed = convert("CP866", utf8, &out);
    if (failed != std::string::npos) {
        unsigned code = 0;
        const std::string ch = characterat(utf8, failed, &code);
        *reason = characterwords(ch, code) + " is not in the screen font (code page 866)";
        return false;
    }
    for (const char byte : out) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x20 || c == 0x7F) {
            *reason = characterwords("", c) + " cannot be shown";
            return false;
        }
    }
    *cp866 = std::move(out);
    return true;
}
