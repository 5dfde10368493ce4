#include "app/shares.h"

#include <cmath>
#include <cstdio>

#include "app/presentation.h"

namespace {

// The total is summed in the same order as makeshares sums it, so the test and the
// division see the same number.
double total(const double* percent, int n) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) s = percent[i] + s;
    return s;
}

}  // namespace

bool sharesvalid(const double* percent, int n) {
    if (n < 1 || n > slicecolours) return false;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(percent[i]) || percent[i] < 0.0) return false;
    }
    double s = total(percent, n);
    return std::isfinite(s) && s > 0.0;
}

void makeshares(double* percent, int n, Label* percents) {
    double s = total(percent, n);
    // Adding 0 makes a share of -0 (a value of -0) 0, whose label reads " 0.00000%", and
    // leaves every other share as it is.
    for (int i = 0; i < n; ++i) percent[i] = percent[i] / s + 0.0;
    // A whole share gives "100.00000%", ten characters: a Label holds it with its zero.
    for (int i = 0; i < n; ++i)
        std::snprintf(percents[i], sizeof(Label), "%8.5f%%", percent[i] * 100.0);
}
