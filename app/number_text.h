// Numbers as spreadsheets write them in a data file's cells: in the C locale's notation
// (1234.5, 1e3), and as a sheet shows them in the user's locale: a decimal comma
// (850,50), thousands separators (1.250,00, 1,250.00, 1 250, 1'250, with a no-break or
// narrow no-break space, or ’), a currency sign or code before or after the number
// (950 €, $1,250.00, CHF 1'250.50, 1 234,50 ₽) and a percent sign (42 %, %42).
//
// Where the decimal mark is not known, a number may have two readings: 1,250 is 1.25
// with a decimal comma and 1250 with a thousands comma. Such a number is told apart from
// one with a single reading, so that the file's other numbers or the user can decide.
#pragma once

#include <string>
#include <string_view>

enum class DecimalMark { either, point, comma };

struct NumberText {
    enum Kind { none, one, two };
    Kind kind = none;
    // one: the value. two: the reading with a decimal point (1,250: 1250).
    double value = 0;
    // two: the reading with a decimal comma (1,250: 1.25).
    double comma = 0;
    // one, read with DecimalMark::either: the mark the number can only be read with
    // (850,50 and 1.250,00 a comma, 12.5 and 1,250,000 a point); either when it reads
    // the same with both (850, 1 250) or shows no mark.
    DecimalMark shows = DecimalMark::either;
};

// Text longer than this is no number any sheet writes (and a field no longer than the
// readers' bound on fields is read without holding more than it).
inline constexpr std::size_t numbertextlimit = 4096;

// The number text is, the whole of it but for spaces around it, read with the decimal
// mark given; with DecimalMark::either, with whichever mark reads it. Thousands
// separators group the whole part by threes from a first group of one to three digits
// (not a lone 0), one kind of separator throughout, never the decimal mark; a number
// with them has no exponent. A minus sign (- or −) or parentheses make it negative; inf,
// infinity and nan are read as strtod reads them. Hexadecimal is no number, nor is text
// longer than numbertextlimit.
NumberText readnumber(std::string_view text, DecimalMark mark);

// Whether a field holds exactly a year a sheet heads a column with: four digits from
// 1900 to 2100, nothing else but spaces around them.
bool yeartext(std::string_view text, int* year);

// A value as the messages show it: the shortest decimal form that reads back to it
// (1.25, 1250, 1e+300).
std::string shortestdecimal(double value);
