// The text's layout on the screen's cells and the glyph file's reader, on arbitrary bytes.
// The first byte chooses: 'g' reads the rest as a glyph file and looks up the code points
// its first bytes name; anything else lays the rest out as a data file's text and as a
// file's name, with the build's glyph file (PIECHART_GLYPH_FILE) when it is there, and
// draws what it gives. Besides the sanitizers' faults, it stops when a laid-out text breaks
// what the layout promises: a text in code page 866 as its bytes, a text for cells whose
// marks each carry one character whose glyph is handed on (or is the replacement glyph),
// its cells counted as the kit counts them, the same cells and kinds when only they are
// looked up (past a limit), a file's name never refused and never wider than its limit,
// a text cut short to a legend line's room as the legend with names cuts a name, every
// message one safe line, and a drawing that paints exactly the text's cells.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/cell_text.h"
#include "app/cp866.h"
#include "app/screen_text.h"
#include "furniture/glyph_file.h"
#include "platform/kit/cells.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "tests/support/safe_line.h"

namespace {

void require(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "text_layout_fuzzer: %s\n", what.c_str());
    std::abort();
}

// The glyph file as bytes in memory, named by a path the reader opens like any file.
void glyphfile(const std::uint8_t* data, std::size_t size) {
    const int fd = memfd_create("glyphs", 0);
    if (fd < 0) return;
    if (write(fd, data, size) == static_cast<ssize_t>(size)) {
        GlyphFile file({"/proc/self/fd/" + std::to_string(fd)});
        GlyphFile kindsonly({"/proc/self/fd/" + std::to_string(fd)});
        for (std::size_t i = 0; i + 3 <= size && i < 48; i += 3) {
            const char32_t code = (data[i] << 16 | data[i + 1] << 8 | data[i + 2]) % 0x110000;
            glyphformat::Kind kind;
            CellGlyph glyph{};
            std::string problem;
            if (!file.find(code, &kind, &glyph, &problem)) {
                require(!problem.empty() && problem.find('\n') == std::string::npos,
                        "a glyph file refused without a one-line reason");
                break;
            }
            require(kind <= glyphformat::lastkind, "a kind the format has not");
            glyphformat::Kind alone;
            if (kindsonly.find(code, &alone, nullptr, &problem))
                require(alone == kind, "another kind without the glyph");
            if (kind == glyphformat::narrow || kind == glyphformat::wide)
                require(glyph.code == code && glyph.cells == (kind == glyphformat::wide ? 2 : 1),
                        "a glyph of another code or width");
        }
    }
    close(fd);
}

// The text's cells, checked mark by mark against the glyphs handed on.
int checkedcells(const ScreenText& text, const std::vector<CellGlyph>& glyphs) {
    const std::string& b = text.bytes;
    int cells = 0;
    for (std::size_t at = 0; at < b.size();) {
        const char c = b[at];
        require(c != '\0', "a zero byte inside a text");
        if (c != narrowmark && c != widemark) {
            require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a control byte in a text");
            ++cells, ++at;
            continue;
        }
        // The lead byte says the length: a code page 866 byte after it may look like a
        // continuation byte (Cyrillic А is 0x80).
        const auto lead = at + 1 < b.size() ? static_cast<unsigned char>(b[at + 1]) : 0;
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const std::string utf8 = b.substr(at + 1, length);
        require(firstnotutf8(utf8) == std::string::npos && !utf8.empty(),
                "a mark without a character after it");
        char32_t code = static_cast<unsigned char>(utf8[0]) & (0x7Fu >> length);
        for (std::size_t i = 1; i < length; ++i) code = code << 6 | (utf8[i] & 0x3F);
        bool handed = code == 0xFFFD;
        for (const CellGlyph& g : glyphs)
            if (g.code == code) handed = g.cells == (c == widemark ? 2 : 1);
        require(handed, "a marked character whose glyph is not handed on");
        cells += c == widemark ? 2 : 1;
        at += 1 + length;
    }
    return cells;
}

