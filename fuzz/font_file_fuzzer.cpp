// The program's font record loader on a file holding arbitrary bytes. The file is an
// in-memory one (memfd), reached by its /proc/self/fd path as the loader opens a path.
// Besides the sanitizers' faults, it stops when the loader's answer is not the one the
// record's layout gives: a whole record with width 1..8 and height 1..16 is taken byte
// for byte, anything else is refused with a reason and leaves the caller's font alone.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "furniture/font_file.h"

namespace {

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "font_file_fuzzer: %s\n", what);
    std::abort();
}

// One in-memory file for the whole run, rewritten for each input.
const std::string& filepath(int* fd) {
    static int file = memfd_create("fontrecord", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(file);
    require(file >= 0, "no in-memory file");
    *fd = file;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int fd = -1;
    const std::string& path = filepath(&fd);
    require(ftruncate(fd, 0) == 0, "cannot empty the file");
    require(size == 0 || pwrite(fd, data, size, 0) == static_cast<ssize_t>(size),
            "cannot write the file");

    Font font;
    std::memset(&font, 0xA5, sizeof font);
    std::string reason;
    const bool ok = readfontfile(path.c_str(), &font, &reason);

    const bool fits =
        size >= sizeof(Font) && data[0] >= 1 && data[0] <= 8 && data[1] >= 1 && data[1] <= 16;
    require(ok == fits, ok ? "accepted a record the kit cannot draw" : "refused a good record");
    if (ok) {
        require(std::memcmp(&font, data, sizeof font) == 0, "record not taken byte for byte");
    } else {
        require(!reason.empty(), "refused without a reason");
        bool untouched = true;
        for (std::size_t i = 0; i < sizeof font; ++i)
            untouched = untouched && reinterpret_cast<const std::uint8_t*>(&font)[i] == 0xA5;
        require(untouched, "a refused record reached the caller's font");
    }
    return 0;
}
