// The drawing on arbitrary data sets: every three bytes make one value of up to 12 (a
// 16-bit mantissa and a power of two from the third byte, so tiny shares and zeros come up
// as often as ordinary ones). Each data set is drawn with its first picture and every
// pull-out, and it stops when any check of the property test fails: the geometric check
// of the pictures (each slice where its angles put it), scratch colours, the frame band,
// the legend, the area drawn on, slices with share 0, the screen after each pull-out.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/chart_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<double> values;
    for (std::size_t i = 0; i + 2 < size && values.size() < 12; i += 3) {
        const int mantissa = data[i] | data[i + 1] << 8;
        values.push_back(std::ldexp(mantissa, (data[i + 2] % 24) - 12));
    }
    if (values.empty()) return 0;
    chart::PropertyCheck check(values);
    if (!chart::drawchart(values, check)) return 0;  // all zero: the start-up refuses it
    if (check.faults.empty()) return 0;
    std::fprintf(stderr, "values_fuzzer: %s\n", chart::valuestext(values).c_str());
    for (const std::string& f : check.faults) std::fprintf(stderr, "  %s\n", f.c_str());
    std::abort();
}
