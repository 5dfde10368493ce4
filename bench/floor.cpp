// The floor any renderer of the pull-out stands on, to hold our animation frames against.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "tests/support/builtin_chart.h"

namespace {

using chart::h;
using chart::rx;
using chart::ry;
using chart::xc;
using chart::yc;

// The least an animation frame of the pull-out can cost: the inner area cleared and the
// 153 x 113 block of the pie put back.
void BM_FloorFrame(benchmark::State& state) {
    kit::reset();
    res640();
    setview(20, 20, 619, 459);
    const int bx1 = xc - rx - 1, by1 = yc - ry - 1, bx2 = xc + rx + 1, by2 = yc + ry + h + 1;
    std::vector<unsigned char> memory(sizeof(RasterBlock) + (bx2 - bx1 + 1) * (by2 - by1 + 1));
    auto* block = reinterpret_cast<RasterBlock*>(memory.data());
    blkget(bx1, by1, bx2, by2, block);
    for (auto _ : state) {
        drwfillbox(1, 0, 0, 0, maxx, maxy);
        blkput(1, bx1, by1, block);
        benchmark::DoNotOptimize(kit::screen());
    }
}
BENCHMARK(BM_FloorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
