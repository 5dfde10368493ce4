#include "app/shares.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The total is summed in the same order as makeshares sums it, so the test and the
// division see the same number.
double total(const double* values, int n) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) s = values[i] + s;
    return s;
}

}  // namespace

bool sharesvalid(const double* values, int n) {
    if (n < 1 || n > slicecolours) return false;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(values[i]) || values[i] < 0.0) return false;
    }
    double s = total(values, n);
    return std::isfinite(s) && s > 0.0;
}

void makeshares(const double* values, int n, double* shares, Label* labels) {
    double s = total(values, n);
    // Adding 0 makes a share of -0 (a value of -0) 0, whose label reads " 0.00000%", and
    // leaves every other share as it is.
    for (int i = 0; i < n; ++i) shares[i] = values[i] / s + 0.0;
    // A whole share gives "100.00000%", ten characters: a Label holds it with its zero.
    for (int i = 0; i < n; ++i)
        std::snprintf(labels[i], sizeof(Label), "%8.5f%%", shares[i] * 100.0);
}

void makenamelabels(const double* shares, int n, Label* labels) {
    int widest = 0;
    for (int i = 0; i < n; ++i) {
        const int length = std::snprintf(nullptr, 0, "%.1f%%", shares[i] * 100.0);
        widest = std::max(widest, length);
    }
    for (int i = 0; i < n; ++i)
        std::snprintf(labels[i], sizeof(Label), "%*.1f%%", widest - 1, shares[i] * 100.0);
}
