#pragma once

#include <cstdint>
#include <string>

// Writes width x height palette indices as an 8-bit indexed PNG with the kit's palette,
// so a reader gets the indices back exactly. A file is written whole or not at all: the
// picture goes to a temporary file in the same folder, renamed to path once complete, so a
// failed write leaves no broken file and any earlier file at path as it was (through a
// symbolic link, the file it names). A device or a FIFO at path is written directly.
// False, with a one-line reason, when the picture cannot be written.
bool writeindexedpng(const std::string& path, const std::uint8_t* pixels, int width, int height,
                     std::string* reason);
