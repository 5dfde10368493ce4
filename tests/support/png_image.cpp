/*
 * Reads a palette PNG through libpng into one palette index per byte, row after row, with the
 * palette alongside. libpng decodes the whole image before out is touched, so a broken file or
 * another colour type or depth returns false with out as it was.
 */
#include "tests/support/png_image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool readindexedpng(const std::string& path, IndexedImage* out) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // libpng reports a broken file by longjmp; nothing with a destructor lives between
    // here and the reads below except the file, which outlives this frame.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file.get());
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    // Only at 8 bits is a pixel one whole byte of its row; at 1, 2 or 4 bits several share a byte
    // and the copy below would not fit them.
    bool indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
                   png_get_bit_depth(png, info) == 8;
    if (indexed) {
        int width = static_cast<int>(png_get_image_width(png, info));
        int height = static_cast<int>(png_get_image_height(png, info));
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colours, &count);
        out->palette.clear();
        for (int i = 0; i < count; ++i)
            out->palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
        png_bytepp rows = png_get_rows(png, info);
        out->width = width;
        out->height = height;
        out->pixels.resize(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            // Row y starts at y * width: at width 640, row 2 fills 1280 to 1919.
            std::copy(rows[y], rows[y] + width,
                      out->pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
        }
    }
    // The rows and palette entries belong to libpng's structures, so both are copied out before
    // this.
    png_destroy_read_struct(&png, &info, nullptr);
    return indexed;
}
