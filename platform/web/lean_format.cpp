/*
 * Turns a format and its arguments into text in one pass, without allocating. leanformat lays a
 * Sink over the caller's buffer; formatinto parses the % items, fetches their arguments and passes
 * them to integer, fixed or field, and the first two end in field too, so signs, padding and
 * digits are put together in one place. For %f, exactdigits scales the double up to a whole number
 * held in a Big, so no floating-point arithmetic can disturb the digits. The Sink goes on counting
 * when its room is gone, and vfprintf relies on that count to size its second try.
 */
#include "platform/web/lean_format.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Where formatted text goes: into a buffer of a given size (the rest counted, not kept).
struct Sink {
    // The next byte to write. When room runs out it rests on the byte kept back for the
    // terminating zero, which leanformat then puts there.
    char* at;
    std::size_t room;  // bytes that may still be written, the terminating zero excluded
    std::size_t count = 0;

    void put(char c) {
        if (room > 0) {
            *at++ = c;
            --room;
        }
        // Counted whether kept or not: the result must be the length of the whole text.
        ++count;
    }
    // With n 0 the pointer is not read, so field may be given a null prefix.
    void put(const char* s, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) put(s[i]);
    }
    // A negative n writes nothing, so field can pass width - size without checking whether the
    // text is already wider than the field.
    void pad(char c, long n) {
        for (; n > 0; --n) put(c);
    }
};

