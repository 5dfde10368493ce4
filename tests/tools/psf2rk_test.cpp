// The psf2rk program: reading plain and gzip-compressed fonts from disk, writing the
// record, and failing with one line on stderr and no output file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/tools/psf_fixtures.h"
#include "tools/psf_font.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;  // exit status, or -1 when the program did not exit normally
    std::string err;
};

class Psf2rkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "psf2rk-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path writeplain(const std::string& name, const Bytes& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return dir / name;
    }

    fs::path writegzip(const std::string& name, const Bytes& bytes) {
        gzFile file = gzopen((dir / name).c_str(), "wb");
        EXPECT_NE(file, nullptr);
        EXPECT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())),
                  static_cast<int>(bytes.size()));
        gzclose(file);
        return dir / name;
    }

    // The tool on args; before, when given, is shell commands to run first.
    Outcome run(const std::string& args, const std::string& before = "") {
        const fs::path err = dir / "stderr.txt";
        const std::string command =
            "(" + before + "'" PSF2RK "' " + args + ") 2>'" + err.string() + "'";
        const int raw = std::system(command.c_str());
        Outcome result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, {}};
        std::ifstream in(err);
        result.err.assign(std::istreambuf_iterator<char>(in), {});
        fs::remove(err);
        return result;
    }

    static std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

    // The names in the test folder, so that a leftover temporary file shows.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    static Bytes readall(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
};

void expectoneline(const std::string& err) {
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

TEST_F(Psf2rkTest, ConvertsPlainAndGzipFonts) {
    Psf2Header header;
    header.length = 200;
    const struct {
        const char* name;
        Bytes font;
        int cell, glyph;  // one cell whose glyph follows from the font
    } fonts[] = {
        {"PSF1 with table", psf1(0x03, {{300, {0x0410}}}), 0x80, 300},
        {"PSF2 without table", psf2(header), 0xC8, blankcell},  // glyphs 0..199 only
    };
    for (const auto& font : fonts) {
        for (bool gzip : {false, true}) {
            SCOPED_TRACE(std::string(font.name) + (gzip ? ", gzip" : ", plain"));
            const fs::path input =
                gzip ? writegzip("in.psf.gz", font.font) : writeplain("in.psf", font.font);
            const fs::path output = dir / "8x16.rk";
            const Outcome result = run(quoted(input) + " " + quoted(output));
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.err, "");

            const Bytes written = readall(output);
            ASSERT_EQ(written.size(), sizeof(Font));
            Font record;
            std::memcpy(&record, written.data(), sizeof record);
            EXPECT_EQ(cellglyph(record, font.cell), font.glyph);
            const PsfConversion expected = convertpsf(font.font);
            EXPECT_TRUE(std::equal(written.begin(), written.end(),
                                   reinterpret_cast<const std::uint8_t*>(&expected.font)));
            EXPECT_EQ(entries(), (std::set<std::string>{input.filename().string(), "8x16.rk"}));
            fs::remove(input);
            fs::remove(output);
        }
    }
}

TEST_F(Psf2rkTest, BadInputFailsWithOneLineAndNoOutput) {
    const Bytes good = psf1(0x02);
    Psf2Header withtable;
    withtable.flags = 1;
    withtable.length = 2;
    const struct {
        const char* name;
        fs::path input;
        const char* reason;  // a part of the message
    } cases[] = {
        {"missing", dir / "missing.psf", "cannot open"},
        {"a folder", dir, "cannot read"},
        {"not a PSF", writeplain("text.psf", {'h', 'i', '\n'}), "not a PSF"},
        {"8x14", writegzip("small.psf.gz", psf1(0x00, {}, 14)), "8x14"},
        {"truncated", writeplain("cut.psf", Bytes(good.begin(), good.begin() + 1000)), "truncated"},
        {"truncated gzip",
         [&] {
             const Bytes packed = readall(writegzip("whole.psf.gz", good));
             fs::remove(dir / "whole.psf.gz");
             return writeplain("cut.psf.gz", Bytes(packed.begin(), packed.begin() + 100));
         }(),
         "cannot read"},
        {"bad Unicode table", writeplain("badtable.psf", psf2(withtable, {{0, "\xC0\x80"}})),
         "Unicode table"},
        {"no glyphs", writegzip("empty.psf.gz", psf2(Psf2Header{.length = 0})), "no glyphs"},
        // A PSF2 header and then zeros: a small file that uncompresses past the bound.
        {"5 MB uncompressed",
         [&] {
             Bytes bomb = psf2(Psf2Header{.length = 1});
             bomb.resize(5 * 1024 * 1024);
             return writegzip("bomb.psf.gz", bomb);
         }(),
         "more than 4 MB uncompressed"},
    };
    const std::set<std::string> before = entries();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const Outcome result = run(quoted(test.input) + " " + quoted(dir / "8x16.rk"));
        EXPECT_NE(result.status, 0);
        expectoneline(result.err);
        EXPECT_NE(result.err.find(test.reason), std::string::npos) << result.err;
        EXPECT_EQ(entries(), before);
    }
}

