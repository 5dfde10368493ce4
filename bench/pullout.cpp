// The pull-out's cost: one animation frame (the clear, the block put back, the detached
// slice), and a whole pull-out with a pointer that presses at once and a speaker and a
// clock that take no time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "app/presentation.h"
#include "platform/kit/backend.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "render/detached_slice.h"
#include "render/pie_body.h"
#include "render/trailing_slices.h"
#include "tests/support/builtin_chart.h"

namespace {

using chart::colors;
using chart::h;
using chart::n;
using chart::rx;
using chart::ry;
using chart::xc;
using chart::yc;

// Answers every poll with the left button down, so the hold ends at its first poll.
class PressingBackend : public kit::Backend {
  public:
    void pollpointer() override { kit::pointerbuttons(1); }
};

void startkit(kit::Backend* backend) {
    kit::reset(backend);
    res640();
    static Font font{};
    font.width = 8;
    font.height = 16;
    fontset(&font);
    setview(20, 20, 619, 459);
}

// The twelve frames of pulling slice k out and back, in turn, as the pull-out draws them.
void BM_AnimationFrame(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const Chart d = chart::builtinchart();
    startkit(nullptr);
    diagrammawithoutpart1(d, k);
    diagrammawithoutpart2(d, k);
    auto* block = static_cast<RasterBlock*>(std::malloc(4 + (2 * rx + 3) * (2 * ry + h + 3)));
    blkget(xc - rx - 1, yc - ry - 1, xc + rx + 1, yc + ry + h + 1, block);
    const double m = (d.share[k] + 2.0 * d.start[k]) * 3.141592653589793;
    int cx[12], cy[12];
    for (int f = 0; f < 12; ++f) {
        const double i = 0.5 * (f < 6 ? f : 11 - f);
        cx[f] = static_cast<int>(std::cos(m) * (rx * i) + xc);
        cy[f] = static_cast<int>(yc - std::sin(m) * (ry * i));
    }
    int f = 0;
    for (auto _ : state) {
        drwfillbox(1, colors[15], 0, 0, maxx, maxy);
        blkput(1, xc - rx - 1, yc - ry - 1, block);
        detachedslice(d, k, cx[f], cy[f]);
        f = (f + 1) % 12;
        benchmark::DoNotOptimize(kit::screen());
    }
    std::free(block);
}
BENCHMARK(BM_AnimationFrame)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

// A whole pull-out of slice k, from the first clear to the whole pie drawn again.
void BM_WholePullout(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const Chart d = chart::builtinchart();
    PressingBackend backend;
    startkit(&backend);
    mouseenter();
    diagrammawithoutpart1(d, n);
    for (auto _ : state) {
        movingleft2(d, k);
        benchmark::DoNotOptimize(kit::screen());
    }
    kit::reset();
}
BENCHMARK(BM_WholePullout)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

}  // namespace
