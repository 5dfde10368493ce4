// Laying out the user's text on the screen's cells: UTF-8 normalised to NFC (so that an e
// and a combining accent are the é the fonts have), then each character through the font
// record when code page 866 has it, else through its glyph in the glyph file (one cell,
// or two for a wide character), else as the replacement glyph. A text in code page 866 is
// the same bytes it always was; any other is a text for cells (platform/kit/cells.h).
//
// Refused, as the screen cannot show them: control characters, and letters of
// right-to-left scripts (Hebrew, Arabic), which a screen that draws left to right would
// show in the wrong order.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/cell_text.h"
#include "furniture/glyph_file.h"
#include "platform/kit/cells.h"

// The text normalised to NFC: utf8proc's in the native programs, the browser's own
// (String.prototype.normalize) in the page's. utf8 is well-formed UTF-8.
std::string tonfc(const std::string& utf8);

// A text as drwstring draws it (code page 866, or a text for cells) in UTF-8, for what
// shows it outside the screen's fonts (the window's title): each byte of the font record
// as its character in code page 866, each marked character as its own UTF-8.
std::string cellsutf8(const std::string& text);

struct ScreenText {
    std::string bytes;  // as drwstring draws it
    int cells = 0;
    int replaced = 0;  // characters shown as the replacement glyph
    std::string
        firstreplaced;  // why the first of them is: "'😀' (U+1F600) is in neither screen font"
};

class TextLayout {
  public:
    // glyphs: where the characters outside code page 866 are looked up; nullptr for none,
    // so that each is shown as the replacement glyph.
    explicit TextLayout(GlyphFile* glyphs) : glyphs_(glyphs) {}

    // Lays out UTF-8 text. False, with "not UTF-8 text (byte 0xFF)", "'א' (U+05D0) is a
    // right-to-left letter, ..." or the like, for a text the screen cannot show, or with the glyph
    // file's fault when it cannot be read. A text wider than limit cells, which its caller
    // refuses, has its cells counted to the end but no bytes, and only the glyphs of its
    // first limit cells are looked up and kept: a megabyte of text holds no more than it.
    bool layout(const std::string& utf8, int limit, ScreenText* text, std::string* reason);

    // A file's name as a title, which never refuses the file: whatever cannot be shown
    // (bytes that are not UTF-8, control characters, right-to-left letters) is shown as the
    // replacement glyph, and a name wider than limit cells is cut short with '…'
    // (cell_text.h).
    ScreenText filename(const std::string& name, int limit);

    // What ends a text cut short, as filename ends one: the glyph '…' (U+2026) when the
    // glyph file has it, kept for glyphs(), else three dots; with the cells it takes.
    CellPiece ellipsis() { return ellipsispiece(); }

    // The glyphs the texts laid out so far use, sorted by code, for glyphset.
    std::vector<CellGlyph> glyphs() const;

    // Whether the glyph file was there to look characters up in.
    bool hasglyphfile() const { return glyphs_ != nullptr && glyphs_->found(); }

  private:
    using Piece = CellPiece;
    // One character of a text: its UTF-8 bytes and its code point.
    struct Character {
        std::string utf8;
        char32_t code = 0;
    };
    // The character as a piece of the text, or false with the reason it cannot be shown
    // (lenient: never false, the replacement glyph instead). full: its glyph is wanted and
    // kept; else only what it is to the screen, for its cells.
    bool place(const Character& c, bool lenient, bool full, ScreenText* text, Piece* piece,
               std::string* reason);
    // The replacement glyph for a character that cannot be shown, why saying so.
    Piece replacement(bool full, ScreenText* text, const std::string& why);
    bool glyph(char32_t code, bool full, glyphformat::Kind* kind, std::string* reason);
    Piece ellipsispiece();

    GlyphFile* glyphs_;
    std::map<char32_t, CellGlyph> used_;
};
