#include "furniture/font_file.h"

#include <cstdio>

namespace {

bool refuse(const char** reason, const char* why) {
    if (reason) *reason = why;
    return false;
}

}  // namespace

bool readfontfile(const char* path, Font* font, const char** reason) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return refuse(reason, "the font file cannot be opened");
    // Read into a buffer of our own: a refused record must not reach the caller's font.
    Font record;
    const std::size_t got = std::fread(&record, 1, sizeof record, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);  // open only while it is read

    if (failed) return refuse(reason, "the font file cannot be read");
    if (got < sizeof record) return refuse(reason, "the font file is shorter than 4098 bytes");
    // The kit draws glyph rows of one byte and cells of at most 16 rows.
    if (record.width < 1 || record.width > 8) {
        return refuse(reason, "the font width is outside 1..8");
    }
    if (record.height < 1 || record.height > 16) {
        return refuse(reason, "the font height is outside 1..16");
    }
    *font = record;
    return true;
}
