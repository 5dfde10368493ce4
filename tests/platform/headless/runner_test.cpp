// The runner's own failures: pictures and logs that cannot be written, scripts that cannot
// be read or hold what no command can, and a font in the wrong kind of file. Each ends
// the run with its status and one line on stderr, and leaves no broken file behind.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/support/chart_points.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string readall(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeall(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> entries(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code missing;
    for (const auto& e : fs::directory_iterator(dir, missing)) {
        names.insert(e.path().filename().string());
    }
    return names;
}

// Exactly one line, the runner's own.
::testing::AssertionResult oneline(const std::string& errors) {
    if (errors.starts_with("piechart-headless: ") && errors.find('\n') == errors.size() - 1) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "stderr is not one line of the runner's:\n" << errors;
}

// Where a run's pictures go and how that place runs out of room: a small tmpfs already
// nearly full, where the machine lets the tests mount one, or else a limit on the size of
// any file the run writes.
struct Room {
    const char* name;
    bool tmpfs;
};

void PrintTo(const Room& room, std::ostream* out) {
    *out << room.name;
}

// The folder "full" in the run's folder; on a tmpfs, one of four pages, the size of
// about half a picture.
bool makefull(const Room& room, const std::string& dir, std::string* mounted) {
    const fs::path full = fs::path(dir) / "full";
    fs::create_directory(full);
    if (!room.tmpfs) return true;
    if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=16k") != 0) return false;
    *mounted = full.string();
    return true;
}

// Takes pages of the tmpfs, so that a picture (two pages) finds no room.
void fill(const fs::path& full, int pages) {
    writeall(full / "filler", std::string(static_cast<std::size_t>(4096 * pages), 'f'));
}

class FullFolder : public ::testing::TestWithParam<Room> {
  protected:
    void TearDown() override {
        if (!mounted.empty()) ::umount(mounted.c_str());
    }

    HeadlessRun run(const std::string& script, RunSetup setup,
                    const std::function<void(const fs::path& full)>& prefill) {
        const Room room = GetParam();
        bool made = true;
        setup.prepare = [&](const std::string& dir) {
            made = makefull(room, dir, &mounted);
            if (made) prefill(fs::path(dir) / "full");
            return made;
        };
        if (!room.tmpfs) setup.filesizelimit = 4096;
        HeadlessRun result = runheadless(script, setup);
        if (!made) skipped = true;
        return result;
    }

    std::string mounted;
    bool skipped = false;
};

TEST_P(FullFolder, AShotThatCannotBeWrittenLeavesTheEarlierFileAsItWas) {
    const std::string earlier = "an earlier picture";
    const HeadlessRun r = run("shot full/a.png\nkey 27\npolls 1\n", {}, [&](const fs::path& full) {
        writeall(full / "a.png", earlier);  // one page
        fill(full, 2);                      // one page left
    });
    if (skipped) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(r.status, 4);
    EXPECT_TRUE(oneline(r.errors));
    EXPECT_THAT(r.errors, HasSubstr("cannot write full/a.png: "));
    const fs::path full = fs::path(r.dir) / "full";
    EXPECT_EQ(readall(full / "a.png"), earlier);
    std::set<std::string> left = entries(full);
    left.erase("filler");
    EXPECT_EQ(left, std::set<std::string>{"a.png"}) << "no temporary file stays";
}

