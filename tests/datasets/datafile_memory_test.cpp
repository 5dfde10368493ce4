// What the data-file readers hold while they read: on files of at most 1 MB made to be
// costly (rows far past the slice limit, a megabyte of commas, deep nesting, a megabyte
// title or name, in code page 866 or in letters beyond it), the most memory held at once
// through new stays within a small multiple of the file's size, as the page's 16 MB heap
// needs. Built twice, like the readers' table, with the programs' readers and with the
// page's. A program of its own: it counts every allocation through new.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "app/datafile.h"

namespace {

std::size_t held = 0, most = 0;

// Each block carries its size ahead of it, where the count finds it again.
constexpr std::size_t header = alignof(std::max_align_t);

void* take(std::size_t size) {
    void* block = std::malloc(size + header);
    if (block == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    held += size;
    if (held > most) most = held;
    return static_cast<char*>(block) + header;
}

void give(void* p) noexcept {
    if (p == nullptr) return;
    void* block = static_cast<char*>(p) - header;
    held -= *static_cast<std::size_t*>(block);
    std::free(block);
}

}  // namespace

// Never inlined, so that a tool that puts its own allocator in their place (valgrind)
// takes every call, not only those from other files.
[[gnu::noinline]] void* operator new(std::size_t size) {
    return take(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return take(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    give(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    give(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    give(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    give(p);
}

namespace {

std::string repeated(const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() + piece.size() <= bytes) text += piece;
    return text;
}

// A text of the characters from first on, step apart, to about bytes bytes.
std::string stepped(char32_t first, char32_t last, char32_t step, std::size_t bytes) {
    std::string text;
    for (char32_t c = first; text.size() + 3 <= bytes; c = c + step > last ? first : c + step) {
        text += static_cast<char>(0xE0 | c >> 12);
        text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

TEST(DataFileMemory, CostlyFilesAreRefusedHoldingLittleBeyondTheirSize) {
    const std::size_t mb = datafilelimit;
    const std::string slice = "{\"name\": \"s\", \"value\": 1}, ";
    const struct {
        const char* what;
        bool json;
        std::string text;
    } files[] = {
        {"rows far past the limit", false, repeated("a,1\n", 400 << 10)},
        {"a megabyte of commas", false, std::string(mb, ',')},
        {"a megabyte name", false, std::string(mb - 2, 'n') + ",1"},
        {"a megabyte value", false, "a,1\nb," + std::string(mb - 6, '7')},
        {"a megabyte name beyond code page 866", false, repeated("\u00e9", mb - 2) + ",1"},
        {"a megabyte name of decomposed letters", false, repeated("e\u0301", mb - 2) + ",1"},
        {"a megabyte name with no glyphs", false, repeated("\U0001F600", mb - 2) + ",1"},
        // Characters from every block of Chinese, Japanese and Korean, and beyond.
        {"a megabyte name of many blocks", false, stepped(0x3400, 0xD7A3, 257, mb - 2) + ",1"},
        {"nested lists", true, std::string(70000, '[') + std::string(70000, ']')},
        {"nested lists, not closed", true, std::string(140000, '[')},
        {"line ends, then a fault", true, "[" + std::string(mb - 2, '\n') + "x"},
        {"brackets, then a fault", true, std::string(mb / 2, '[') + "x"},
        {"a megabyte name", true,
         "{\"slices\": [{\"name\": \"" + std::string(mb - 100, 'n') + "\", \"value\": 1}]}"},
        {"a megabyte title", true,
         "{\"title\": \"" + std::string(mb - 100, 't') +
             "\", \"slices\": [{\"name\": \"a\", \"value\": 1}]}"},
        {"slices far past the limit", true,
         "{\"slices\": [" + repeated(slice, mb - 100) + "{\"name\": \"s\", \"value\": 1}]}"},
        {"a long list of numbers", true, "{\"slices\": [" + repeated("0,", mb - 100) + "0]}"},
        {"a long list of objects", true, "[" + repeated("{},", mb - 100) + "{}]"},
        {"members without end", true, "{" + repeated("\"a\": [], ", mb - 100) + "\"a\": []}"},
    };
    for (const auto& file : files) {
        DataSet data;
        std::string reason;
        GlyphFile glyphs({PIECHART_GLYPH_FILE});
        const std::size_t before = held;
        most = held;
        EXPECT_FALSE(parsedataset(file.text,
                                  {.kind = file.json ? DataKind::json : DataKind::delimited,
                                   .name = "data",
                                   .stem = "data",
                                   .glyphs = &glyphs},
                                  &data, &reason))
            << file.what;
        EXPECT_LE(most - before, 3 * file.text.size() + (64 << 10))
            << file.what << " (" << file.text.size() << " bytes): " << reason;
    }
}

}  // namespace
