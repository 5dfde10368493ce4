#include "app/screen_text.h"

#include <cstdio>

#include "app/cp866.h"

namespace {

using glyphformat::Kind;

constexpr char32_t replacementcode = 0xFFFD;
constexpr char replacementutf8[] = "\xEF\xBF\xBD";
constexpr char32_t ellipsiscode = 0x2026;
constexpr char ellipsisutf8[] = "\xE2\x80\xA6";

// The length of the UTF-8 character at text[at] with its code point, or 0 for bytes that
// are none (the file's names may hold any bytes; its texts are checked before).
std::size_t decode(const std::string& text, std::size_t at, char32_t* code) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4)) return 0;
    if (text.size() - at < length) return 0;
    if (length == 1) {
        *code = lead;
        return 1;
    }
    char32_t value = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        value = value << 6 | (next & 0x3Fu);
    }
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *code = value;
    return length;
}

std::string mark(int cells, const std::string& utf8) {
    return (cells == 2 ? widemark : narrowmark) + utf8;
}

}  // namespace

bool TextLayout::glyph(char32_t code, Kind* kind, std::string* reason) {
    *kind = glyphformat::none;
    if (glyphs_ == nullptr) return true;
    CellGlyph found{};
    if (!glyphs_->find(code, kind, &found, reason)) return false;
    if (*kind == glyphformat::narrow || *kind == glyphformat::wide) used_[code] = found;
    return true;
}

TextLayout::Piece TextLayout::replacement(ScreenText* text, const std::string& why) {
    if (text->replaced++ == 0) text->firstreplaced = why;
    Kind kind = glyphformat::none;
    std::string unused;
    if (!glyph(replacementcode, &kind, &unused)) kind = glyphformat::none;
    const int cells = kind == glyphformat::wide ? 2 : 1;  // a missing one: the kit's box
    return {mark(cells, replacementutf8), cells};
}

bool TextLayout::place(const std::string& utf8, char32_t code, bool lenient, ScreenText* text,
                       std::vector<Piece>* pieces, std::string* reason) {
    if (iscontrolcharacter(code)) {
        *reason = characterwords(utf8, code) + " cannot be shown";
        if (lenient) pieces->push_back(replacement(text, *reason));
        return lenient;
    }
    std::string byte, unused;
    if (tocp866(utf8, &byte, &unused)) {
        pieces->push_back({byte, static_cast<int>(byte.size())});
        return true;
    }
    Kind kind = glyphformat::none;
    std::string fault;
    if (!glyph(code, &kind, &fault)) {
        if (!lenient) *reason = fault;
        if (!lenient) return false;
        kind = glyphformat::none;
    }
    if (kind == glyphformat::righttoleft) {
        *reason = characterwords(utf8, code) +
                  " is a letter of a right-to-left script, which the screen, drawing left to "
                  "right, would show in the wrong order";
        if (lenient) pieces->push_back(replacement(text, *reason));
        return lenient;
    }
    if (kind == glyphformat::narrow || kind == glyphformat::wide) {
        const int cells = kind == glyphformat::wide ? 2 : 1;
        pieces->push_back({mark(cells, utf8), cells});
    } else {
        pieces->push_back(replacement(
            text, characterwords(utf8, code) + (hasglyphfile() ? " is in neither screen font"
                                                               : " is not in the screen font, "
                                                                 "and no glyph file was found")));
    }
    return true;
}

bool TextLayout::layout(const std::string& utf8, ScreenText* text, std::string* reason) {
    *text = ScreenText{};
    const std::string normal = tonfc(utf8);
    std::string cp866, unused;
    if (tocp866(normal, &cp866, &unused)) {  // the font record alone, as always
        text->bytes = cp866;
        text->cells = static_cast<int>(cp866.size());
        return true;
    }
    std::vector<Piece> pieces;
    for (std::size_t at = 0; at < normal.size();) {
        char32_t code = 0;
        const std::size_t length = decode(normal, at, &code);
        if (!place(normal.substr(at, length), code, false, text, &pieces, reason)) return false;
        at += length;
    }
    for (const Piece& piece : pieces) {
        text->bytes += piece.bytes;
        text->cells += piece.cells;
    }
    return true;
}

ScreenText TextLayout::filename(const std::string& name, int limit) {
    ScreenText text;
    const std::string normal = firstnotutf8(name) == std::string::npos ? tonfc(name) : name;
    std::vector<Piece> pieces;
    std::string unused;
    for (std::size_t at = 0; at < normal.size();) {
        char32_t code = 0;
        const std::size_t length = decode(normal, at, &code);
        if (length == 0) {
            char words[48];
            std::snprintf(words, sizeof words, "the byte 0x%02X is not UTF-8",
                          static_cast<unsigned char>(normal[at]));
            pieces.push_back(replacement(&text, words));
            ++at;
            continue;
        }
        place(normal.substr(at, length), code, true, &text, &pieces, &unused);
        at += length;
    }
    int cells = 0;
    for (const Piece& piece : pieces) cells += piece.cells;
    if (cells > limit) {
        Kind kind = glyphformat::none;
        if (!glyph(ellipsiscode, &kind, &unused)) kind = glyphformat::none;
        const Piece ellipsis =
            kind == glyphformat::narrow ? Piece{mark(1, ellipsisutf8), 1} : Piece{"...", 3};
        while (!pieces.empty() && cells + ellipsis.cells > limit) {
            cells -= pieces.back().cells;
            pieces.pop_back();
        }
        pieces.push_back(ellipsis);
    }
    for (const Piece& piece : pieces) {
        text.bytes += piece.bytes;
        text.cells += piece.cells;
    }
    return text;
}

std::vector<CellGlyph> TextLayout::glyphs() const {
    std::vector<CellGlyph> all;
    for (const auto& [code, glyph] : used_) all.push_back(glyph);
    return all;
}
