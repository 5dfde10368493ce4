/*
 * Reads a font file into memory through zlib: readpsfpath opens it and hands the descriptor to
 * readpsffile, which closes it on every return. After a failure, bytes may still hold the part
 * already read.
 */
#include "tools/psf_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>

bool readpsffile(int fd, std::vector<std::uint8_t>& bytes, std::string& reason, std::size_t limit) {
    gzFile file = gzdopen(fd, "rb");
    // A failed gzdopen leaves fd open, so it is closed here; after success gzclose closes it.
    if (!file) {
        ::close(fd);
        reason = "cannot read: out of memory";
        return false;
    }
    std::uint8_t chunk[65536];
    int got;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0) {
        // Subtracting avoids overflow but needs bytes.size() within limit on entry; exactly limit
        // bytes pass, one more fails.
        if (static_cast<std::size_t>(got) > limit - bytes.size()) {
            reason = "holds more than " + std::to_string(limit / (1024 * 1024)) +
                     " MB uncompressed, more than any console font";
            gzclose(file);
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    int error = Z_OK;
    std::string message = gzerror(file, &error);
    // A truncated gzip stream can end with got at 0, and only error tells it from a normal end.
    if (got < 0 || error != Z_OK) {
        // zlib puts its name for the file before its own message; ours names the file.
        if (const auto colon = message.find(": "); colon != std::string::npos) {
            message.erase(0, colon + 2);
        }
        reason = "cannot read: " + (error == Z_ERRNO ? std::string(std::strerror(errno)) : message);
        gzclose(file);
        return false;
    }
    gzclose(file);
    return true;
}

bool readpsfpath(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    return readpsffile(fd, bytes, reason);
}
