#pragma once

#include <string>

#include "platform/kit/kit.h"

// Reads the font record from the file at path into font. Returns false, with a one-line
// reason, when the file cannot be opened (the reason then gives the system's words for
// why: "No such file or directory", "Too many levels of symbolic links"), is not a
// regular file (a FIFO or a device is refused without waiting on it), is shorter than a
// record, or holds a width or height the kit cannot draw (width 1..8, height 1..16). A
// longer file is read for its first record only.
bool readfontfile(const char* path, Font* font, std::string* reason = nullptr);
