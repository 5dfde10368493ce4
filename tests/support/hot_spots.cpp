// Prints the hot spot of every slice of the built-in chart, "x y" a line in slice order:
// halfway out along the slice's middle on its top face, plus (2, 2) for the sample point.
// Scripts that drive the runner outside the test suites read them.
#include <cstdio>

#include "tests/support/builtin_chart.h"

int main() {
    for (int i = 0; i < chart::n; ++i) {
        const chart::Point hot = chart::sampling(chart::facepoint(i));
        std::printf("%d %d\n", hot.x, hot.y);
    }
    return 0;
}
