#include "platform/headless/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

OutputFile::~OutputFile() {
    discard();
}

int OutputFile::open(const std::string& path, std::string* reason) {
    discard();
    struct stat existing;
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        // Neither made nor emptied: it is there and takes what is written. A folder does
        // not open for writing.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) *reason = std::strerror(errno);
        return fd;
    }
    // A name the system refuses (too long, under a file) is told now, not at the rename.
    if (!exists && errno != ENOENT) {
        *reason = std::strerror(errno);
        return -1;
    }
    std::error_code unresolved;
    std::filesystem::path target = std::filesystem::canonical(path, unresolved);
    if (unresolved) target = path;
    // A short name of its own, so that it fits wherever the file's own name fits.
    std::string temporary = (target.parent_path() / ".piechart-XXXXXX").string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        *reason = std::strerror(errno);
        return -1;
    }
    // mkstemp makes the file for its owner only; an output gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) {
        *reason = std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return -1;
    }
    temporary_ = temporary;
    target_ = target.string();
    return fd;
}

bool OutputFile::place(std::string* reason) {
    if (temporary_.empty()) return true;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        *reason = std::strerror(errno);
        discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void OutputFile::discard() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}