TEST_P(FullFolder, AFrameThatCannotBeWrittenLeavesOnlyWholeFrames) {
    RunSetup setup;
    setup.args = {"--frames", "full/frames"};
    const std::string earlier = "an earlier frame";
    // The pull-out of slice 0 shows six frames before it waits for the next press.
    const HeadlessRun r = run(moveto(sampling(slicepoint(0))) + "press\npolls 1\nkey 27\n", setup,
                              [&](const fs::path& full) {
                                  fs::create_directory(full / "frames");
                                  writeall(full / "frames" / "0002.png", earlier);
                                  fill(full, 1);  // two pages left: room for frame 1 only
                              });
    if (skipped) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(r.status, 4);
    EXPECT_TRUE(oneline(r.errors));
    EXPECT_THAT(r.errors, HasSubstr("cannot write full/frames/000"));
    const fs::path frames = fs::path(r.dir) / "full" / "frames";
    for (const std::string& name : entries(frames)) {
        SCOPED_TRACE(name);
        if (name == "0002.png" && readall(frames / name) == earlier) continue;
        EXPECT_THAT(name, ::testing::MatchesRegex("[0-9]{4}\\.png"));
        IndexedImage frame;
        EXPECT_TRUE(readindexedpng((frames / name).string(), &frame)) << "a broken frame";
    }
    EXPECT_EQ(readall(frames / "0002.png"), earlier) << "the earlier file stays";
}

