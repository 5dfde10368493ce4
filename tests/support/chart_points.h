// Places on the first picture whose colours follow from the chart's geometry
// (tests/support/builtin_chart.h), and questions about the information bar.
#pragma once

#include "tests/support/builtin_chart.h"
#include "tests/support/png_image.h"

using chart::moveto;
using chart::Point;
using chart::sampling;

// Halfway out along slice i's middle direction on its top face: well inside the slice.
inline Point slicepoint(int i) {
    return chart::facepoint(i);
}

inline constexpr Point background = chart::inner;

// Whether the bar is filled with colour c where no name is written (rows above the
// name's cells, and the columns right of any name of up to 49 characters).
inline bool barfilled(const IndexedImage& s, int c) {
    for (int y = chart::bary1; y <= chart::bary2; ++y)
        for (int x = y < chart::barnamey ? chart::barx1 : 420; x <= chart::barx2; ++x)
            if (s.at(x, y) != c) return false;
    return true;
}

// Whether the whole bar rectangle holds colour c.
inline bool barall(const IndexedImage& s, int c) {
    for (int y = chart::bary1; y <= chart::bary2; ++y)
        for (int x = chart::barx1; x <= chart::barx2; ++x)
            if (s.at(x, y) != c) return false;
    return true;
}
