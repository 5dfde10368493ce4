// printf's formatting, smaller than the C library's: the flags, width, precision and sizes
// of C's printf with the conversions d i u o x X c s p % f F. %f's digits are exact, the
// binary value rounded to the nearest decimal (ties to even), as the C library's are. Any
// other conversion is a fault of the program: it stops with a line saying which.
//
// The chart program's printf family is this one (chart_libc.cpp): the C library's brings
// its whole floating-point formatting for one conversion of the chart's, the slices'
// shares ("%8.5f%%"), a tenth of the chart's compressed wasm.
#pragma once

#include <cstdarg>
#include <cstddef>

// vsnprintf: at most n - 1 characters of the text into s, then a zero (nothing when n is
// 0); the length of the whole text, or -1 (errno EOVERFLOW) past INT_MAX.
int leanformat(char* s, std::size_t n, const char* format, std::va_list args);
