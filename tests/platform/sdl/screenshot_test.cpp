// The desktop's screenshot when it cannot be written: one line that names the folder and
// says why, and no file left.
#include "platform/sdl/screenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/process.h"

namespace {

namespace fs = std::filesystem;

// A limit on the size of any file the child writes stands in for a full disk: the
// picture's first bytes are written, then the system refuses the rest.
TEST(Screenshot, ThatCannotBeWrittenSaysWhyAndLeavesNoFile) {
    const std::string folder = newrunfolder();
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    ChildOptions options;
    options.filesizelimit = 64;  // less than the PNG's header and palette
    Child child = Child::run(
        [&] {
            std::string saved, problem;
            if (savescreenshot(folder, &saved, &problem)) ::_exit(3);
            if (::write(pipe[1], problem.data(), problem.size()) < 0) ::_exit(4);
        },
        options);
    ::close(pipe[1]);
    EXPECT_EQ(child.wait(), 0);
    const std::string problem = readfor(pipe[0], 5000);
    ::close(pipe[0]);
    EXPECT_EQ(problem, "cannot save a screenshot in " + folder + ": " + std::strerror(EFBIG));
    EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
