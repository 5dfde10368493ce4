#include "platform/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The temporary file in folder ("" for the current one), with the usual permissions of a
// new file: its descriptor and name, or -1 with errno set.
int maketemporary(const fs::path& folder, std::string* name) {
    // A short name of its own, so that it fits wherever the file's own name fits.
    std::string temporary = (folder / ".piechart-XXXXXX").string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return -1;
    // mkstemp makes the file for its owner only; an output gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        errno = error;
        return -1;
    }
    *name = temporary;
    return fd;
}

// Moves temporary to path unless path exists; errno tells why not.
bool movetofreename(const std::string& temporary, const std::string& path) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link is refused just the same
    // when the name exists.
    if (::link(temporary.c_str(), path.c_str()) != 0) return false;
    ::unlink(temporary.c_str());
    return true;
}

}  // namespace

OutputFile::~OutputFile() {
    discard();
}

int OutputFile::open(const std::string& path, std::string* reason, Existing existing) {
    discard();
    existing_ = existing;
    fs::path target = path;
    if (existing == Existing::replaced) {
        struct stat found;
        const bool exists = ::stat(path.c_str(), &found) == 0;
        if (exists && !S_ISREG(found.st_mode)) {
            // Neither made nor emptied: it is there and takes what is written. A folder
            // does not open for writing.
            const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (fd < 0) *reason = std::strerror(errno);
            target_ = path;
            return fd;
        }
        // A name the system refuses (too long, under a file) is told now, not at the rename.
        if (!exists && errno != ENOENT) {
            *reason = std::strerror(errno);
            return -1;
        }
        std::error_code unresolved;
        target = fs::canonical(path, unresolved);
        if (unresolved) target = path;
    }
    std::string temporary;
    const int fd = maketemporary(target.parent_path(), &temporary);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return -1;
    }
    temporary_ = temporary;
    target_ = target.string();
    return fd;
}

bool OutputFile::place(std::string* reason) {
    if (temporary_.empty()) return true;
    if (existing_ == Existing::replaced) {
        if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
            *reason = std::strerror(errno);
            discard();
            return false;
        }
        temporary_.clear();
        return true;
    }
    const fs::path first = target_;
    const std::string stem = (first.parent_path() / first.stem()).string();
    for (int n = 1; n <= 1000; ++n) {
        const std::string name =
            n == 1 ? first.string() : stem + "-" + std::to_string(n) + first.extension().string();
        if (movetofreename(temporary_, name)) {
            target_ = name;
            temporary_.clear();
            return true;
        }
        if (errno != EEXIST) break;
    }
    *reason = std::strerror(errno);
    discard();
    return false;
}

void OutputFile::discard() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool writefile(const std::string& path, const StreamWriter& write, std::string* reason,
               OutputFile::Existing existing, std::string* placed) {
    OutputFile output;
    const int fd = output.open(path, reason, existing);
    if (fd < 0) return false;
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        *reason = std::strerror(errno);
        ::close(fd);
        return false;
    }
    bool written = write(file, reason);
    // The close writes what is still buffered: a full disk may show only here.
    if (std::fclose(file) != 0 && written) {
        *reason = std::strerror(errno);
        written = false;
    }
    if (!written || !output.place(reason)) return false;
    if (placed != nullptr) *placed = output.placed();
    return true;
}

bool writefile(const std::string& path, std::string_view bytes, std::string* reason) {
    return writefile(
        path,
        [bytes](std::FILE* file, std::string* why) {
            if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()) return true;
            *why = std::strerror(errno);
            return false;
        },
        reason);
}
