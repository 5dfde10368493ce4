// NFC in the native programs: utf8proc's (Debian's libutf8proc).
#include <utf8proc.h>

#include <cstdlib>
#include <string>

#include "app/screen_text.h"

std::string tonfc(const std::string& utf8) {
    utf8proc_uint8_t* normal = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                     static_cast<utf8proc_ssize_t>(utf8.size()), &normal,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    // Only a text that is not UTF-8 (none comes here) or memory running out fails: the
    // text is then taken as it is.
    if (length < 0) return utf8;
    std::string result(reinterpret_cast<const char*>(normal), static_cast<std::size_t>(length));
    std::free(normal);
    return result;
}
