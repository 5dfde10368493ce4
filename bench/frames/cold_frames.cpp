// The detached slice's cost in each frame of a cold pull-out, for callgrind: for each slice
// of the built-in chart, a fresh kit with the first picture's pie and the pie without the
// slice (as the slice's first pull-out finds them), then the twelve frames, the detached
// slice of each between callgrind's counters zeroed and dumped under the name k<slice>_f<frame>.
// Run outside callgrind, it only draws. bench/callgrind_frames.sh runs it and prints the
// counts.
#include <valgrind/callgrind.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "render/detached_slice.h"
#include "render/pie_body.h"
#include "render/trailing_slices.h"
#include "tests/support/builtin_chart.h"

int main() {
    using namespace chart;
    const Chart d = builtinchart();
    const std::size_t bytes =
        sizeof(RasterBlock) + static_cast<std::size_t>(2 * rx + 3) * (2 * ry + h + 3);
    auto* block = static_cast<RasterBlock*>(std::malloc(bytes));
    if (block == nullptr) return 1;
    static Font font{};
    font.width = 8;
    font.height = 16;
    for (int k = 0; k < n; ++k) {
        kit::reset(nullptr);
        res640();
        fontset(&font);
        setview(20, 20, 619, 459);
        diagrammawithoutpart1(d, n);
        drwfillbox(1, colors[15], xc - rx, yc - rx, xc + rx, yc + ry + h);
        diagrammawithoutpart1(d, k);
        diagrammawithoutpart2(d, k);
        blkget(xc - rx - 1, yc - ry - 1, xc + rx + 1, yc + ry + h + 1, block);
        const double m = (d.share[k] + 2.0 * d.start[k]) * 3.141592653589793;
        for (int f = 0; f < 12; ++f) {
            const double i = 0.5 * (f < 6 ? f : 11 - f);
            const int cx = static_cast<int>(std::cos(m) * (rx * i) + xc);
            const int cy = static_cast<int>(yc - std::sin(m) * (ry * i));
            drwfillbox(1, colors[15], 0, 0, maxx, maxy);
            blkput(1, xc - rx - 1, yc - ry - 1, block);
            CALLGRIND_ZERO_STATS;
            CALLGRIND_START_INSTRUMENTATION;
            detachedslice(d, k, cx, cy);
            CALLGRIND_STOP_INSTRUMENTATION;
            char name[32];
            std::snprintf(name, sizeof name, "k%d_f%d", k, f);
            CALLGRIND_DUMP_STATS_AT(name);
        }
    }
    std::free(block);
    return 0;
}
