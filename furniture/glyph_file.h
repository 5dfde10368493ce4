// Reading the glyph file (glyph_format.h) and finding it. The file is looked for only
// when a text has a character outside code page 866, and of the file only its index and
// the blocks of the characters asked for are read: a data set in code page 866 reads
// nothing of it, one in Greek a block or two.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "furniture/glyph_format.h"
#include "platform/kit/cells.h"

inline constexpr char glyphfilename[] = "8x16.glyphs";

// The places to look, in order: chosen alone when it is given (a glyph file, or a folder
// whose files are all glyph files, each adding its blocks); else 8x16.glyphs beside the
// screen font the user named, or in the current folder when none is named, and then in
// datafolder when it is given.
std::vector<std::string> glyphplaces(const std::string& chosen, const std::string& font,
                                     const std::string& datafolder);

// The files a GlyphFile of these places reads: the first place that exists, or every file
// in it, in the order of their names, when it is a folder. Empty when there is none.
std::vector<std::string> glyphfiles(const std::vector<std::string>& places);

class GlyphFile {
  public:
    explicit GlyphFile(std::vector<std::string> places = {});

    // What code is to the screen, with its glyph (cells and rows) when it has one. The
    // first call looks for the file; a file that is not there is no fault (every code is
    // then none), one that is there but cannot be read is: false, with one line in
    // problem naming the file and why, now and on every later call. glyph nullptr: what
    // code is alone, for which only the kinds of its block are read, and only those of the
    // last such block kept.
    bool find(char32_t code, glyphformat::Kind* kind, CellGlyph* glyph, std::string* problem);

    // Whether a glyph file was found (after the first find).
    bool found() const { return !sources_.empty(); }
    // The places it was looked for in, for a message that it is missing.
    std::string lookedin() const;

  private:
    struct Block {
        std::uint8_t kinds[glyphformat::blockcodes];
        std::uint32_t at[glyphformat::blockcodes];  // each glyph's offset in bitmaps
        std::vector<std::uint8_t> bitmaps;
    };
    struct Entry {
        std::size_t source;
        std::uint32_t offset, size;
    };

    bool open(std::string* problem);
    bool addfile(const std::string& path, std::string* problem);
    bool load(unsigned block, const Entry& entry, std::string* problem);
    bool loadkinds(unsigned block, const Entry& entry, std::string* problem);
    // The first size bytes of a block, or false with the problem; and the problem of a
    // block whose kinds do not match the glyphs it holds.
    bool readblock(const Entry& entry, std::size_t size, std::vector<std::uint8_t>* bytes,
                   std::string* problem) const;
    std::string kindsproblem(unsigned block, const Entry& entry) const;

    std::vector<std::string> places_;
    bool opened_ = false;
    std::string problem_;  // the fault that stops every find, once there is one
    std::vector<std::string> sources_;
    std::map<unsigned, Entry> index_;
    std::map<unsigned, Block> blocks_;
    long kindsblock_ = -1;  // the block whose kinds alone are in kinds_
    std::uint8_t kinds_[glyphformat::blockcodes] = {};
};
