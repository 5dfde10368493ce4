// A file that must replace none (the desktop's screenshot): it takes the first free name
// and leaves whatever holds the others as it was, a FIFO included.
#include "platform/files/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readall(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(OutputFile, KeptTakesTheFirstFreeNameAndLeavesTheTakenOnesAlone) {
    std::string pattern = (fs::temp_directory_path() / "piechart-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    std::ofstream(dir / "shot.png") << "earlier";
    ASSERT_EQ(::mkfifo((dir / "shot-2.png").c_str(), 0600), 0);
    // Held open for reading and writing: whatever were written into the FIFO would wait
    // here, and a writer would not block.
    const int reader = ::open((dir / "shot-2.png").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    std::string reason, placed;
    const auto write = [](std::FILE* file, std::string*) { return std::fputs("new", file) >= 0; };
    EXPECT_TRUE(
        writefile((dir / "shot.png").string(), write, &reason, OutputFile::Existing::kept, &placed))
        << reason;
    EXPECT_EQ(placed, (dir / "shot-3.png").string());
    EXPECT_EQ(readall(dir / "shot-3.png"), "new");
    EXPECT_EQ(readall(dir / "shot.png"), "earlier");
    char piped[8];
    EXPECT_LT(::read(reader, piped, sizeof piped), 0) << "nothing went into the FIFO";
    ::close(reader);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"shot.png", "shot-2.png", "shot-3.png"}))
        << "no temporary file stays";
    fs::remove_all(dir);
}

}  // namespace
