#include "tools/glyph_tool.h"

#include <unistd.h>
#include <utf8proc.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>
#include <system_error>

#include "furniture/glyph_format.h"
#include "platform/files/output_file.h"
#include "tools/psf_file.h"

namespace {

namespace fs = std::filesystem;
using namespace glyphformat;
using Blocks = std::map<unsigned, std::vector<std::uint8_t>>;

int hexdigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The characters the font record holds: the screen shows them through it, never here.
std::set<char32_t> cp866characters() {
    std::set<char32_t> all;
    for (int c = 0; c < 256; ++c) all.insert(cp866tounicode(static_cast<std::uint8_t>(c)));
    return all;
}

// What Unicode says of a character that matters to the screen: whether it is a control
// character (no glyph, refused), a letter of a right-to-left script (Hebrew, Arabic and
// the rest: bidirectional class R or AL, refused as it would show in the wrong order),
// or wide (East Asian Width W or F, as utf8proc gives it: two cells).
bool iscontrol(char32_t c) {
    return utf8proc_category(static_cast<utf8proc_int32_t>(c)) == UTF8PROC_CATEGORY_CC;
}
bool isrighttoleft(char32_t c) {
    const auto bidi = utf8proc_get_property(static_cast<utf8proc_int32_t>(c))->bidi_class;
    return bidi == UTF8PROC_BIDI_CLASS_R || bidi == UTF8PROC_BIDI_CLASS_AL;
}
bool iswide(char32_t c) {
    return utf8proc_charwidth(static_cast<utf8proc_int32_t>(c)) == 2;
}

// A glyph as the file holds it: 16 bytes for one cell, 32 for two. An 8-pixel glyph of a
// wide character stands in the middle of its two cells.
std::vector<std::uint8_t> asstored(const std::uint8_t* rows, bool sixteen, bool twocells) {
    std::vector<std::uint8_t> out;
    for (int r = 0; r < 16; ++r) {
        if (sixteen) {
            out.push_back(rows[2 * r]);
            out.push_back(rows[2 * r + 1]);
        } else if (twocells) {
            out.push_back(static_cast<std::uint8_t>(rows[r] >> 4));
            out.push_back(static_cast<std::uint8_t>(rows[r] << 4));
        } else {
            out.push_back(rows[r]);
        }
    }
    return out;
}

// One file made whole or not at all (platform/files/output_file.h), or false with the
// reason naming it.
bool writebytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                std::string* reason) {
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string why;
    if (writefile(path, view, &why)) return true;
    *reason = "cannot write " + path + ": " + why;
    return false;
}

std::string blockname(unsigned block) {
    char name[16];
    std::snprintf(name, sizeof name, "%04x.glyphs", block);
    return name;
}

// The output: the glyph file is made as every file is (writebytes). A folder of blocks
// is made whole beside its place under a temporary name, each block a file made so, and
// renamed into place once complete; it replaces only an empty folder or such a folder
// (one with blocks.json), and a file, a link or anything else there is refused.
bool writeoutput(const std::string& output, const Blocks& blocks, bool split, std::string* reason) {
    if (!split) return writebytes(output, glyphfilebytes(blocks), reason);
    std::error_code failed;
    const fs::file_status there = fs::symlink_status(output, failed);
    const bool blocksfolder =
        fs::is_directory(there) &&
        (fs::is_empty(output, failed) || fs::exists(fs::path(output) / "blocks.json", failed));
    if (fs::exists(there) && !blocksfolder) {
        *reason = output + ": not a folder of glyph blocks";
        return false;
    }
    const std::string temporary = output + ".part." + std::to_string(::getpid());
    if (!fs::create_directory(temporary, failed)) {
        *reason = "cannot create " + temporary + ": " + failed.message();
        return false;
    }
    bool ok = true;
    std::string list = "[";
    for (const auto& [number, bytes] : blocks) {
        ok = ok && writebytes((fs::path(temporary) / blockname(number)).string(),
                              glyphfilebytes({{number, bytes}}), reason);
        list += (list.size() > 1 ? "," : "") + std::to_string(number);
    }
    list += "]\n";
    ok = ok && writebytes((fs::path(temporary) / "blocks.json").string(),
                          std::vector<std::uint8_t>(list.begin(), list.end()), reason);
    if (ok && fs::exists(there)) fs::remove_all(output, failed);
    if (ok && std::rename(temporary.c_str(), output.c_str()) != 0) {
        *reason = "cannot rename " + temporary + " to " + output + ": " + std::strerror(errno);
        ok = false;
    }
    if (!ok) fs::remove_all(temporary, failed);
    return ok;
}

}  // namespace

