// NFC in the page's program: the browser's own String.prototype.normalize, which every
// browser the page runs in has, instead of a Unicode library built for WebAssembly.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "app/screen_text.h"

namespace {

// The normal form of the length bytes at text, in memory of the program's own (malloc)
// that the caller frees; nullptr when that cannot be had.
EM_JS(char*, browsernfc, (const char* text, int length), {
    const normal = UTF8ToString(text, length).normalize('NFC');
    const size = lengthBytesUTF8(normal) + 1;
    const into = _malloc(size);
    if (into) stringToUTF8(normal, into, size);
    return into;
});

}  // namespace

std::string tonfc(const std::string& utf8) {
    char* normal = browsernfc(utf8.data(), static_cast<int>(utf8.size()));
    if (normal == nullptr) return utf8;
    std::string result(normal);
    std::free(normal);
    return result;
}
