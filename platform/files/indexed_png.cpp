#include "platform/files/indexed_png.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

// What libpng's callbacks hand back: the file, and why writing stopped.
struct Sink {
    std::FILE* file = nullptr;
    int error = 0;        // errno of a failed write or flush
    std::string message;  // libpng's own reason, when it stopped for one
};

// libpng's errors and warnings end up in the one line the caller prints, never on stderr
// by themselves.
void pngerror(png_structp png, png_const_charp message) {
    static_cast<Sink*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void pngwarning(png_structp, png_const_charp) {}

void pngwrite(png_structp png, png_bytep data, std::size_t size) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, size, sink->file) != size) {
        sink->error = errno;
        png_error(png, "write error");
    }
}

void pngflush(png_structp png) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (std::fflush(sink->file) != 0) {
        sink->error = errno;
        png_error(png, "write error");
    }
}

int bitdepth(std::size_t colours) {
    return colours > 16 ? 8 : colours > 4 ? 4 : colours > 2 ? 2 : 1;
}

// The picture through png; false with sink->error or sink->message set. Everything that
// needs freeing is made before the jump point, so that a jump back leaks nothing.
bool writepicture(png_structp png, png_infop info, Sink* sink, const IndexedPicture& picture,
                  PngStyle style, const std::vector<png_color>& colours) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, sink, pngwrite, pngflush);
    if (style == PngStyle::fast) {
        png_set_compression_level(png, 1);
        png_set_compression_strategy(png, Z_RLE);
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), bitdepth(colours.size()),
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    if (style == PngStyle::standard) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    if (colours.size() <= 16) png_set_packing(png);  // one index a byte in, fewer bits out
    for (int y = 0; y < picture.height; ++y) {
        png_write_row(png, picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.width);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool writeindexedpng(std::FILE* file, const IndexedPicture& picture, PngStyle style,
                     std::string* reason) {
    if (picture.colours.empty() || picture.colours.size() > 256) {
        *reason = "a picture takes 1 to 256 colours";
        return false;
    }
    std::vector<png_color> colours;
    for (const PngColour& c : picture.colours) colours.push_back({c.r, c.g, c.b});
    Sink sink;
    sink.file = file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, pngerror, pngwarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info == nullptr) {
        sink.message = "out of memory";
    } else {
        written = writepicture(png, info, &sink, picture, style, colours);
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!written) *reason = sink.error != 0 ? std::strerror(sink.error) : sink.message;
    return written;
}

bool writeindexedpng(const std::string& path, const IndexedPicture& picture, PngStyle style,
                     std::string* reason, OutputFile::Existing existing, std::string* placed) {
    return writefile(
        path,
        [&](std::FILE* file, std::string* why) {
            return writeindexedpng(file, picture, style, why);
        },
        reason, existing, placed);
}
