/*
 * Turns UTF-8 text into the bytes and cell counts the screen draws, and turns such bytes back into
 * UTF-8. Both layouts take one character at a time and get a piece for it: a plain code page 866
 * byte, a mark followed by the character's UTF-8, or the replacement glyph. The strict layout
 * stops at the first character it must refuse, while the one for file names puts a replacement
 * there and goes on. Glyphs looked up in full gather in one map across texts, so they are
 * collected after the last text is laid out.
 */
#include "app/screen_text.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/cell_text.h"
#include "app/cp866.h"
#include "app/utf8.h"

namespace {

using glyphformat::Kind;

// Each character stands here twice, as the code its glyph is looked up by and as the UTF-8 put in
// the text, so the two change together.
constexpr char32_t replacementcode = 0xFFFD;
constexpr char replacementutf8[] = "\xEF\xBF\xBD";
constexpr char32_t ellipsiscode = 0x2026;
constexpr char ellipsisutf8[] = "\xE2\x80\xA6";

// The mark must agree with the cells counted for the piece; cellsutf8 relies on it to find where a
// character's UTF-8 begins.
std::string mark(int cells, const std::string& utf8) {
    return (cells == 2 ? widemark : narrowmark) + utf8;
}

}  // namespace

std::string cellsutf8(const std::string& text) {
    std::string utf8;
    std::size_t at = 0;
    while (at < text.size()) {
        // With "A", a wide mark, a three-byte character and "B", the run "A" ends at 1, the
        // character is copied from 2, and at becomes 1 + 1 + 3 = 5, where "B" starts the next run.
        // Between two marked characters the run is empty.
        std::size_t from = at;
        while (at < text.size() && text[at] != narrowmark && text[at] != widemark) ++at;
        utf8 += fromcp866(text.substr(from, at - from));
        if (at == text.size()) break;
        char32_t code = 0;
        const std::size_t length = decodeutf8(text, at + 1, &code);
        utf8 += text.substr(at + 1, length);  // a mark without a character leaves nothing
        at += 1 + length;
    }
    return utf8;
}

bool TextLayout::glyph(char32_t code, bool full, Kind* kind, std::string* reason) {
    *kind = glyphformat::none;
    // Without a glyph file this is no failure: the kind stays none, which place turns into the
    // replacement glyph.
    if (glyphs_ == nullptr) return true;
    CellGlyph found{};
    if (!glyphs_->find(code, kind, full ? &found : nullptr, reason)) return false;
    // Keyed by code, so a character used many times is kept once.
    if (full && (*kind == glyphformat::narrow || *kind == glyphformat::wide)) used_[code] = found;
    return true;
}

TextLayout::Piece TextLayout::replacement(bool full, ScreenText* text, const std::string& why) {
    // Only the first reason is kept, but every replacement is counted.
    if (text->replaced++ == 0) text->firstreplaced = why;
    Kind kind = glyphformat::none;
    std::string unused;
    // Looked up directly and not through place, which would come back here if the replacement
    // glyph were itself missing.
    if (!glyph(replacementcode, full, &kind, &unused)) kind = glyphformat::none;
    const int cells = kind == glyphformat::wide ? 2 : 1;  // a missing one: the kit's box
    return {mark(cells, replacementutf8), cells};
}

bool TextLayout::place(const Character& c, bool lenient, bool full, ScreenText* text, Piece* piece,
                       std::string* reason) {
    const std::string& utf8 = c.utf8;
    const char32_t code = c.code;
    if (controlcharacter(code)) {
        *reason = characterwords(utf8, code) + " cannot be shown";
        if (lenient) *piece = replacement(full, text, *reason);
        return lenient;
    }
    std::string byte, unused;
    if (tocp866(utf8, &byte, &unused)) {
        *piece = {byte, static_cast<int>(byte.size())};
        return true;
    }
    Kind kind = glyphformat::none;
    std::string fault;
    if (!glyph(code, full, &kind, &fault)) {
        // A strict layout passes the glyph file's fault on; a lenient one treats the character as
        // having no glyph.
        if (!lenient) *reason = fault;
        if (!lenient) return false;
        kind = glyphformat::none;
    }
    if (kind == glyphformat::righttoleft) {
        *reason = characterwords(utf8, code) +
                  " is a letter of a right-to-left script, which the screen, drawing left to "
                  "right, would show in the wrong order";
        if (lenient) *piece = replacement(full, text, *reason);
        return lenient;
    }
    if (kind == glyphformat::narrow || kind == glyphformat::wide) {
        const int cells = kind == glyphformat::wide ? 2 : 1;
        *piece = {mark(cells, utf8), cells};
    } else {
        *piece = replacement(
            full, text,
            characterwords(utf8, code) + (hasglyphfile() ? " is in neither screen font"
                                                         : " is not in the screen font, "
                                                           "and no glyph file was found"));
    }
    return true;
}

