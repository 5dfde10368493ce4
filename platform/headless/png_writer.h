#pragma once

#include <cstdint>
#include <string>

// Writes width x height palette indices as an 8-bit indexed PNG with the kit's palette,
// so a reader gets the indices back exactly. False when the file cannot be written.
bool writeindexedpng(const std::string& path, const std::uint8_t* pixels, int width, int height);
