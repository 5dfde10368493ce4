#include "platform/headless/png_writer.h"

#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/headless/output_file.h"
#include "platform/kit/kit_state.h"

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

// The picture into an open file; false with sink->error or sink->message set.
bool writepicture(Sink* sink, const std::uint8_t* pixels, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, pngerror, pngwarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (!info) {
        sink->message = "out of memory";
    } else if (!setjmp(png_jmpbuf(png))) {
        png_color colours[256];
        const auto& palette = kit::palette();
        for (int i = 0; i < 256; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
        png_set_write_fn(png, sink, pngwrite, pngflush);
        // Screens are written often by the tests; a fast level keeps a shot cheap, and
        // runs of one colour, which a screen of flat colours is made of, are what zlib's
        // run-length strategy looks for (the pixels are the same whatever the strategy).
        png_set_compression_level(png, 1);
        png_set_compression_strategy(png, Z_RLE);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, colours, 256);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            png_write_row(png, pixels + static_cast<std::ptrdiff_t>(y) * width);
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return written;
}

bool refuse(std::string* reason, const std::string& why) {
    if (reason != nullptr) *reason = why;
    return false;
}

}  // namespace

bool writeindexedpng(const std::string& path, const std::uint8_t* pixels, int width, int height,
                     std::string* reason) {
    OutputFile output;
    std::string why;
    const int fd = output.open(path, &why);
    if (fd < 0) return refuse(reason, why);
    Sink sink;
    if (!(sink.file = ::fdopen(fd, "wb"))) {
        const int error = errno;
        ::close(fd);
        return refuse(reason, std::strerror(error));
    }
    bool written = writepicture(&sink, pixels, width, height);
    if (std::fclose(sink.file) != 0 && written) {
        sink.error = errno;
        written = false;
    }
    if (!written) return refuse(reason, sink.error ? std::strerror(sink.error) : sink.message);
    return output.place(&why) || refuse(reason, why);
}