bool TextLayout::layout(const std::string& utf8, int limit, ScreenText* text, std::string* reason) {
    *text = ScreenText{};
    // NFC leaves a text of ASCII alone as it is, and the longest texts are mostly that:
    // such a text is not copied.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // A text from the command line is bytes as the shell passed them: one that is not
    // UTF-8 is refused as such, not laid out as whatever its first bad byte decodes to.
    if (!ascii) {
        const std::size_t bad = firstbadutf8(utf8);
        if (bad != std::string::npos) {
            char words[32];
            std::snprintf(words, sizeof words, "not UTF-8 text (byte 0x%02X)",
                          static_cast<unsigned char>(utf8[bad]));
            *reason = words;
            return false;
        }
    }
    const std::string normalised = ascii ? std::string() : tonfc(utf8);
    const std::string& normal = ascii ? utf8 : normalised;
    std::string unused;
    if (tocp866(normal, &text->bytes, &unused)) {  // the font record alone, as always
        text->cells = static_cast<int>(text->bytes.size());
        // Still true when too wide: the caller has to compare cells with limit, as empty bytes
        // alone do not tell it why.
        if (text->cells > limit) text->bytes.clear();
        return true;
    }
    // The characters are appended from here on, so nothing of the failed attempt may remain.
    text->bytes.clear();
    for (std::size_t at = 0; at < normal.size();) {
        char32_t code = 0;
        const std::size_t length = decodeutf8(normal, at, &code);
        Piece piece;
        // Past the limit only the cells are counted: the glyphs are not looked up.
        if (!place({normal.substr(at, length), code}, false, text->cells < limit, text, &piece,
                   reason))
            return false;
        text->cells += piece.cells;
        // Cells only grow, so once a piece passes the limit no later one is added. At 9 of 10
        // cells a wide character still has its glyph looked up, but makes 11 and is left out.
        if (text->cells <= limit) text->bytes += piece.bytes;
        at += length;
    }
    if (text->cells > limit) text->bytes.clear();
    return true;
}

ScreenText TextLayout::filename(const std::string& name, int limit) {
    ScreenText text;
    // tonfc needs well-formed UTF-8, so a name with bad bytes is laid out as it stands.
    const std::string normal = firstnotutf8(name) == std::string::npos ? tonfc(name) : name;
    std::vector<Piece> pieces;
    std::string unused;
    for (std::size_t at = 0; at < normal.size();) {
        char32_t code = 0;
        const std::size_t length = decodeutf8(normal, at, &code);
        // One bad byte makes one replacement and the reading resumes at the next byte, so a bad
        // sequence cannot swallow the good characters after it.
        if (length == 0) {
            char words[48];
            std::snprintf(words, sizeof words, "the byte 0x%02X is not UTF-8",
                          static_cast<unsigned char>(normal[at]));
            pieces.push_back(replacement(true, &text, words));
            ++at;
            continue;
        }
        Piece piece;
        // Lenient, place is true on every path, so its result is not tested.
        place({normal.substr(at, length), code}, true, true, &text, &piece, &unused);
        pieces.push_back(piece);
        at += length;
    }
    // The ellipsis's glyph is looked up only for a name that needs it.
    int cells = 0;
    for (const Piece& piece : pieces) cells += piece.cells;
    const Piece ellipsis = cells > limit ? ellipsispiece() : Piece{};
    cutpieces(std::move(pieces), limit, ellipsis, &text.bytes, &text.cells);
    return text;
}

TextLayout::Piece TextLayout::ellipsispiece() {
    Kind kind = glyphformat::none;
    std::string unused;
    if (!glyph(ellipsiscode, true, &kind, &unused)) kind = glyphformat::none;
    // Only a glyph one cell wide serves; a wide, missing or unreadable one gives the dots, which
    // take three cells of the limit.
    return kind == glyphformat::narrow ? Piece{mark(1, ellipsisutf8), 1} : Piece{"...", 3};
}

std::vector<CellGlyph> TextLayout::glyphs() const {
    std::vector<CellGlyph> all;
    for (const auto& [code, glyph] : used_) all.push_back(glyph);
    return all;
}
