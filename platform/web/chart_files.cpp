// The chart program's one file, the screen font, inside its own wasm. The page's chart is
// built without the runtime's file system, whose JavaScript would be the larger part of
// what a visit loads and runs before the first picture; the font is read, as on every
// other machine, through open, fstat, read and close, and these are they: a file system
// of one read-only file, 8x16.rk in the folder the program starts in (/). Every other name
// is not there, and the standard streams are what the runtime makes of them (the page's
// console).
//
// The program that reads data files keeps the runtime's file system: the page writes the
// user's file into it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

// The font record, built in (embed_file.cmake).
extern "C" const unsigned char piechart_font[];
extern "C" const std::size_t piechart_font_size;

namespace {

// The open descriptors of the font, each with its place; 3 and up, after the streams.
constexpr int firstfile = 3;
constexpr int files = 4;
struct Open {
    bool used = false;
    std::size_t at = 0;
};
Open opened[files];

int fail(int error) {
    errno = error;
    return -1;
}

// The name the program opens the font by (furniture's fontfilename), in the current folder
// or from the root.
bool isfont(const char* path) {
    if (path[0] == '/') ++path;
    return std::strcmp(path, "8x16.rk") == 0;
}

Open* find(int fd) {
    const int i = fd - firstfile;
    return i >= 0 && i < files && opened[i].used ? &opened[i] : nullptr;
}

int describe(int fd, struct stat* st) {
    std::memset(st, 0, sizeof *st);
    if (find(fd)) {
        st->st_mode = S_IFREG | 0444;
        st->st_size = static_cast<off_t>(piechart_font_size);
    } else if (fd >= 0 && fd < firstfile) {
        st->st_mode = S_IFCHR | 0666;
    } else {
        return fail(EBADF);
    }
    st->st_nlink = 1;
    st->st_blksize = 4096;
    return 0;
}

int describe(const char* path, struct stat* st) {
    std::memset(st, 0, sizeof *st);
    if (std::strcmp(path, "/") == 0 || std::strcmp(path, ".") == 0) {
        st->st_mode = S_IFDIR | 0555;
    } else if (isfont(path)) {
        st->st_mode = S_IFREG | 0444;
        st->st_size = static_cast<off_t>(piechart_font_size);
    } else {
        return fail(ENOENT);
    }
    st->st_nlink = 1;
    st->st_blksize = 4096;
    return 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    if (!isfont(path)) return fail((flags & O_CREAT) ? EROFS : ENOENT);
    if ((flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC))) return fail(EROFS);
    for (int i = 0; i < files; ++i) {
        if (!opened[i].used) {
            opened[i] = {true, 0};
            return firstfile + i;
        }
    }
    return fail(EMFILE);
}

ssize_t read(int fd, void* into, std::size_t size) {
    if (fd == STDIN_FILENO) return 0;  // no input but the canvas's
    Open* file = find(fd);
    if (!file) return fail(EBADF);
    const std::size_t left = piechart_font_size - file->at;
    const std::size_t n = size < left ? size : left;
    std::memcpy(into, piechart_font + file->at, n);
    file->at += n;
    return static_cast<ssize_t>(n);
}

int close(int fd) {
    if (Open* file = find(fd)) {
        file->used = false;
        return 0;
    }
    return fd >= 0 && fd < firstfile ? 0 : fail(EBADF);
}

int fstat(int fd, struct stat* st) {
    return describe(fd, st);
}

int stat(const char* path, struct stat* st) {
    return describe(path, st);
}

int lstat(const char* path, struct stat* st) {
    return describe(path, st);
}

int fstatat(int dirfd, const char* path, struct stat* st, int flags) {
    if (path[0] == '\0' && (flags & AT_EMPTY_PATH)) return describe(dirfd, st);
    if (path[0] != '/' && dirfd != AT_FDCWD) return fail(ENOTDIR);
    return describe(path, st);
}

}  // extern "C"