TEST_F(Psf2rkTest, FailureLeavesAnEarlierOutputAlone) {
    const Bytes earlier(sizeof(Font), 0x5A);
    const fs::path output = writeplain("8x16.rk", earlier);
    const Outcome result = run(quoted(writeplain("text.psf", {'x'})) + " " + quoted(output));
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(readall(output), earlier);
}

// The record is made as every output is: a FIFO takes it and stays a FIFO, a link's file
// is replaced and the link stays, a folder is refused; no temporary file is left.
TEST_F(Psf2rkTest, OutputThatIsNotARegularFileIsWrittenThroughOrRefused) {
    const Bytes font = psf1(0x00);
    const std::string input = quoted(writeplain("in.psf", font));
    const PsfConversion expected = convertpsf(font);
    const Bytes record(reinterpret_cast<const std::uint8_t*>(&expected.font),
                       reinterpret_cast<const std::uint8_t*>(&expected.font) + sizeof(Font));
    writeplain("earlier.rk", Bytes(sizeof(Font), 0x5A));
    fs::create_symlink("earlier.rk", dir / "link.rk");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // Held open for reading and writing, the FIFO takes the whole record without a reader
    // waiting on it.
    const int reader = ::open((dir / "fifo").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const std::set<std::string> before = entries();

    Outcome result = run(input + " " + quoted(dir / "fifo"));
    EXPECT_EQ(result.status, 0) << result.err;
    Bytes piped(2 * sizeof(Font));
    const ssize_t got = ::read(reader, piped.data(), piped.size());
    piped.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    ::close(reader);
    EXPECT_EQ(piped, record);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "fifo")));

    result = run(input + " " + quoted(dir / "link.rk"));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(fs::is_symlink(dir / "link.rk"));
    EXPECT_EQ(readall(dir / "earlier.rk"), record);

    result = run(input + " " + quoted(dir / "folder"));
    EXPECT_EQ(result.status, 1);
    expectoneline(result.err);
    EXPECT_NE(result.err.find("cannot write " + (dir / "folder").string() + ": Is a directory"),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_EQ(entries(), before);
}

// A full disk, as a limit on the size of any file written: the record never stands in part,
// an earlier one stays as it was, and the reason is the system's.
TEST_F(Psf2rkTest, RecordThatCannotBeWrittenWholeLeavesNoFileAndSaysWhy) {
    const std::string input = quoted(writeplain("in.psf", psf1(0x00)));
    const Bytes earlier(sizeof(Font), 0x5A);
    const fs::path output = writeplain("8x16.rk", earlier);
    const std::set<std::string> before = entries();
    // 512-byte blocks in the shell std::system runs; the signal for a file grown past the
    // limit is ignored, so that the write fails instead.
    const Outcome result = run(input + " " + quoted(output), "trap '' XFSZ; ulimit -f 1; ");
    EXPECT_EQ(result.status, 1);
    expectoneline(result.err);
    EXPECT_NE(result.err.find("cannot write " + output.string() + ": " + std::strerror(EFBIG)),
              std::string::npos)
        << result.err;
    EXPECT_EQ(readall(output), earlier);
    EXPECT_EQ(entries(), before);
}

TEST_F(Psf2rkTest, UnwritableOutputAndWrongArgumentsFail) {
    const std::string input = quoted(writeplain("in.psf", psf1(0x00)));
    const struct {
        const char* name;
        std::string args;
        std::string message;
    } cases[] = {
        {"no such folder", input + " " + quoted(dir / "none" / "8x16.rk"),
         "cannot write " + (dir / "none" / "8x16.rk").string() + ": No such file or directory"},
        {"no arguments", "", "usage: psf2rk INPUT.psf[.gz] OUTPUT.rk"},
        {"one argument", input, "usage:"},
        {"three arguments", input + " a b", "usage:"},
    };
    const std::set<std::string> before = entries();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const Outcome result = run(test.args);
        EXPECT_NE(result.status, 0);
        expectoneline(result.err);
        EXPECT_NE(result.err.find(test.message), std::string::npos) << result.err;
        EXPECT_EQ(entries(), before);
    }
}

}  // namespace
