// Loading the font file at start-up, and the 8x16.rk the build makes for the programs.

#include "furniture/font_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "furniture/font_search.h"

namespace {

namespace fs = std::filesystem;

class FontFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "font-file-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::vector<std::uint8_t>& bytes) {
        const fs::path path = dir / "8x16.rk";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    fs::path dir;
};

// A record of the given size and shape whose glyph bytes all differ from their neighbours,
// so that a shifted or partial read shows.
std::vector<std::uint8_t> record(std::size_t size, std::uint8_t width = 8,
                                 std::uint8_t height = 16) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    if (size > 0) bytes[0] = width;
    if (size > 1) bytes[1] = height;
    return bytes;
}

std::size_t openfiles() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

TEST_F(FontFileTest, ReadsTheFirstRecordOfAnExactOrLongerFile) {
    for (std::size_t size : {sizeof(Font), sizeof(Font) + 1, 3 * sizeof(Font)}) {
        SCOPED_TRACE(size);
        const auto bytes = record(size);
        Font font;
        std::string reason;
        const std::size_t open = openfiles();
        ASSERT_TRUE(readfontfile(write(bytes).c_str(), &font, &reason)) << reason;
        EXPECT_EQ(std::memcmp(&font, bytes.data(), sizeof font), 0);
        EXPECT_EQ(openfiles(), open);  // closed once read
    }
}

TEST_F(FontFileTest, AcceptsEveryShapeTheKitDraws) {
    const std::pair<int, int> shapes[] = {{1, 1}, {8, 16}, {1, 16}, {8, 1}, {5, 9}};
    for (auto [width, height] : shapes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Font font;
        EXPECT_TRUE(readfontfile(write(record(sizeof(Font), static_cast<std::uint8_t>(width),
                                              static_cast<std::uint8_t>(height)))
                                     .c_str(),
                                 &font));
        EXPECT_EQ(font.width, width);
        EXPECT_EQ(font.height, height);
    }
}

TEST_F(FontFileTest, RefusesWhatTheProgramCannotUse) {
    const struct {
        const char* name;
        std::optional<std::vector<std::uint8_t>> bytes;  // none: no file at all
        const char* reason;                              // a part of the reason
    } cases[] = {
        {"missing", std::nullopt, "cannot be opened: No such file or directory"},
        {"empty", record(0), "shorter"},
        {"one byte short", record(sizeof(Font) - 1), "shorter"},
        {"header only", record(2), "shorter"},
        {"width 0", record(sizeof(Font), 0, 16), "width"},
        {"width 9", record(sizeof(Font), 9, 16), "width"},
        {"width 255", record(sizeof(Font), 255, 16), "width"},
        {"height 0", record(sizeof(Font), 8, 0), "height"},
        {"height 17", record(sizeof(Font), 8, 17), "height"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        fs::remove(dir / "8x16.rk");
        const std::string path = (dir / "8x16.rk").string();
        if (test.bytes) write(*test.bytes);

        Font font;
        std::memset(&font, 0xEE, sizeof font);
        std::string reason;
        const std::size_t open = openfiles();
        EXPECT_FALSE(readfontfile(path.c_str(), &font, &reason));
        EXPECT_NE(reason.find(test.reason), std::string::npos) << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos);
        EXPECT_EQ(font.width, 0xEE);  // a refused record never reaches the caller
        EXPECT_EQ(font.data[4095], 0xEE);
        EXPECT_EQ(openfiles(), open);
    }
}

TEST_F(FontFileTest, RefusesWhatIsNotARegularFileWithoutWaitingOnIt) {
    const fs::path fifo = dir / "8x16.rk";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO without a writer would hold a blocking open or read for ever: the alarm
    // ends the test instead.
    ::alarm(10);
    for (const fs::path& path : {fifo, dir, fs::path("/dev/zero")}) {
        SCOPED_TRACE(path.string());
        Font font;
        std::memset(&font, 0xEE, sizeof font);
        std::string reason;
        const std::size_t open = openfiles();
        EXPECT_FALSE(readfontfile(path.c_str(), &font, &reason));
        EXPECT_EQ(reason, "the font file is not a regular file");
        EXPECT_EQ(font.width, 0xEE);
        EXPECT_EQ(openfiles(), open);
    }
    ::alarm(0);
}

