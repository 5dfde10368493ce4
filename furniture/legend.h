#pragma once

// A percentage label, "%8.5f%%" of share x 100. Nine characters for every share below
// one; a whole share gives "100.00000%", so an entry holds ten characters and the zero.
inline constexpr int labelbytes = 11;
using Label = char[labelbytes];

// writingofprocents: the legend, label i in slice i's colour at (x1 + 25, y1 + 23 + 14 i).
void writingofprocents(const int* color, const Label* percents, int x1, int y1, int n);
