#pragma once

#include <cstdint>
#include <string>

// Writes width x height palette indices as an 8-bit indexed PNG with the kit's palette,
// so a reader gets the indices back exactly. The file is made as every output of the
// runner's is (output_file.h): whole or not at all, a device or a FIFO written directly.
// False, with a one-line reason, when the picture cannot be written.
bool writeindexedpng(const std::string& path, const std::uint8_t* pixels, int width, int height,
                     std::string* reason);
