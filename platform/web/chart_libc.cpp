// The parts of the C library the chart program has of its own, for the page's chart alone
// (the program that reads data files keeps the C library's whole).
//
// printf's family formats with leanformat (lean_format.h). Each musl file this replaces is
// replaced whole, with the names the compiler makes of calls with no floating-point (or no
// long double) argument, so none of the library's is linked beside it.
//
// The sine and cosine of an argument past 2^20 pi/2 (about 1.6 million) need 2/pi to more
// than a thousand bits, a table larger than the rest of the chart's mathematics: the
// chart's angles are within a few turns, so the chart program leaves that reduction out,
// and an argument that large stops it with a line saying so. The rest of sin and cos is
// the library's, so every angle the chart draws has the library's value.
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "platform/web/lean_format.h"

extern "C" {

int vsnprintf(char* s, std::size_t n, const char* f, va_list args) {
    return leanformat(s, n, f, args);
}

int snprintf(char* s, std::size_t n, const char* f, ...) {
    va_list args;
    va_start(args, f);
    const int result = vsnprintf(s, n, f, args);
    va_end(args);
    return result;
}

int vfprintf(std::FILE* stream, const char* f, va_list args) {
    char line[256];
    va_list again;
    va_copy(again, args);
    const int size = vsnprintf(line, sizeof line, f, args);
    int result = size;
    if (size >= static_cast<int>(sizeof line)) {
        char* longer = static_cast<char*>(std::malloc(static_cast<std::size_t>(size) + 1));
        if (!longer) {
            result = -1;
        } else {
            vsnprintf(longer, static_cast<std::size_t>(size) + 1, f, again);
            if (std::fwrite(longer, 1, static_cast<std::size_t>(size), stream) !=
                static_cast<std::size_t>(size))
                result = -1;
            std::free(longer);
        }
    } else if (size > 0 && std::fwrite(line, 1, static_cast<std::size_t>(size), stream) !=
                               static_cast<std::size_t>(size)) {
        result = -1;
    }
    va_end(again);
    return result;
}

int fprintf(std::FILE* stream, const char* f, ...) {
    va_list args;
    va_start(args, f);
    const int result = vfprintf(stream, f, args);
    va_end(args);
    return result;
}

// What the compiler makes of calls with no floating-point argument, or none of long double.
int fiprintf(std::FILE* stream, const char* f, ...) {
    va_list args;
    va_start(args, f);
    const int result = vfprintf(stream, f, args);
    va_end(args);
    return result;
}

int __small_fprintf(std::FILE* stream, const char* f, ...) {
    va_list args;
    va_start(args, f);
    const int result = vfprintf(stream, f, args);
    va_end(args);
    return result;
}

int vfiprintf(std::FILE* stream, const char* f, va_list args) {
    return vfprintf(stream, f, args);
}

int __small_vfprintf(std::FILE* stream, const char* f, va_list args) {
    return vfprintf(stream, f, args);
}

int vsniprintf(char* s, std::size_t n, const char* f, va_list args) {
    return vsnprintf(s, n, f, args);
}

int __small_vsnprintf(char* s, std::size_t n, const char* f, va_list args) {
    return vsnprintf(s, n, f, args);
}

// musl's reduction of large arguments for sin, cos and tan (and their float forms).
int __rem_pio2_large(double*, double*, int, int, int) {
    std::fputs("piechart: an angle too large for the chart's sine and cosine\n", stderr);
    std::abort();
}

}  // extern "C"