// Writes with fputs and fputc because fprintf formats through this very code.
[[noreturn]] void unsupported(char conversion) {
    std::fputs("piechart: the chart program's printf has no %", stderr);
    std::fputc(conversion, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

constexpr unsigned leftalign = 1, zeropad = 2, plus = 4, space = 8, alternate = 16;

// A field: prefix (a sign, 0x), then body, padded to width as the flags say; zeros stands
// between the prefix and body (an integer's precision).
void field(Sink& out, unsigned flags, long width, const char* prefix, std::size_t prefixsize,
           long zeros, const char* body, std::size_t bodysize) {
    // Padding is what width leaves over after all three parts. "%06.1f" of -2.5 has size 4, so two
    // zeros go in after the sign: -002.5. Blanks would go before the sign instead.
    const long size = static_cast<long>(prefixsize + bodysize) + zeros;
    if (!(flags & leftalign) && !(flags & zeropad)) out.pad(' ', width - size);
    out.put(prefix, prefixsize);
    if (!(flags & leftalign) && (flags & zeropad)) out.pad('0', width - size);
    out.pad('0', zeros);
    out.put(body, bodysize);
    if (flags & leftalign) out.pad(' ', width - size);
}

// An unsigned number of up to 2^1400, as 32-bit words, the lowest first: what %f's exact
// digits are worked out in.
struct Big {
    // 44 words are 1408 bits. The largest double, just under 2^1024, times 10^100 needs 1357 bits,
    // so precisionlimit and this number depend on each other.
    static constexpr int capacity = 44;
    std::uint32_t word[capacity] = {};
    int size = 0;  // words in use; the highest is not 0

    // Restores the rule that the highest word in use is not 0; zero itself has size 0.
    void trim() {
        while (size > 0 && word[size - 1] == 0) --size;
    }
    // The product plus the carry stays below 2^64. by must not be 0, since the size is not trimmed
    // afterwards.
    void multiply(std::uint32_t by) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            carry += static_cast<std::uint64_t>(word[i]) * by;
            word[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0) word[size++] = static_cast<std::uint32_t>(carry);
    }
    // Goes from the top word down, because each word is made from words at or below its own place,
    // which must still hold their old values.
    void shiftleft(int bits) {
        const int words = bits / 32, rest = bits % 32;
        for (int i = size - 1 + words + 1; i >= 0; --i) {
            const int from = i - words;
            const std::uint64_t high = from >= 0 && from < size ? word[from] : 0;
            const std::uint64_t low = from - 1 >= 0 && from - 1 < size ? word[from - 1] : 0;
            // The pair is shifted as 64 bits and its upper half kept, which also works for rest 0,
            // where a shift of low by 32 - rest would not be defined for 32-bit words.
            word[i] = static_cast<std::uint32_t>(((high << 32 | low) << rest) >> 32);
        }
        // One word more than the whole words moved, for bits pushed over the top; trim drops it
        // again when it is 0.
        size += words + 1;
        trim();
    }
    bool bit(int n) const { return n / 32 < size && (word[n / 32] >> (n % 32) & 1) != 0; }
    bool anybelow(int n) const {  // any of bits 0 .. n-1 set
        for (int i = 0; i < n / 32 && i < size; ++i) {
            if (word[i] != 0) return true;
        }
        // The mask takes the bits of the last, partial word; when n is a multiple of 32 it is 0
        // and adds nothing.
        return n / 32 < size && (word[n / 32] & ((std::uint32_t{1} << (n % 32)) - 1)) != 0;
    }
    // Goes from the bottom word up, the other way from shiftleft, since here the sources lie at or
    // above the place written.
    void shiftright(int bits) {
        const int words = bits / 32, rest = bits % 32;
        for (int i = 0; i < size; ++i) {
            const int from = i + words;
            const std::uint64_t low = from < size ? word[from] : 0;
            const std::uint64_t high = from + 1 < size ? word[from + 1] : 0;
            word[i] = static_cast<std::uint32_t>((high << 32 | low) >> rest);
        }
        trim();
    }
    void addone() {
        for (int i = 0; i < size; ++i) {
            // A word that wraps to 0 carries into the next one; any other result ends the carry.
            if (++word[i] != 0) return;
        }
        // Reached when every word wrapped, or when there were none: 0.7 at precision 0 is shifted
        // down to size 0 and becomes 1 here.
        word[size++] = 1;
    }
    // Divides by 10^9; the remainder.
    std::uint32_t divide() {
        // rest stays below 10^9, so each quotient fits 32 bits.
        std::uint64_t rest = 0;
        for (int i = size - 1; i >= 0; --i) {
            rest = rest << 32 | word[i];
            word[i] = static_cast<std::uint32_t>(rest / 1000000000u);
            rest %= 1000000000u;
        }
        trim();
        return static_cast<std::uint32_t>(rest);
    }
};

// The decimal digits of |v| * 10^precision rounded to an integer, ties to even, into
// digits (at least precision + 1 of them, leading zeros so); their count. v is finite.
int exactdigits(double v, int precision, char* digits) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>(bits >> 52 & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    // The exponent of subnormals and zero, which have no hidden leading bit.
    int exponent = -1074;  // v = mantissa * 2^exponent
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        // The exponent's bias of 1023 plus the mantissa's 52 fraction bits.
        exponent = biased - 1075;
    }
    Big n;
    n.word[0] = static_cast<std::uint32_t>(mantissa);
    n.word[1] = static_cast<std::uint32_t>(mantissa >> 32);
    n.size = 2;
    n.trim();
    // |v| * 10^p = mantissa * 5^p * 2^(exponent + p)
    for (int i = 0; i < precision; ++i) n.multiply(5);
    // 10^p is 5^p * 2^p: the twos only move the exponent, so the multiplying is by fives alone.
    const int shift = exponent + precision;
    if (shift >= 0) {
        n.shiftleft(shift);
    } else {
        const int r = -shift;
        // Both must be read before the shift throws these bits away. half is the highest bit lost,
        // more whether anything lies below it.
        const bool half = n.bit(r - 1), more = n.anybelow(r - 1);
        n.shiftright(r);
        // More than a half goes up; exactly a half goes up only from an odd number, so 2.5 gives 2
        // and 3.5 gives 4.
        if (half && (more || n.bit(0))) n.addone();
    }
    // Nine digits at a time, the lowest first; then without the leading zeros, but for
    // those that make up precision + 1 digits, and turned about.
    char reversed[sizeof(Big::word) * 10 / 4 + 9];
    int count = 0;
    // Runs at least once, so that a value of 0 still gives digits.
    do {
        std::uint32_t chunk = n.divide();
        for (int i = 0; i < 9; ++i, chunk /= 10)
            reversed[count++] = static_cast<char>('0' + chunk % 10);
    } while (n.size > 0);
    while (count > precision + 1 && reversed[count - 1] == '0') --count;
    while (count < precision + 1) reversed[count++] = '0';
    for (int i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
    return count;
}

// The most a precision may ask for: |v| * 10^p then fits Big for every finite double.
constexpr int precisionlimit = 100;

// A finite value is laid out as sign, whole part, point and decimals; the sign comes from the sign
// bit, so -0.0 prints with its minus.
void fixed(Sink& out, double v, unsigned flags, long width, int precision, bool upper) {
    char sign[1];
    std::size_t signs = 0;
    if (std::signbit(v)) {
        sign[signs++] = '-';
    } else if (flags & plus) {
        sign[signs++] = '+';
    } else if (flags & space) {
        sign[signs++] = ' ';
    }
    if (!std::isfinite(v)) {
        const char* word = std::isnan(v) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        // Padded with blanks even under the 0 flag, as zeros before inf or nan would make no
        // number.
        field(out, flags & ~zeropad, width, sign, signs, 0, word, 3);
        return;
    }
    char digits[sizeof(Big::word) * 10 / 4 + 9];
    const int count = exactdigits(v, precision, digits);
    // At least 1, since exactdigits gives precision + 1 digits or more: a value below 1 has its 0
    // before the point.
    const int whole = count - precision;
    // The point goes in after the whole part, when there are decimals or # asks for it.
    const bool point = precision > 0 || (flags & alternate);
    char body[sizeof digits + 1];
    std::memcpy(body, digits, static_cast<std::size_t>(whole));
    std::size_t size = static_cast<std::size_t>(whole);
    if (point) body[size++] = '.';
    std::memcpy(body + size, digits + whole, static_cast<std::size_t>(precision));
    size += static_cast<std::size_t>(precision);
    field(out, flags, width, sign, signs, 0, body, size);
}

// value is the magnitude and negative its sign. A value of 0 makes no digits in the loop; its 0,
// if any, comes from zeros.
void integer(Sink& out, unsigned long long value, bool negative, unsigned base, bool upper,
             unsigned flags, long width, int precision, const char* prefix,
             std::size_t prefixsize) {
    // Filled from the end backwards, as the lowest digit comes first. 64 bits take at most 22
    // digits, in octal.
    char digits[24];
    std::size_t size = 0;
    const char* names = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    for (unsigned long long v = value; v != 0; v /= base)
        digits[sizeof digits - ++size] = names[v % base];
    // Room for one sign and a two-character prefix.
    char sign[3];
    std::size_t signs = 0;
    if (negative) {
        sign[signs++] = '-';
    } else if (flags & plus) {
        sign[signs++] = '+';
    } else if (flags & space) {
        sign[signs++] = ' ';
    }
    for (std::size_t i = 0; i < prefixsize; ++i) sign[signs++] = prefix[i];
    // A precision sets the fewest digits (zero digits for 0 at precision 0) and turns the
    // 0 flag off.
    long zeros = 0;
    if (precision >= 0) {
        flags &= ~zeropad;
        // "%.5d" of 42 gets 3 zeros, 00042. This is negative when there are more digits than the
        // precision asks for, and counts as none below.
        zeros = precision - static_cast<long>(size);
    } else if (size == 0) {
        zeros = 1;
    }
    // # on octal: a leading 0.
    if ((flags & alternate) && base == 8 && zeros <= 0) zeros = 1;
    field(out, flags, width, sign, signs, zeros > 0 ? zeros : 0, digits + sizeof digits - size,
          size);
}

// Writes the text into out and returns its whole length, or -1 with errno set. args is used up, so
// a caller that formats twice needs a copy of it, as vfprintf makes.
int formatinto(Sink& out, const char* f, va_list args) {
    while (*f) {
        if (*f != '%') {
            out.put(*f++);
            continue;
        }
        ++f;
        unsigned flags = 0;
        // Flags may come in any order. A 0 here is a flag, so a width begins with another digit.
        for (;; ++f) {
            if (*f == '-') {
                flags |= leftalign;
            } else if (*f == '0') {
                flags |= zeropad;
            } else if (*f == '+') {
                flags |= plus;
            } else if (*f == ' ') {
                flags |= space;
            } else if (*f == '#') {
                flags |= alternate;
            } else {
                break;
            }
        }
        long width = 0;
        if (*f == '*') {
            width = va_arg(args, int);
            // A negative width from an argument means left alignment in the positive width.
            if (width < 0) {
                flags |= leftalign;
                width = -width;
            }
            ++f;
        } else {
            while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
        }
        // -1 stands for no precision given, which integer, %s and %f each treat differently from
        // 0; a point with no digits after it is 0.
        int precision = -1;
        if (*f == '.') {
            ++f;
            if (*f == '*') {
                precision = va_arg(args, int);
                if (precision < 0) precision = -1;
                ++f;
            } else {
                precision = 0;
                while (*f >= '0' && *f <= '9') precision = precision * 10 + (*f++ - '0');
            }
        }
        // The size of the argument: 0 int, 1 char, 2 short, 3 long, 4 long long, 5 size_t,
        // 6 intmax_t, 7 ptrdiff_t.
        int size = 0;
        if (*f == 'h') {
            size = f[1] == 'h' ? 1 : 2;
            f += size == 1 ? 2 : 1;
        } else if (*f == 'l') {
            size = f[1] == 'l' ? 4 : 3;
            f += size == 4 ? 2 : 1;
        } else if (*f == 'z') {
            size = 5;
            ++f;
        } else if (*f == 'j') {
            size = 6;
            ++f;
        } else if (*f == 't') {
            size = 7;
            ++f;
        }
        // A format that ends inside an item gives a zero here, which the default case below stops
        // on before f is read again.
        const char conversion = *f++;
        if (flags & leftalign) flags &= ~zeropad;
        if (flags & plus) flags &= ~space;
        switch (conversion) {
            case '%':
                out.put('%');
                break;
            case 'c': {
                const char c = static_cast<char>(va_arg(args, int));
                if (size != 0) unsupported(conversion);
                field(out, flags & ~zeropad, width, nullptr, 0, 0, &c, 1);
                break;
            }
            case 's': {
                if (size != 0) unsupported(conversion);
                const char* s = va_arg(args, const char*);
                if (!s) s = "(null)";
                std::size_t n = 0;
                while (s[n] && (precision < 0 || n < static_cast<std::size_t>(precision))) ++n;
                field(out, flags & ~zeropad, width, nullptr, 0, 0, s, n);
                break;
            }
            case 'd':
            case 'i': {
                long long v;
                switch (size) {
                    case 0:
                        v = va_arg(args, int);
                        break;
                    case 1:
                        // char and short arguments arrive promoted to int, so they are fetched as
                        // int and then narrowed: "%hhd" of 300 prints 44.
                        v = static_cast<signed char>(va_arg(args, int));
                        break;
                    case 2:
                        v = static_cast<short>(va_arg(args, int));
                        break;
                    case 3:
                        v = va_arg(args, long);
                        break;
                    case 5:
                    case 7:
                        v = va_arg(args, std::ptrdiff_t);
                        break;
                    default:
                        v = va_arg(args, long long);
                        break;
                }
                // Negated as unsigned, because the lowest long long has no positive counterpart of
                // its own type.
                const unsigned long long magnitude = v < 0
                                                         ? 0ull - static_cast<unsigned long long>(v)
                                                         : static_cast<unsigned long long>(v);
                integer(out, magnitude, v < 0, 10, false, flags, width, precision, nullptr, 0);
                break;
            }
            case 'u':
            case 'o':
            case 'x':
            case 'X': {
                unsigned long long v;
                switch (size) {
                    case 0:
                        v = va_arg(args, unsigned);
                        break;
                    case 1:
                        v = static_cast<unsigned char>(va_arg(args, unsigned));
                        break;
                    case 2:
                        v = static_cast<unsigned short>(va_arg(args, unsigned));
                        break;
                    case 3:
                        v = va_arg(args, unsigned long);
                        break;
                    case 5:
                    case 7:
                        v = va_arg(args, std::size_t);
                        break;
                    default:
                        v = va_arg(args, unsigned long long);
                        break;
                }
                const unsigned base = conversion == 'u' ? 10 : conversion == 'o' ? 8 : 16;
                // Zero gets no 0x, even with #.
                const bool hexprefix = base == 16 && (flags & alternate) && v != 0;
                integer(out, v, false, base, conversion == 'X', flags & ~(plus | space), width,
                        precision, conversion == 'X' ? "0X" : "0x", hexprefix ? 2 : 0);
                break;
            }
            case 'p': {
                // As the C library has it: all of the address's hex digits, after 0x but
                // for a null pointer.
                const auto v = reinterpret_cast<std::uintptr_t>(va_arg(args, void*));
                // Two hex digits a byte, passed as the precision so that integer fills up with
                // zeros: with 4-byte pointers 0x1234 prints as 0x00001234, and null as 00000000.
                const int all = 2 * sizeof(void*);
                integer(out, v, false, 16, false, flags & ~(plus | space), width,
                        precision > all ? precision : all, "0x", v != 0 ? 2 : 0);
                break;
            }
            case 'f':
            case 'F': {
                // An l is accepted and changes nothing, as a float argument is passed as a double
                // anyway.
                if (size != 0 && size != 3) unsupported(conversion);
                const double v = va_arg(args, double);
                if (precision < 0) precision = 6;
                if (precision > precisionlimit) unsupported(conversion);
                fixed(out, v, flags, width, precision, conversion == 'F');
                break;
            }
            default:
                unsupported(conversion);
        }
    }
    // The length would not fit the int result. What the buffer had room for has been written by
    // now.
    if (out.count > INT_MAX) {
        errno = EOVERFLOW;
        return -1;
    }
    return static_cast<int>(out.count);
}

}  // namespace

int leanformat(char* s, std::size_t n, const char* format, std::va_list args) {
    char none;
    // With n 0 the Sink points at none, so s is not touched and may be null, and the closing zero
    // lands in none. With n 4, "abcdef" leaves abc and the zero in s, and the result is 6.
    Sink out{n > 0 ? s : &none, n > 0 ? n - 1 : 0};
    const int result = formatinto(out, format, args);
    *out.at = '\0';
    return result;
}
