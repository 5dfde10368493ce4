// Palette indices and their colours as an indexed PNG, the one way the project writes a
// picture: the runner's shots and frames, the desktop's screenshot and the icon pngcrop
// cuts. A reader gets the indices back exactly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "platform/files/output_file.h"

struct PngColour {
    std::uint8_t r, g, b;
};

// The colours of a palette whose entries have r, g and b members, such as the kit's.
template <class Colour, std::size_t count>
std::array<PngColour, count> pngcolours(const std::array<Colour, count>& palette) {
    std::array<PngColour, count> colours;
    for (std::size_t i = 0; i < count; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    return colours;
}

struct IndexedPicture {
    const std::uint8_t* pixels = nullptr;  // width x height indices into colours, row by row
    int width = 0, height = 0;
    // 1 to 256 colours. The file takes as few bits a pixel as they need (8 above 16
    // colours, 4 above 4, 2 above 2, else 1), as libpng's simple writer does.
    std::span<const PngColour> colours;
};

// How hard the file is made; the same indices and colours come back from either.
enum class PngStyle {
    // zlib's fastest level with its run-length strategy, and the picture alone: the runner
    // writes screens by the thousand, and a screen of flat colours is made of the runs of
    // one colour that strategy looks for.
    fast,
    // As libpng's simple writer makes it: zlib's default level, and the colours marked as
    // sRGB for a viewer. For a picture a person keeps.
    standard,
};

// The picture into file. False with the system's reason when a write fails, else libpng's.
bool writeindexedpng(std::FILE* file, const IndexedPicture& picture, PngStyle style,
                     std::string* reason);

// The picture as the file at path, made as output_file.h says.
bool writeindexedpng(const std::string& path, const IndexedPicture& picture, PngStyle style,
                     std::string* reason,
                     OutputFile::Existing existing = OutputFile::Existing::replaced,
                     std::string* placed = nullptr);