INSTANTIATE_TEST_SUITE_P(Runner, FullFolder,
                         ::testing::Values(Room{"Tmpfs", true}, Room{"FileSizeLimit", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Runner, ShotIntoADeviceOrAFolderFailsInOneLine) {
    const struct {
        std::string target;
        const char* reason;
    } cases[] = {
        {"/dev/full", "No space left on device"},  // libpng's own message stays unprinted
        {"folder.png", "Is a directory"},
        {"none/a.png", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        RunSetup setup;
        setup.prepare = [](const std::string& dir) {
            return fs::create_directory(fs::path(dir) / "folder.png");
        };
        const HeadlessRun r = runheadless("shot " + c.target + "\n", setup);
        EXPECT_EQ(r.status, 4);
        EXPECT_TRUE(oneline(r.errors));
        EXPECT_THAT(r.errors, HasSubstr("cannot write " + c.target + ": " + c.reason));
        EXPECT_EQ(entries(r.dir), (std::set<std::string>{"8x16.rk", "folder.png", "script.txt",
                                                         "stderr.txt", "stdout.txt"}));
        EXPECT_TRUE(entries(fs::path(r.dir) / "folder.png").empty());
    }
    struct stat device;
    ASSERT_EQ(::stat("/dev/full", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode)) << "/dev/full is still the device";
}

TEST(Runner, ShotThroughASymbolicLinkReplacesTheFileItNames) {
    RunSetup setup;
    setup.prepare = [](const std::string& dir) {
        fs::create_directory(fs::path(dir) / "pictures");
        writeall(fs::path(dir) / "pictures" / "a.png", "earlier");
        fs::create_symlink("pictures/a.png", fs::path(dir) / "link.png");
        return true;
    };
    const HeadlessRun r = runheadless("shot link.png\nshot /dev/null\nkey 27\npolls 1\n", setup);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(fs::is_symlink(fs::path(r.dir) / "link.png"));
    IndexedImage picture;
    EXPECT_TRUE(readindexedpng((fs::path(r.dir) / "pictures" / "a.png").string(), &picture));
    EXPECT_EQ(entries(fs::path(r.dir) / "pictures"), std::set<std::string>{"a.png"});
}

// The GIF is made as a shot is: a FIFO, a device or a link to one takes the bytes and
// stays what it was; through a link to a file, the file is replaced and the link stays.
TEST(Runner, GifIntoADeviceOrAFifoIsWrittenThroughAndALinkStays) {
    for (const std::string gif : {"fifo", "linktofifo", "device", "linktofile"}) {
        SCOPED_TRACE(gif);
        int reader = -1;
        RunSetup setup;
        setup.args = {"--gif", gif};
        setup.prepare = [&](const std::string& dir) {
            const fs::path d(dir);
            fs::create_directory(d / "pictures");
            writeall(d / "pictures" / "a.gif", "earlier");
            fs::create_symlink("pictures/a.gif", d / "linktofile");
            fs::create_symlink("fifo", d / "linktofifo");
            // Held open for reading and writing, the FIFO takes the whole small GIF
            // without a reader waiting on it.
            if (::mkfifo((d / "fifo").c_str(), 0600) != 0) return false;
            reader = ::open((d / "fifo").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (gif != "device") return reader >= 0;
            // A /dev/null of the test's own, where the machine lets it make one.
            if (::mknod((d / "device").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) != 0) return false;
            const int fd = ::open((d / "device").c_str(), O_WRONLY | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
            return fd >= 0 && reader >= 0;
        };
        const HeadlessRun r = runheadless("key 27\n", setup);
        if (r.status == -1 && gif == "device") {
            if (reader >= 0) ::close(reader);
            continue;  // no device can be made here
        }
        EXPECT_EQ(r.status, 0) << r.errors;
        const fs::path d(r.dir);
        std::string piped(1 << 16, '\0');
        const ssize_t got = ::read(reader, piped.data(), piped.size());
        piped.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        ::close(reader);
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(d / "fifo")));
        EXPECT_EQ(fs::is_symlink(d / gif), gif.starts_with("link"));
        if (gif.ends_with("fifo")) {
            EXPECT_TRUE(piped.starts_with("GIF89a") && piped.ends_with(";")) << "the whole GIF";
        } else {
            EXPECT_EQ(piped, "");
        }
        if (gif == "device") {
            EXPECT_TRUE(fs::is_character_file(fs::symlink_status(d / gif)));
        }
        const bool tofile = gif == "linktofile";
        EXPECT_EQ(readall(d / "pictures" / "a.gif").starts_with("GIF89a"), tofile);
        EXPECT_EQ(entries(d / "pictures"), std::set<std::string>{"a.gif"});
        std::set<std::string> made = {"8x16.rk",  "fifo",       "linktofifo", "linktofile",
                                      "pictures", "script.txt", "stderr.txt", "stdout.txt"};
        if (gif == "device") made.insert("device");
        EXPECT_EQ(entries(d), made) << "no temporary file stays";
    }
}

// The system's reason for refusing a new file at path, as the test's own user: sysfs takes
// no new file, with "Permission denied" where it is mounted writable (even for root) and
// "Read-only file system" where it is mounted read-only, as in a container.
std::string newfilerefused(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    ::unlink(path.c_str());
    return "(nothing: " + path + " was made)";
}

// What keeps the GIF from being made shows before the run: nothing else is written (the
// shot), and the status is that of any other refused output.
TEST(Runner, GifThatCannotBeMadeIsRefusedBeforeTheRun) {
    const std::string longname = std::string(300, 'g') + ".gif";
    const struct {
        std::string gif;
        std::string reason;
    } cases[] = {
        {"folder.gif", "Is a directory"},
        {"/sys/a.gif", newfilerefused("/sys/a.gif")},  // a folder that takes no new file
        {longname, "File name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gif.substr(0, 20));
        RunSetup setup;
        setup.args = {"--gif", c.gif};
        setup.prepare = [](const std::string& dir) {
            return fs::create_directory(fs::path(dir) / "folder.gif");
        };
        const HeadlessRun r = runheadless("shot first.png\nkey 27\n", setup);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(oneline(r.errors));
        EXPECT_THAT(r.errors, HasSubstr("cannot write " + c.gif + ": " + c.reason));
        EXPECT_EQ(entries(r.dir), (std::set<std::string>{"8x16.rk", "folder.gif", "script.txt",
                                                         "stderr.txt", "stdout.txt"}));
        EXPECT_TRUE(entries(fs::path(r.dir) / "folder.gif").empty());
    }
}

// An output that is one of the run's inputs, by its own name, a link or a hard link, would
// empty or replace it: refused before anything is read or written.
TEST(Runner, AnOutputThatIsAnInputIsRefusedBeforeAnythingIsWritten) {
    const std::string data = "Bean,Tons\nArabica,75\nRobusta,25\n";
    const std::string script = "shot first.png\nkey 27\n";
    const struct {
        std::vector<std::string> args;
        std::string shot;  // a shot command before the script's own
        std::string says;
    } cases[] = {
        {{"--data", "v.csv", "--log", "v.csv"}, "", "the log v.csv: it is the data file v.csv"},
        {{"--data", "v.csv", "--gif", "v.csv"}, "", "the GIF v.csv: it is the data file v.csv"},
        {{"--log", "script.txt"}, "", "the log script.txt: it is the script "},
        {{"--log", "linktoscript.txt"}, "", "the log linktoscript.txt: it is the script "},
        {{"--gif", "font.gif"}, "", "the GIF font.gif: it is the screen font 8x16.rk"},
        {{"--font", "8x16.rk", "--log", "font.gif"}, "", "the log font.gif: it is the screen font"},
        {{"--data", "v.csv", "--frames", "frames"}, "", "the frame frames/0002.png: it is the"},
        {{"--data", "v.csv"}, "shot v.csv\n", "the shot v.csv: it is the data file v.csv"},
        {{}, "shot linktoscript.txt\n", "the shot linktoscript.txt: it is the script "},
        // The glyph file beside the font, which a text of the user's may need.
        {{"--data", "v.csv", "--gif", "8x16.glyphs"},
         "",
         "the GIF 8x16.glyphs: it is the glyph file 8x16.glyphs"},
        {{"--title", "T", "--log", "glyphs.txt"}, "", "the log glyphs.txt: it is the glyph file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        RunSetup setup;
        setup.args = c.args;
        setup.prepare = [&](const std::string& dir) {
            const fs::path d(dir);
            writeall(d / "v.csv", data);
            fs::create_symlink("script.txt", d / "linktoscript.txt");
            fs::create_hard_link(d / "8x16.rk", d / "font.gif");
            fs::create_directory(d / "frames");
            fs::create_symlink("../v.csv", d / "frames" / "0002.png");
            writeall(d / "8x16.glyphs", "PCGLYPHS");
            fs::create_symlink("8x16.glyphs", d / "glyphs.txt");
            return true;
        };
        const HeadlessRun r = runheadless(c.shot + script, setup);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(oneline(r.errors));
        EXPECT_THAT(r.errors, HasSubstr("cannot write " + c.says));
        const fs::path d(r.dir);
        EXPECT_EQ(readall(d / "v.csv"), data);
        EXPECT_EQ(readall(d / "script.txt"), c.shot + script);
        EXPECT_EQ(readall(d / "8x16.rk"), readall(fontfilepath()));
        EXPECT_EQ(readall(d / "8x16.glyphs"), "PCGLYPHS");
        EXPECT_EQ(entries(d), (std::set<std::string>{"8x16.glyphs", "8x16.rk", "font.gif", "frames",
                                                     "glyphs.txt", "linktoscript.txt", "script.txt",
                                                     "stderr.txt", "stdout.txt", "v.csv"}));
        EXPECT_EQ(entries(d / "frames"), std::set<std::string>{"0002.png"});
    }
}

TEST(Runner, LogThatCannotBeWrittenEndsTheRunWithStatus4) {
    RunSetup setup;
    setup.args = {"--log", "/dev/full"};
    const HeadlessRun r = runheadless("key 27\n", setup);
    EXPECT_EQ(r.status, 4);
    EXPECT_TRUE(oneline(r.errors));
    EXPECT_THAT(r.errors, HasSubstr("cannot write /dev/full: "));
}

TEST(Runner, LogThatRunsOutOfRoomLaterEndsTheRunWithStatus4) {
    // Room for the start-up's lines, not for the thousands of a long session.
    RunSetup setup;
    setup.args = {"--log", "log.txt"};
    setup.filesizelimit = 4096;
    std::string script;
    for (int i = 0; i < 600; ++i) script += "key 65\npolls 1\n";
    const HeadlessRun r = runheadless(script + "key 27\npolls 1\n", setup);
    EXPECT_EQ(r.status, 4);
    EXPECT_TRUE(oneline(r.errors));
    EXPECT_THAT(r.errors, HasSubstr("cannot write log.txt: "));
}

TEST(Runner, ScriptThatCannotBeReadIsRefusedWithStatus2) {
    for (const std::string& scriptarg : {std::string("."), std::string("missing.txt")}) {
        SCOPED_TRACE(scriptarg);
        RunSetup setup;
        setup.scriptarg = scriptarg;
        const HeadlessRun r = runheadless("", setup);
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.errors, HasSubstr("cannot read " + scriptarg + ": "));
    }
}

TEST(Runner, LineWithANulByteIsAScriptError) {
    using namespace std::string_literals;
    for (const std::string& line : {"shot a\0b.png"s, "key 6\0 5"s, "# a comment \0"s}) {
        const HeadlessRun r = runheadless("key 65\n" + line + "\nkey 27\npolls 2\n", RunSetup{});
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.errors, HasSubstr("line 2: holds a NUL byte"));
        EXPECT_EQ(entries(r.dir).count("a"), 0u) << "no picture under a cut name";
    }
}

TEST(Runner, ALongBadTokenIsEchoedCutAt40Characters) {
    const std::string token(100000, '9');
    const std::string cyrillic = std::string(39, 'x') + "\xd0\x96\xd0\x96";  // 39 + 2 + 2 bytes
    const struct {
        std::string line;
        std::string echo;
    } cases[] = {
        {"move " + token + " 1", "'" + token.substr(0, 40) + "...' is not a number"},
        {"jump" + token, "not a command: 'jump" + token.substr(0, 36) + "...' with 0"},
        {"key " + cyrillic, "'" + cyrillic.substr(0, 39) + "...' is not"},
        {"shot " + std::string(5000, 'a'), "'" + std::string(40, 'a') + "...' is longer"},
    };
    for (const auto& c : cases) {
        const HeadlessRun r = runheadless(c.line + "\n", RunSetup{});
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.errors, HasSubstr("line 1: " + c.echo));
        EXPECT_LT(r.errors.size(), 400u);
    }
}

TEST(Runner, FontThatIsNotARegularFileIsRefusedWithoutWaiting) {
    RunSetup setup;
    setup.withfont = false;
    setup.args = {"--log", "log.txt"};
    setup.prepare = [](const std::string& dir) {
        return ::mkfifo((fs::path(dir) / "8x16.rk").c_str(), 0600) == 0;
    };
    const HeadlessRun r = runheadless("key 27\n", setup);
    EXPECT_EQ(r.status, 1) << "a run that waits on the FIFO ends by its alarm";
    EXPECT_EQ(r.log, "res640\nexit 1\n");
}

// --frames-without checks each frame in memory: slice 0's colour (1) shows in every
// frame of its pull-out, the scratch colours in none, and only colours 0 to 255 are taken.
TEST(Runner, FramesWithoutLogsTheFramesThatShowAColour) {
    const std::string script = moveto(sampling(slicepoint(0))) +
                               "polls 1\npress\npolls 1\nrelease\npolls 2\npress\npolls 1\n"
                               "release\nkey 27\npolls 2\n";
    const HeadlessRun r = runheadless(script, {"--frames-without", "1,20,21"});
    ASSERT_EQ(r.status, 0) << r.errors;
    int frames = 0, shows = 0;
    for (const std::string& line : loglines(r)) {
        frames += line.starts_with("frame ") && line.find(' ', 6) == std::string::npos;
        shows += line.find(" shows colour ") != std::string::npos;
        EXPECT_THAT(line, ::testing::Not(HasSubstr("shows colour 2")));
    }
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(shows, 12);
    for (const char* bad : {"256", "-1", "x", ""}) {
        RunSetup setup;
        setup.args = {"--frames-without", bad};
        const HeadlessRun refused = runheadless("key 27\n", setup);
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_TRUE(oneline(refused.errors.substr(0, refused.errors.find('\n') + 1))) << bad;
    }
}

}  // namespace
