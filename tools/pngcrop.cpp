// pngcrop IN.png X Y SIZE ICONSIZE OUT.png: cuts the SIZE x SIZE square at (X, Y) out of a
// picture and scales it to ICONSIZE x ICONSIZE by nearest neighbour, as an indexed PNG.
// The build's pictures use it for the desktop icon, the pie cut from the first picture.
// Its output depends on the input's pixels alone (no date, no tool name), so remaking the
// icon from an unchanged picture gives the same bytes; it is made as every output is
// (platform/files/output_file.h), whole or not at all.
#include <png.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/indexed_png.h"
#include "programs/common/command_line.h"

namespace {

constexpr char usage[] = "pngcrop IN.png X Y SIZE ICONSIZE OUT.png";

// The number argument what from least to most, in decimal digits alone (no sign, no
// space, no "0x"); false after saying so in one line.
bool number(const char* what, const char* text, int least, int most, int* value) {
    if (const std::optional<int> read = readdecimal(text, least, most)) {
        *value = *read;
        return true;
    }
    std::fprintf(stderr, "pngcrop: %s: \"%s\" is not a decimal number from %d to %d (usage: %s)\n",
                 what, text, least, most, usage);
    return false;
}

int fail(const std::string& why) {
    std::fprintf(stderr, "pngcrop: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "pngcrop: takes 6 arguments (usage: %s)\n", usage);
        return 2;
    }
    // Within the largest picture libpng reads by default (a million pixels a side), so
    // that a corner and a size add up without overflow.
    constexpr int side = 1000000;
    int x = 0, y = 0, size = 0, iconsize = 0;
    if (!number("X", argv[2], 0, side - 1, &x) || !number("Y", argv[3], 0, side - 1, &y) ||
        !number("SIZE", argv[4], 1, side, &size) ||
        !number("ICONSIZE", argv[5], 1, 1024, &iconsize))
        return 2;
    png_image in{};
    in.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&in, argv[1]) == 0)
        return fail(std::string(argv[1]) + ": " + in.message);
    in.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(in));
    if (png_image_finish_read(&in, nullptr, rgb.data(), 0, nullptr) == 0)
        return fail(std::string(argv[1]) + ": " + in.message);
    if (static_cast<png_uint_32>(x + size) > in.width ||
        static_cast<png_uint_32>(y + size) > in.height)
        return fail("the square lies outside the picture");

    // Each output pixel takes the source pixel under its centre; colours are numbered in
    // the order they first appear, which the pixels alone decide.
    std::vector<png_byte> indices(static_cast<std::size_t>(iconsize) * iconsize);
    std::vector<PngColour> colours;
    std::map<unsigned, png_byte> numbered;
    for (int row = 0; row < iconsize; ++row)
        for (int col = 0; col < iconsize; ++col) {
            const long sx = x + (2L * col + 1) * size / (2L * iconsize);
            const long sy = y + (2L * row + 1) * size / (2L * iconsize);
            const png_byte* p = &rgb[3 * (static_cast<std::size_t>(sy) * in.width + sx)];
            const unsigned key = (p[0] << 16) | (p[1] << 8) | p[2];
            auto found = numbered.find(key);
            if (found == numbered.end()) {
                if (numbered.size() == 256) return fail("more than 256 colours");
                found = numbered.emplace(key, static_cast<png_byte>(numbered.size())).first;
                colours.push_back({p[0], p[1], p[2]});
            }
            indices[static_cast<std::size_t>(row) * iconsize + col] = found->second;
        }

    const IndexedPicture icon{indices.data(), iconsize, iconsize, colours};
    std::string reason;
    if (!writeindexedpng(argv[6], icon, PngStyle::standard, &reason))
        return fail(std::string("cannot write ") + argv[6] + ": " + reason);
    return 0;
}
