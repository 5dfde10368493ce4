#include "furniture/font_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {

bool refuse(std::string* reason, const char* why) {
    if (reason) *reason = why;
    return false;
}

// why, with the system's own words for errno: a file that cannot be opened may be missing,
// unreadable, or a symbolic link that leads round in a loop, and the user needs to know which.
bool refusewitherrno(std::string* reason, const char* why) {
    const int error = errno;
    if (reason) *reason = std::string(why) + ": " + std::strerror(error);
    return false;
}

// Up to size bytes from fd; the count read, or -1 on a read error.
long readupto(int fd, void* into, std::size_t size) {
    auto* p = static_cast<unsigned char*>(into);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, p + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
}

}  // namespace

bool readfontfile(const char* path, Font* font, std::string* reason) {
    // Opened without waiting: a FIFO or a device in the font's place must not hold the
    // start-up up; it is refused below, before anything is read.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refusewitherrno(reason, "the font file cannot be opened");
    struct stat file;
    if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        ::close(fd);
        return refuse(reason, "the font file is not a regular file");
    }
    // Read into a buffer of our own: a refused record must not reach the caller's font.
    Font record;
    const long got = readupto(fd, &record, sizeof record);
    const int readerror = errno;
    ::close(fd);  // open only while it is read

    if (got < 0) {
        errno = readerror;
        return refusewitherrno(reason, "the font file cannot be read");
    }
    if (static_cast<std::size_t>(got) < sizeof record) {
        return refuse(reason, "the font file is shorter than 4098 bytes");
    }
    // The kit draws glyph rows of one byte and cells of at most 16 rows.
    if (record.width < 1 || record.width > 8) {
        return refuse(reason, "the font width is outside 1..8");
    }
    if (record.height < 1 || record.height > 16) {
        return refuse(reason, "the font height is outside 1..16");
    }
    *font = record;
    return true;
}
