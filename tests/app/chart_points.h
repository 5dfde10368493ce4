// Places on the first picture whose colours follow from the chart's geometry: the pie
// around (319, 239) with radii 75 and 30, the information bar (20, 439)-(619, 459), and
// the hot spot that puts the event loop's sample point (x - 2, y - 2) on a pixel.
#pragma once

#include <cmath>
#include <string>

#include "tests/support/png_image.h"

struct Point {
    int x, y;
};

// The built-in values; slice i has palette index i + 1.
inline constexpr double slicevalues[8] = {150, 50, 50, 50, 30, 20, 90, 40};

// Halfway out along slice i's middle direction on its top face: well inside the slice.
inline Point slicepoint(int i) {
    double start = 0.0;
    for (int j = 0; j < i; ++j) start += slicevalues[j] / 480.0;
    double middle = (start + slicevalues[i] / 960.0) * 2.0 * 3.141592653589793;
    return {static_cast<int>(319 + 37.5 * std::cos(middle)),
            static_cast<int>(239 - 15.0 * std::sin(middle))};
}

// The hot spot whose sample point is p.
inline Point sampling(Point p) {
    return {p.x + 2, p.y + 2};
}

// A background pixel of the inner area, away from the pie, the legend and the bar.
inline constexpr Point background = {100, 300};

inline std::string moveto(Point hot) {
    return "move " + std::to_string(hot.x) + " " + std::to_string(hot.y) + "\n";
}

// Whether the bar is filled with colour c where no name is written (rows above the
// name's cells, and the columns right of any name of up to 49 characters).
inline bool barfilled(const IndexedImage& s, int c) {
    for (int y = 439; y <= 459; ++y)
        for (int x = y < 444 ? 20 : 420; x <= 619; ++x)
            if (s.at(x, y) != c) return false;
    return true;
}

// Whether the whole bar rectangle holds colour c.
inline bool barall(const IndexedImage& s, int c) {
    for (int y = 439; y <= 459; ++y)
        for (int x = 20; x <= 619; ++x)
            if (s.at(x, y) != c) return false;
    return true;
}
