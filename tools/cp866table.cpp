// cp866table OUTPUT: writes the table of code page 866 that the page's program converts
// the user's text with (app/cp866_table.cpp), as the C library's iconv gives it: one
// "{code point, byte}," line for every code point iconv turns into a single byte, and a
// byte of -1 for those it leaves out (the tag characters), in order of code point. The native
// programs convert through iconv itself, so the table is how both say the same. The file is made
// as every output is (platform/files/output_file.h), whole or not at all.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files/output_file.h"

namespace {

// Each code point through iconv, from UTF-32 to CP866.
std::string maketable(std::string* reason) {
    iconv_t cd = iconv_open("CP866", "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        *reason = std::string("iconv cannot convert to CP866: ") + std::strerror(errno);
        return "";
    }
    std::string table =
        "// Made by tools/cp866table from the C library's iconv: every code point that code\n"
        "// page 866 holds, and its byte (-1: iconv leaves it out), in order of code point.\n";
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) continue;  // no character of their own
        char in[4], out[8];
        for (int i = 0; i < 4; ++i) in[i] = static_cast<char>(code >> (8 * i) & 0xFF);
        char* from = in;
        char* to = out;
        std::size_t inleft = sizeof in, outleft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const bool converted = iconv(cd, &from, &inleft, &to, &outleft) == 0 && inleft == 0;
        const std::size_t length = sizeof out - outleft;
        if (!converted || length > 1) continue;
        char line[40];
        if (length == 0) {
            std::snprintf(line, sizeof line, "{0x%04X, -1},\n", static_cast<unsigned>(code));
        } else {
            std::snprintf(line, sizeof line, "{0x%04X, 0x%02X},\n", static_cast<unsigned>(code),
                          static_cast<unsigned>(static_cast<unsigned char>(out[0])));
        }
        table += line;
    }
    iconv_close(cd);
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cp866table OUTPUT\n");
        return 2;
    }
    std::string reason;
    const std::string table = maketable(&reason);
    if (table.empty()) {
        std::fprintf(stderr, "cp866table: %s\n", reason.c_str());
        return 1;
    }
    if (!writefile(argv[1], table, &reason)) {
        std::fprintf(stderr, "cp866table: cannot write %s: %s\n", argv[1], reason.c_str());
        return 1;
    }
    return 0;
}
