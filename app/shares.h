// Turning the data set's values into shares and percentage labels.
#pragma once

#include "render/chart.h"

// Whether the start-up can turn the first n values into shares: 1 <= n <= 12 (one colour
// per slice), every value finite and not negative, and a finite positive total.
bool sharesvalid(const double* values, int n);

// Divides each of the first n values by their total into shares, and writes each share
// x 100 as "%8.5f%%" into labels. Entries from n on are left as they are.
void makeshares(const double* values, int n, double* shares, Label* labels);

// The shares as the legend with names shows them: each of the first n shares x 100 to one
// decimal with '%', right-aligned to the widest of them (" 4.2%" under "42.4%"; a whole
// share, "100.0%", widens them all by one), so that the names after them line up.
void makenamelabels(const double* shares, int n, Label* labels);