bool readunifonthex(const std::string& text, HexGlyphs* glyphs, std::string* reason) {
    std::size_t at = 0;
    for (int line = 1; at < text.size(); ++line) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(at, end - at);
        at = end + 1;
        if (!row.empty() && row.back() == '\r') row.pop_back();
        if (row.empty()) continue;
        const std::size_t colon = row.find(':');
        const std::size_t digits = colon == std::string::npos ? 0 : row.size() - colon - 1;
        bool good = colon >= 4 && colon <= 6 && (digits == 32 || digits == 64);
        char32_t code = 0;
        std::vector<std::uint8_t> bits;
        for (std::size_t i = 0; good && i < colon; ++i) {
            good = hexdigit(row[i]) >= 0;
            code = code << 4 | static_cast<char32_t>(std::max(hexdigit(row[i]), 0));
        }
        for (std::size_t i = colon + 1; good && i + 1 < row.size(); i += 2) {
            good = hexdigit(row[i]) >= 0 && hexdigit(row[i + 1]) >= 0;
            bits.push_back(static_cast<std::uint8_t>(hexdigit(row[i]) << 4 | hexdigit(row[i + 1])));
        }
        if (!good || code > 0x10FFFF) {
            *reason = "line " + std::to_string(line) +
                      ": not a Unifont glyph (XXXX: and 32 or 64 hex digits)";
            return false;
        }
        glyphs->emplace(code, std::move(bits));  // the first glyph of a code point stays
    }
    return true;
}

Blocks makeglyphblocks(const PsfUnicode& console, const HexGlyphs& unifont) {
    const std::set<char32_t> cp866 = cp866characters();
    Blocks blocks;
    for (unsigned number = 0; number < blocklimit; ++number) {
        std::vector<std::uint8_t> block(blockcodes, none), bitmaps;
        bool any = false;
        for (unsigned i = 0; i < blockcodes; ++i) {
            const char32_t c = number << 8 | i;
            if (cp866.count(c) != 0 || iscontrol(c)) continue;
            std::vector<std::uint8_t> stored;
            if (isrighttoleft(c)) {
                block[i] = righttoleft;
            } else if (const auto own = console.glyphs.find(c); own != console.glyphs.end()) {
                stored = asstored(own->second.data(), false, iswide(c));
            } else if (const auto uni = unifont.find(c); uni != unifont.end()) {
                stored = asstored(uni->second.data(), uni->second.size() == widebytes,
                                  iswide(c) || uni->second.size() == widebytes);
            } else {
                continue;
            }
            if (!stored.empty()) block[i] = stored.size() == widebytes ? wide : narrow;
            bitmaps.insert(bitmaps.end(), stored.begin(), stored.end());
            any = true;
        }
        if (!any) continue;
        block.insert(block.end(), bitmaps.begin(), bitmaps.end());
        blocks.emplace(number, std::move(block));
    }
    return blocks;
}

std::vector<std::uint8_t> glyphfilebytes(const Blocks& blocks) {
    std::vector<std::uint8_t> out(magic, magic + sizeof magic);
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    put(version, 2);
    put(static_cast<std::uint32_t>(blocks.size()), 2);
    std::uint32_t offset = static_cast<std::uint32_t>(headerbytes + entrybytes * blocks.size());
    for (const auto& [number, bytes] : blocks) {
        put(number, 2);
        put(offset, 4);
        put(static_cast<std::uint32_t>(bytes.size()), 4);
        offset += static_cast<std::uint32_t>(bytes.size());
    }
    for (const auto& [number, bytes] : blocks) out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

int makeglyphfile(const std::string& psfpath, const std::string& hexpath, const std::string& output,
                  bool split) {
    std::vector<std::uint8_t> psf;
    std::string reason;
    if (!readpsfpath(psfpath, psf, reason)) {
        std::fprintf(stderr, "psf2rk: %s: %s\n", psfpath.c_str(), reason.c_str());
        return 1;
    }
    const PsfUnicode console = psfunicode(psf);
    if (!console.ok) {
        std::fprintf(stderr, "psf2rk: %s: %s\n", psfpath.c_str(), console.reason.c_str());
        return 1;
    }
    std::ifstream in(hexpath, std::ios::binary);
    std::string text(maxhexbytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (!in && !in.eof()) {
        std::fprintf(stderr, "psf2rk: %s: cannot read it\n", hexpath.c_str());
        return 1;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxhexbytes) {
        std::fprintf(stderr, "psf2rk: %s: larger than 16 MB, more than any Unifont\n",
                     hexpath.c_str());
        return 1;
    }
    HexGlyphs unifont;
    if (!readunifonthex(text, &unifont, &reason)) {
        std::fprintf(stderr, "psf2rk: %s: %s\n", hexpath.c_str(), reason.c_str());
        return 1;
    }
    if (!writeoutput(output, makeglyphblocks(console, unifont), split, &reason)) {
        std::fprintf(stderr, "psf2rk: %s\n", reason.c_str());
        return 1;
    }
    return 0;
}