// Draws the text at (100, 200) on a fresh kit: exactly its cells are painted, in the two
// colours, and nothing else.
void checkdrawing(const ScreenText& text, const std::vector<CellGlyph>& glyphs) {
    static Font font = [] {
        Font f{};
        f.width = 8;
        f.height = 16;
        for (int i = 0; i < 4096; ++i) f.data[i] = static_cast<std::uint8_t>(i * 37);
        return f;
    }();
    kit::reset();
    fontset(&font);
    glyphset(glyphs.data(), static_cast<int>(glyphs.size()));
    require(textcells(text.bytes.c_str()) == text.cells, "the kit counts other cells");
    drwstring(1, 14, 1, text.bytes.c_str(), 100, 200);
    const std::uint8_t* screen = kit::screen();
    const int right = 100 + 8 * text.cells;
    bool held = true;
    for (int y = 0; y < kit::screenheight; ++y)
        for (int x = 0; x < kit::screenwidth; ++x) {
            const bool inside = y >= 200 && y < 216 && x >= 100 && x < right;
            const std::uint8_t p = screen[y * kit::screenwidth + x];
            held = held && (inside ? p == 14 || p == 1 : p == 0);
        }
    require(held, "a pixel outside the text's cells, or one of neither colour inside");
    glyphset(nullptr, 0);
}

// The text cut short to a room of cells (from the ellipsis's width up, chosen by choice)
// as the legend with names cuts a name: the text itself when it fits; else a start of it
// and the ellipsis within the room, and the next character would not fit beside them.
void checkcut(const ScreenText& text, std::uint8_t choice, TextLayout& layout) {
    const std::string ellipsis = layout.ellipsis().bytes;
    const int dots = ellipsis == "..." ? 3 : 1;
    const int room = dots + choice % 40;
    ScreenText cut;
    cut.bytes = shortened(text.bytes, room, ellipsis);
    cut.cells = checkedcells(cut, layout.glyphs());
    require(cut.cells <= room, "a text cut short wider than its room");
    if (text.cells <= room) {
        require(cut.bytes == text.bytes, "a text that fits changed by the cut");
        return;
    }
    const std::size_t kept = cut.bytes.size() - ellipsis.size();
    require(cut.bytes.size() >= ellipsis.size() &&
                cut.bytes.compare(kept, ellipsis.size(), ellipsis) == 0 &&
                text.bytes.compare(0, kept, cut.bytes, 0, kept) == 0,
            "a text cut short is not a start of it and the ellipsis");
    const char next = text.bytes[kept];
    const int nextcells = next == widemark ? 2 : 1;
    require(cut.cells + nextcells > room, "a text cut shorter than its room needs");
    checkdrawing(cut, layout.glyphs());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 4096) return 0;
    if (data[0] == 'g') {
        glyphfile(data + 1, size - 1);
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    static GlyphFile glyphs({PIECHART_GLYPH_FILE});
    TextLayout layout(&glyphs);

    ScreenText name = layout.filename(bytes, 77);
    require(name.cells <= 77, "a file's name wider than its limit");
    require(safeline(name.firstreplaced), "a replaced character's words are not one safe line");
    require(checkedcells(name, layout.glyphs()) == name.cells, "a name's cells miscounted");
    if (name.cells <= 77) checkdrawing(name, layout.glyphs());

    if (bytes.find('\0') != std::string::npos) return 0;
    ScreenText text;
    std::string reason;
    if (firstnotutf8(bytes) != std::string::npos) {
        // Bytes that are not UTF-8 (a --title as the shell passed it) are refused as such.
        require(!layout.layout(bytes, 1 << 20, &text, &reason) &&
                    reason.rfind("not UTF-8 text (byte 0x", 0) == 0,
                "bytes that are not UTF-8 laid out, or refused for another reason");
        return 0;
    }
    if (!layout.layout(bytes, 1 << 20, &text, &reason)) {
        require(!reason.empty() && safeline(reason) && reason.size() < 600,
                "refused without a safe one-line reason");
        return 0;
    }
    require(safeline(text.firstreplaced), "a replaced character's words are not one safe line");
    require(text.bytes.size() <= 5 * static_cast<std::size_t>(std::max(text.cells, 0)),
            "more than five bytes a cell");
    // Within a limit, the same text; past it the same cells and no bytes.
    TextLayout limited(&glyphs);
    ScreenText within;
    const int limit = 49;
    require(limited.layout(bytes, limit, &within, &reason), "refused only within a limit");
    require(within.cells == text.cells, "other cells within a limit");
    require(within.bytes == (text.cells <= limit ? text.bytes : ""), "other bytes within a limit");
    require(limited.glyphs().size() <= static_cast<std::size_t>(limit) + 1,
            "more glyphs kept than a limit's cells take");
    require(checkedcells(text, layout.glyphs()) == text.cells, "a text's cells miscounted");
    std::string cp866, why;
    if (tocp866(tonfc(bytes), &cp866, &why)) require(text.bytes == cp866, "code page 866 changed");
    if (text.cells <= 128) checkdrawing(text, layout.glyphs());
    checkcut(text, data[0], layout);
    return 0;
}
