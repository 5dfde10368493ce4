// Reading the runner's screenshots back as palette indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct IndexedImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // row by row, (x, y) at y * width + x
    struct Colour {
        std::uint8_t r, g, b;
    };
    std::vector<Colour> palette;  // the file's palette (PLTE), entry by entry

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads an 8-bit palette PNG into its palette indices and its palette, exactly as stored.
// False when the file cannot be read or is not an 8-bit indexed image.
bool readindexedpng(const std::string& path, IndexedImage* out);
