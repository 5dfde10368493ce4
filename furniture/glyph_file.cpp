/*
 * Turns a character code into its kind and bitmap by reading as little of the glyph files as it
 * can. The first find opens the files and merges their indexes into one map from block number to
 * source file, offset and size. Later finds go through that map and read a block only when one of
 * its characters is asked for, either whole or, when no glyph is wanted, just its kinds. The first
 * fault met is kept in problem_ and ends that find and all later ones, so the code past that check
 * can rely on the index and the loaded blocks being whole.
 */
#include "furniture/glyph_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace {

namespace fs = std::filesystem;
using namespace glyphformat;

unsigned le16(const std::uint8_t* p) {
    return static_cast<unsigned>(p[0] | p[1] << 8);
}

// Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more shifted by 24
// would not fit.
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// size bytes at offset of the file at path, which must be a regular file (a FIFO or a
// device is refused without waiting on it); *filesize is its size. When it cannot be
// opened, the system's words say why: missing, unreadable, a loop of links.
bool readat(const std::string& path, std::uint64_t offset, std::size_t size,
            std::vector<std::uint8_t>* into, std::uint64_t* filesize, std::string* why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = std::string("it cannot be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat file;
    // The check is made on the open descriptor, not on the path, so the file examined is the one
    // read.
    if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        ::close(fd);
        *why = "it is not a regular file";
        return false;
    }
    *filesize = static_cast<std::uint64_t>(file.st_size);
    // The buffer is capped by the file's real size, so a size far beyond the file does not cause a
    // huge allocation.
    into->assign(static_cast<std::size_t>(std::min<std::uint64_t>(size, *filesize)), 0);
    std::size_t got = 0;
    while (got < into->size()) {
        const ssize_t n =
            ::pread(fd, into->data() + got, into->size() - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Compared with the size asked for, not the capped buffer: 12 bytes wanted from a 10-byte file
    // reads 10 and is refused here.
    if (got < size) {
        *why = "it is shorter than its index says";
        return false;
    }
    return true;
}

std::string folderof(const std::string& place) {
    const fs::path folder = fs::path(place).parent_path();
    return folder.empty() ? "the current folder" : folder.string();
}

}  // namespace

std::vector<std::string> glyphplaces(const std::string& chosen, const std::string& font,
                                     const std::string& datafolder) {
    if (!chosen.empty()) return {chosen};
    // A font "fonts/a.rk" gives "fonts/8x16.glyphs"; a bare "a.rk" has an empty parent path and
    // gives "8x16.glyphs" in the current folder.
    std::vector<std::string> places = {
        font.empty() ? std::string(glyphfilename)
                     : (fs::path(font).parent_path() / glyphfilename).string()};
    if (!datafolder.empty()) places.push_back((fs::path(datafolder) / glyphfilename).string());
    return places;
}

GlyphFile::GlyphFile(std::vector<std::string> places) : places_(std::move(places)) {}

std::string GlyphFile::lookedin() const {
    std::string all;
    // A place ending in the standard file name is shown as its folder; another name, one the user
    // chose, is shown in full.
    for (const std::string& place : places_)
        all += (all.empty() ? "" : " and in ") +
               (fs::path(place).filename() == glyphfilename ? folderof(place) : place);
    return all;
}

// (A folder is read with readdir: the page's program would otherwise carry the C++
// library's folder iterator, some 10 KB.)
std::vector<std::string> glyphfiles(const std::vector<std::string>& places) {
    for (const std::string& place : places) {
        struct stat there;
        if (::stat(place.c_str(), &there) != 0) continue;
        if (!S_ISDIR(there.st_mode)) return {place};
        std::vector<std::string> files;
        if (DIR* folder = ::opendir(place.c_str())) {
            while (const dirent* entry = ::readdir(folder))
                if (entry->d_name[0] != '.') files.push_back(place + "/" + entry->d_name);
            ::closedir(folder);
        }
        // readdir promises no order, and the order matters: when two files hold the same block,
        // the earlier one wins.
        std::sort(files.begin(), files.end());
        return files;
    }
    return {};
}

bool GlyphFile::open(std::string* problem) {
    // Set before the work, so the search is made once, whether it finds a file, finds none or
    // fails.
    opened_ = true;
    for (const std::string& file : glyphfiles(places_))
        if (!addfile(file, problem)) return false;
    return true;
}

bool GlyphFile::addfile(const std::string& path, std::string* problem) {
    std::vector<std::uint8_t> head;
    std::uint64_t filesize = 0;
    std::string why;
    auto refuse = [&](const std::string& reason) {
        *problem = "cannot use the glyph file " + path + ": " + reason;
        return false;
    };
    if (!readat(path, 0, headerbytes, &head, &filesize, &why)) return refuse(why);
    if (std::memcmp(head.data(), magic, sizeof magic) != 0)
        return refuse("it is not a glyph file (no PCGLYPHS at its start)");
    if (le16(&head[8]) != version) return refuse("its version is not 1");
    const unsigned count = le16(&head[10]);
    if (count > blocklimit) return refuse("its index lists more blocks than there are");
    std::vector<std::uint8_t> entries;
    if (!readat(path, headerbytes, count * entrybytes, &entries, &filesize, &why))
        return refuse(why);
    // The position path is about to take in sources_; entries keep this number rather than the
    // name.
    const std::size_t source = sources_.size();
    sources_.push_back(path);
    // Starts below block 0 so that block 0 is accepted. It restarts for each file, so a repeated
    // block is refused within one file but allowed between files.
    long last = -1;
    for (unsigned i = 0; i < count; ++i) {
        const std::uint8_t* e = &entries[i * entrybytes];
        const unsigned block = le16(e);
        const Entry entry{source, le32(e + 2), le32(e + 6)};
        if (static_cast<long>(block) <= last || block >= blocklimit)
            return refuse("its index is not in increasing block order");
        // The sum is made in 64 bits: in 32, offset 0xFFFFFFF0 plus size 0x100 would wrap to 0xF0
        // and pass.
        if (entry.size < blockcodes || entry.size > largestblock ||
            std::uint64_t{entry.offset} + entry.size > filesize)
            return refuse("its index names bytes it does not hold");
        last = block;
        index_.emplace(block, entry);  // an earlier file's block stays
    }
    return true;
}

bool GlyphFile::readblock(const Entry& entry, std::size_t size, std::vector<std::uint8_t>* bytes,
                          std::string* problem) const {
    const std::string& path = sources_[entry.source];
    std::uint64_t filesize = 0;
    std::string why;
    if (readat(path, entry.offset, size, bytes, &filesize, &why)) return true;
    *problem = "cannot use the glyph file " + path + ": " + why;
    return false;
}

std::string GlyphFile::kindsproblem(unsigned block, const Entry& entry) const {
    return "cannot use the glyph file " + sources_[entry.source] + ": its block " +
           std::to_string(block) + " does not hold the glyphs its kinds say";
}

// A block is one kind byte per code, then the bitmaps packed in code order with no offsets stored,
// so each glyph's place is the running sum of the sizes before it.
bool GlyphFile::load(unsigned block, const Entry& entry, std::string* problem) {
    std::vector<std::uint8_t> bytes;
    if (!readblock(entry, entry.size, &bytes, problem)) return false;
    Block b;
    std::uint32_t at = 0;
    for (std::size_t i = 0; i < blockcodes; ++i) {
        b.kinds[i] = bytes[i];
        b.at[i] = at;
        if (bytes[i] > lastkind) at = entry.size;  // no such kind: refused below
        at += static_cast<std::uint32_t>(bitmapbytes(bytes[i]));
    }
    // Exact equality is what lets find index the bitmaps without a bounds check. The subtraction
    // cannot wrap, as addfile refused entries smaller than blockcodes.
    if (at != entry.size - blockcodes) {
        *problem = kindsproblem(block, entry);
        return false;
    }
    b.bitmaps.assign(bytes.begin() + blockcodes, bytes.end());
    blocks_.emplace(block, std::move(b));
    return true;
}

bool GlyphFile::loadkinds(unsigned block, const Entry& entry, std::string* problem) {
    std::vector<std::uint8_t> bytes;
    if (!readblock(entry, blockcodes, &bytes, problem)) return false;
    for (std::size_t i = 0; i < blockcodes; ++i) {
        if (bytes[i] > lastkind) {
            *problem = kindsproblem(block, entry);
            return false;
        }
        kinds_[i] = bytes[i];
    }
    // Marked only once all kinds are checked. A failure midway leaves kinds_ half overwritten,
    // which does no harm because the fault kept by find stops later lookups.
    kindsblock_ = block;
    return true;
}

bool GlyphFile::find(char32_t code, Kind* kind, CellGlyph* glyph, std::string* problem) {
    *kind = none;
    // After a failed open, index_ may still hold entries pointing into the emptied sources_; the
    // check of problem_ below must therefore come before any use of the index.
    if (!opened_ && !open(&problem_)) sources_.clear();
    if (!problem_.empty()) {
        *problem = problem_;
        return false;
    }
    // The high bits choose the block and the low byte the place in it: U+0416 is block 4, place
    // 22.
    const unsigned number = static_cast<unsigned>(code >> 8);
    auto loaded = blocks_.find(number);
    if (loaded == blocks_.end()) {
        const auto listed = index_.find(number);
        // A block in no file is not a fault: the kind stays none.
        if (listed == index_.end()) return true;
        if (glyph == nullptr) {
            if (kindsblock_ != static_cast<long>(number) &&
                !loadkinds(number, listed->second, &problem_)) {
                *problem = problem_;
                return false;
            }
            *kind = static_cast<Kind>(kinds_[code & 0xFF]);
            return true;
        }
        if (!load(number, listed->second, &problem_)) {
            *problem = problem_;
            return false;
        }
        loaded = blocks_.find(number);
    }
    const Block& b = loaded->second;
    const std::size_t i = code & 0xFF;
    *kind = static_cast<Kind>(b.kinds[i]);
    // For any other kind the caller's glyph is left untouched.
    if (glyph == nullptr || (*kind != narrow && *kind != wide)) return true;
    glyph->code = code;
    glyph->cells = *kind == wide ? 2 : 1;
    const std::uint8_t* bits = &b.bitmaps[b.at[i]];
    // Rows are 16 bits with the leftmost pixels on top: a wide row's bytes 0x12, 0x34 become
    // 0x1234, and a narrow row's 0x3C becomes 0x3C00.
    for (int r = 0; r < 16; ++r)
        glyph->rows[r] = static_cast<std::uint16_t>(
            *kind == wide ? bits[2 * r] << 8 | bits[2 * r + 1] : bits[r] << 8);
    return true;
}
