// encodingtables OUTPUT: writes the tables of the single-byte encodings the page's program
// reads data files in (app/text_encoding.cpp), as the C library's iconv gives them: for
// each, the names --encoding takes for it (compared without case or punctuation) and the
// code point of each byte from 0x80 up, 0xFFFF for a byte iconv refuses. The native
// programs convert through iconv itself, so the tables are how both say the same; the
// page is spared a C library's iconv with every East Asian encoding in it. The file is
// made whole or not at all (platform/files).
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/output_file.h"

namespace {

struct Encoding {
    const char* iconvname;
    std::vector<std::string> names;  // the first as the messages write it
};

// The single-byte encodings spreadsheets and older systems save text in: the ISO 8859
// series, the Windows code pages, KOI8, the DOS code pages and the Macintosh's (not
// windows-1255 nor windows-1258, whose letters iconv joins with the accents after them
// into one character, which no table of bytes does), each with
// names the C library's iconv knows it by (checked below), so that a name the page takes
// is one the desktop programs take too.
const Encoding encodings[] = {
    {"ISO-8859-1", {"iso-8859-1", "latin1", "l1", "cp819", "ibm819"}},
    {"ISO-8859-2", {"iso-8859-2", "latin2", "l2"}},
    {"ISO-8859-3", {"iso-8859-3", "latin3", "l3"}},
    {"ISO-8859-4", {"iso-8859-4", "latin4", "l4"}},
    {"ISO-8859-5", {"iso-8859-5", "cyrillic"}},
    {"ISO-8859-6", {"iso-8859-6", "arabic"}},
    {"ISO-8859-7", {"iso-8859-7", "greek"}},
    {"ISO-8859-8", {"iso-8859-8", "hebrew"}},
    {"ISO-8859-9", {"iso-8859-9", "latin5", "l5"}},
    {"ISO-8859-10", {"iso-8859-10", "latin6", "l6"}},
    {"ISO-8859-11", {"iso-8859-11"}},
    {"ISO-8859-13", {"iso-8859-13", "latin7", "l7"}},
    {"ISO-8859-14", {"iso-8859-14", "latin8", "l8"}},
    {"ISO-8859-15", {"iso-8859-15", "latin9", "latin-9"}},
    {"ISO-8859-16", {"iso-8859-16", "latin10", "l10"}},
    {"WINDOWS-1250", {"windows-1250", "cp1250", "ms-ee"}},
    {"WINDOWS-1251", {"windows-1251", "cp1251", "ms-cyrl"}},
    {"WINDOWS-1252", {"windows-1252", "cp1252", "ms-ansi"}},
    {"WINDOWS-1253", {"windows-1253", "cp1253"}},
    {"WINDOWS-1254", {"windows-1254", "cp1254"}},
    {"WINDOWS-1256", {"windows-1256", "cp1256"}},
    {"WINDOWS-1257", {"windows-1257", "cp1257"}},
    {"KOI8-R", {"koi8-r", "koi8r"}},
    {"KOI8-U", {"koi8-u", "koi8u"}},
    {"CP437", {"cp437", "ibm437", "437"}},
    {"CP850", {"cp850", "ibm850", "850"}},
    {"CP866", {"cp866", "ibm866", "866"}},
    {"MACINTOSH", {"macintosh", "mac"}},
    {"ASCII", {"ascii", "us-ascii", "ansi_x3.4-1968"}},
};

// The ISO 8859 names as they are also written: iso8859-1, iso_8859-1, iso88591.
std::vector<std::string> allnames(const Encoding& e) {
    std::vector<std::string> names = e.names;
    const std::string first = e.names.front();
    if (first.starts_with("iso-8859-")) {
        const std::string part = first.substr(9);
        for (const char* form : {"iso8859-", "iso_8859-", "iso8859"}) {
            iconv_t known = iconv_open("UTF-32LE", (form + part).c_str());
            if (known == reinterpret_cast<iconv_t>(-1)) continue;  // not every form of each
            iconv_close(known);
            names.push_back(form + part);
        }
    }
    return names;
}

// The code point of each byte from 0x80 up, through iconv from the encoding to UTF-32.
bool maketable(const Encoding& e, std::string* table, std::string* reason) {
    iconv_t cd = iconv_open("UTF-32LE", e.iconvname);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        *reason =
            std::string("iconv cannot convert from ") + e.iconvname + ": " + std::strerror(errno);
        return false;
    }
    *table += "{{";
    const std::vector<std::string> names = allnames(e);
    for (std::size_t i = 0; i < names.size(); ++i) {
        iconv_t known = iconv_open("UTF-32LE", names[i].c_str());
        if (known == reinterpret_cast<iconv_t>(-1)) {
            *reason = "iconv does not know " + names[i] + ", a name of " + e.iconvname;
            iconv_close(cd);
            return false;
        }
        iconv_close(known);
        *table += std::string(i == 0 ? "" : ", ") + "\"" + names[i] + "\"";
    }
    *table += "}, {";
    for (int byte = 0; byte < 256; ++byte) {
        char in = static_cast<char>(byte);
        unsigned char out[8];
        char* from = &in;
        char* to = reinterpret_cast<char*>(out);
        std::size_t inleft = 1, outleft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const bool converted = iconv(cd, &from, &inleft, &to, &outleft) == 0 && inleft == 0 &&
                               sizeof out - outleft == 4;
        const unsigned code =
            converted ? out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24 : 0xFFFF;
        // Every table holds ASCII below 0x80; only the rest is written.
        if (byte < 0x80) {
            if (code != static_cast<unsigned>(byte)) {
                *reason = std::string(e.iconvname) + " is not ASCII below 0x80";
                iconv_close(cd);
                return false;
            }
            continue;
        }
        if (code > 0xFFFF) {
            *reason = std::string(e.iconvname) + " has a byte beyond U+FFFF";
            iconv_close(cd);
            return false;
        }
        char number[12];
        std::snprintf(number, sizeof number, "%s0x%04X", byte == 0x80 ? "" : ", ", code);
        *table += number;
    }
    *table += "}},\n";
    iconv_close(cd);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: encodingtables OUTPUT\n");
        return 2;
    }
    std::string table =
        "// Made by tools/encodingtables from the C library's iconv: the names of each\n"
        "// single-byte encoding and the code points of its bytes from 0x80 up (0xFFFF:\n"
        "// iconv refuses the byte).\n";
    std::string reason;
    for (const Encoding& e : encodings) {
        if (!maketable(e, &table, &reason)) {
            std::fprintf(stderr, "encodingtables: %s\n", reason.c_str());
            return 1;
        }
    }
    if (!writefile(argv[1], table, &reason)) {
        std::fprintf(stderr, "encodingtables: cannot write %s: %s\n", argv[1], reason.c_str());
        return 1;
    }
    return 0;
}
