// psf2rk INPUT.psf[.gz] OUTPUT.rk: makes the program's font record (8x16.rk) from a Linux
// console font. On any failure it prints one line on stderr, exits nonzero (2 for a wrong
// command line, 1 otherwise) and leaves no output file behind: the record is written beside the
// output under a temporary name and renamed into place only once it is complete. An output
// that exists and is not a regular file is refused, and a font is read only up to a bound
// far above any console font's size.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/psf_file.h"
#include "tools/psf_font.h"

namespace {

bool writeall(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writerecord(const std::string& path, const Font& font, std::string& reason) {
    // The record replaces a file. A device, a FIFO, a folder or a symbolic link in its
    // place is no earlier record: renaming over it would put a file where it was.
    struct stat existing;
    if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        reason = path + ": not a regular file";
        return false;
    }
    const std::string temporary = path + ".part." + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC, 0666);
    if (fd < 0) {
        reason = "cannot create " + temporary + ": " + std::strerror(errno);
        return false;
    }
    const bool written = writeall(fd, &font, sizeof font);
    const int writeerror = errno;
    if (::close(fd) != 0 || !written) {
        reason = "cannot write " + temporary + ": " + std::strerror(written ? errno : writeerror);
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        reason = "cannot rename " + temporary + " to " + path + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: psf2rk INPUT.psf[.gz] OUTPUT.rk\n");
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    std::string reason;
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "psf2rk: %s: cannot open: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    if (!readpsffile(fd, bytes, reason)) {
        std::fprintf(stderr, "psf2rk: %s: %s\n", argv[1], reason.c_str());
        return 1;
    }
    const PsfConversion conversion = convertpsf(bytes);
    if (!conversion.ok) {
        std::fprintf(stderr, "psf2rk: %s: %s\n", argv[1], conversion.reason.c_str());
        return 1;
    }
    if (!writerecord(argv[2], conversion.font, reason)) {
        std::fprintf(stderr, "psf2rk: %s\n", reason.c_str());
        return 1;
    }
    return 0;
}