// A symbolic link that leads round in a loop cannot be opened, and the reason says so in
// the system's words; in the search it ends the search there, as a refused file does,
// rather than passing on to a font further down the list.
TEST_F(FontFileTest, ASymbolicLinkInALoopIsRefusedWithTheReason) {
    const fs::path loop = dir / "8x16.rk";
    fs::create_symlink("8x16.rk", loop);
    constexpr char why[] = "Too many levels of symbolic links";
    Font font;
    std::string reason;
    EXPECT_FALSE(readfontfile(loop.c_str(), &font, &reason));
    EXPECT_EQ(reason, std::string("the font file cannot be opened: ") + why);
    for (const std::vector<std::string>& places :
         {std::vector<std::string>{loop.string()}, {loop.string(), FONT_RECORD}}) {
        std::string problem;
        EXPECT_FALSE(findfont(places, &font, &problem)) << places.size();
        EXPECT_EQ(problem, "cannot use the screen font " + loop.string() +
                               ": the font file cannot be opened: " + why);
    }
}

// A place with nothing there, or under a file rather than a folder, is passed over to the
// next, and the line that finds none names each folder looked in as the place's parent
// path. A data folder given with or without its last separator is the same place.
TEST_F(FontFileTest, MissingPlacesArePassedOverAndNamedByTheirFolders) {
    const std::string file = write(record(4098));
    for (const std::string& place :
         {std::string("/8x16.rk"), std::string("//8x16.rk"), std::string("/no/such/8x16.rk"),
          std::string("/no//such//8x16.rk"), std::string("no-such/8x16.rk"), file + "/8x16.rk",
          (dir / "none" / "8x16.rk").string()}) {
        Font font;
        std::string problem;
        EXPECT_FALSE(findfont({place, place}, &font, &problem)) << place;
        const std::string folder = fs::path(place).parent_path().string();
        EXPECT_EQ(problem, "cannot find the screen font 8x16.rk (looked in " + folder + " and in " +
                               folder + ")")
            << place;
    }
    for (const std::string& folder : {dir.string(), dir.string() + "/"})
        EXPECT_EQ(fontplaces("", folder), (std::vector<std::string>{"8x16.rk", file})) << folder;
}

// The record the build made from the console font: the program's texts are cp866 Cyrillic
// words and percentages, so those glyphs must be there.
TEST(BuiltFontRecord, HoldsTheGlyphsOfThePrograms) {
    Font font;
    std::string reason;
    ASSERT_TRUE(readfontfile(FONT_RECORD, &font, &reason)) << reason;
    EXPECT_EQ(font.width, 8);
    EXPECT_EQ(font.height, 16);

    auto glyph = [&](int c) {
        return std::string(reinterpret_cast<const char*>(&font.data[16 * c]), 16);
    };
    auto blank = [&](int c) { return glyph(c) == std::string(16, '\0'); };
    std::set<std::string> capitals, smalls;
    for (int c = 0x80; c <= 0x9F; ++c) capitals.insert(glyph(c));  // А..Я
    for (int c = 0xA0; c <= 0xAF; ++c) smalls.insert(glyph(c));    // а..п
    for (int c = 0xE0; c <= 0xEF; ++c) smalls.insert(glyph(c));    // р..я
    EXPECT_EQ(capitals.size(), 32u);  // 32 letters that all look different
    EXPECT_EQ(smalls.size(), 32u);
    for (int c = 0x80; c <= 0xAF; ++c) EXPECT_FALSE(blank(c)) << std::hex << c;
    for (int c = 0xE0; c <= 0xEF; ++c) EXPECT_FALSE(blank(c)) << std::hex << c;
    for (int c : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '%'}) {
        EXPECT_FALSE(blank(c)) << static_cast<char>(c);
    }
    EXPECT_TRUE(blank(' '));
}

}  // namespace
