#pragma once

#include <cstdint>
#include <string>

// Writes width x height palette indices as an 8-bit indexed PNG with the kit's palette,
// so a reader gets the indices back exactly. The picture is written whole or not at all:
// it goes to a temporary file in the same folder, renamed to path once complete, so a
// failed write leaves no broken file and any earlier file at path as it was. A path that
// exists and is not a regular file (a folder, a device, a FIFO, a symbolic link) is
// refused. False, with a one-line reason, when the file cannot be written.
bool writeindexedpng(const std::string& path, const std::uint8_t* pixels, int width, int height,
                     std::string* reason);
