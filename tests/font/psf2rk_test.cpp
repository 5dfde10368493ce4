// The psf2rk program: reading plain and gzip-compressed fonts from disk, writing the
// record, and failing with one line on stderr and no output file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/font/psf_fixtures.h"
#include "tools/psf_font.h"

namespace {

namespace fs = std::filesystem;

// run() returns this by value after deleting the captured file, so err holds the whole of stderr
// and stays usable once the test folder changes.
struct Outcome {
    int status;  // exit status, or -1 when the program did not exit normally
    std::string err;
};

// Each test gets a fresh folder that holds its inputs, its outputs and the captured stderr, so
// comparing entries() before and after a run shows what the program added or removed.
class Psf2rkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen letters over the six X's in place, so the pattern has to be a
        // modifiable string, and dir is set from it only after the call has succeeded.
        std::string pattern = (fs::temp_directory_path() / "psf2rk-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path writeplain(const std::string& name, const Bytes& bytes) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the path goes to a caller that starts the program on it.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return dir / name;
    }

    fs::path writegzip(const std::string& name, const Bytes& bytes) {
        gzFile file = gzopen((dir / name).c_str(), "wb");
        EXPECT_NE(file, nullptr);
        // gzwrite returns the count of uncompressed bytes taken, hence the comparison with the
        // input's size; the end of the compressed stream reaches the disk only with gzclose below.
        EXPECT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())),
                  static_cast<int>(bytes.size()));
        gzclose(file);
        return dir / name;
    }

    // The arguments go through the shell as they stand, so a path in them must come from quoted().
    Outcome run(const std::string& args) {
        const fs::path err = dir / "stderr.txt";
        const std::string command = "'" PSF2RK "' " + args + " 2>'" + err.string() + "'";
        const int raw = std::system(command.c_str());
        // std::system gives a wait status, not the exit code: on Linux an exit with 1 arrives as
        // 256, which WEXITSTATUS turns back into 1.
        Outcome result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, {}};
        std::ifstream in(err);
        result.err.assign(std::istreambuf_iterator<char>(in), {});
        // Removed before returning, or stderr.txt would show up in entries() as a file the program
        // had left.
        fs::remove(err);
        return result;
    }

    // Single quotes keep spaces and other shell characters literal; the path itself must not
    // contain a single quote.
    static std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

    // The names in the test folder, so that a leftover temporary file shows.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // A file that cannot be opened reads as no bytes, so callers notice a missing output through
    // its size or contents.
    static Bytes readall(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
};

void expectoneline(const std::string& err) {
    // Without this check an empty text would pass the next line: find returns npos, and size() - 1
    // wraps round to the same value. For "ab\n" both sides are 2.
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

TEST_F(Psf2rkTest, ConvertsPlainAndGzipFonts) {
    Psf2Header header;
    // Cell 0xC8 is 200, the first number past the last glyph of this font, so without a table it
    // has to come out as blankcell.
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
            // Fatal on purpose: the memcpy below reads sizeof(Font) bytes from written, whatever
            // its length.
            ASSERT_EQ(written.size(), sizeof(Font));
            Font record;
            std::memcpy(&record, written.data(), sizeof record);
            EXPECT_EQ(cellglyph(record, font.cell), font.glyph);
            // The expected record is converted in-process from the uncompressed bytes, so the
            // plain and the gzip input must both give exactly the same output.
            const PsfConversion expected = convertpsf(font.font);
            EXPECT_TRUE(std::equal(written.begin(), written.end(),
                                   reinterpret_cast<const std::uint8_t*>(&expected.font)));
            EXPECT_EQ(entries(), (std::set<std::string>{input.filename().string(), "8x16.rk"}));
            // The next round names its input differently, and a file kept from this one would
            // break its check of entries().
            fs::remove(input);
            fs::remove(output);
        }
    }
}

TEST_F(Psf2rkTest, BadInputFailsWithOneLineAndNoOutput) {
    const Bytes good = psf1(0x02);
    Psf2Header withtable;
    // Flag 1 announces a Unicode table after the glyphs. The table given below holds C0 80, an
    // overlong form that UTF-8 forbids.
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
             // Only the cut copy stays: its gzip header is whole, but the compressed data stops
             // after 100 bytes.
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
             // resize fills with zeros, which compress very well; 5 * 1024 * 1024 is 5242880 bytes
             // once unpacked.
             bomb.resize(5 * 1024 * 1024);
             return writegzip("bomb.psf.gz", bomb);
         }(),
         "more than 4 MB uncompressed"},
    };
    // Taken after the table above has written its inputs, so an output or a temporary file left by
    // a failed run is the only thing that can make the sets differ.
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
    // As long as a real record, so the comparison rests on the contents and not on the size.
    const Bytes earlier(sizeof(Font), 0x5A);
    const fs::path output = writeplain("8x16.rk", earlier);
    const Outcome result = run(quoted(writeplain("text.psf", {'x'})) + " " + quoted(output));
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(readall(output), earlier);
}

TEST_F(Psf2rkTest, OutputThatIsNotARegularFileIsRefusedAndLeftAsItWas) {
    const std::string input = quoted(writeplain("in.psf", psf1(0x00)));
    const Bytes earlier(sizeof(Font), 0x5A);
    writeplain("earlier.rk", earlier);
    // Nothing reads from this FIFO, so a plain blocking open for writing would hang the test; the
    // refusal has to come without one.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The target is relative to the link's own folder, so it names the earlier.rk written above.
    fs::create_symlink("earlier.rk", dir / "link.rk");
    fs::create_directory(dir / "folder");
    std::vector<std::string> outputs = {"fifo", "link.rk", "folder"};
    // A device of the test's own (the null device's numbers), never one of the machine's.
    if (::mknod((dir / "device").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0) {
        // Making a device node usually needs privileges; where mknod fails, the other three
        // outputs are still tested.
        outputs.push_back("device");
    }
    const std::set<std::string> before = entries();
    for (const std::string& output : outputs) {
        SCOPED_TRACE(output);
        struct stat was;
        // lstat looks at the link itself; stat would follow it and report the regular file behind
        // it.
        ASSERT_EQ(::lstat((dir / output).c_str(), &was), 0);
        const Outcome result = run(input + " " + quoted(dir / output));
        EXPECT_EQ(result.status, 1);
        expectoneline(result.err);
        EXPECT_NE(result.err.find("not a regular file"), std::string::npos) << result.err;
        struct stat is;
        ASSERT_EQ(::lstat((dir / output).c_str(), &is), 0);
        // S_IFMT keeps the type bits and drops the permissions, so a FIFO, link, folder or device
        // replaced by a regular file is caught.
        EXPECT_EQ(is.st_mode & S_IFMT, was.st_mode & S_IFMT) << "still what it was";
        EXPECT_EQ(entries(), before);
    }
    // An unchanged link does not show that nothing was written through it, so its target is
    // compared too.
    EXPECT_EQ(readall(dir / "earlier.rk"), earlier) << "the file behind the link";
}

TEST_F(Psf2rkTest, UnwritableOutputAndWrongArgumentsFail) {
    const std::string input = quoted(writeplain("in.psf", psf1(0x00)));
    const struct {
        const char* name;
        std::string args;
        const char* message;
    } cases[] = {
        {"no such folder", input + " " + quoted(dir / "none" / "8x16.rk"), "cannot create"},
        {"no arguments", "", "usage: psf2rk INPUT.psf[.gz] OUTPUT.rk"},
        {"one argument", input, "usage:"},
        {"three arguments", input + " a b", "usage:"},
    };
    // No case may add anything here, neither a record nor the absent folder "none".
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
