// The pull-out's cost: one animation frame (the clear, the block put back, the detached
// slice), and a whole pull-out with a pointer that presses at once and a speaker and a
// clock that take no time. Each warm, with everything the shortcuts keep for it kept from
// earlier rounds, and cold, as a slice's first pull-out after the first picture finds it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "app/presentation.h"
#include "bench/pressing.h"
#include "platform/kit/backend.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "render/detached_slice.h"
#include "render/pie_body.h"
#include "render/trailing_slices.h"
#include "tests/support/builtin_chart.h"

namespace {

using bench::Clock;
using bench::PressingBackend;
using bench::seconds;
using chart::colors;
using chart::h;
using chart::n;
using chart::rx;
using chart::ry;
using chart::xc;
using chart::yc;

void startkit(kit::Backend* backend) {
    kit::reset(backend);
    res640();
    static Font font{};
    font.width = 8;
    font.height = 16;
    fontset(&font);
    setview(20, 20, 619, 459);
}

// Slice k's twelve frames as the pull-out draws them: the block of the pie without the
// slice, and where the slice stands in each frame.
class Frames {
  public:
    explicit Frames(int k) : k_(k), d_(chart::builtinchart()) {
        block_ = static_cast<RasterBlock*>(std::malloc(4 + (2 * rx + 3) * (2 * ry + h + 3)));
        const double m = (d_.share[k] + 2.0 * d_.start[k]) * 3.141592653589793;
        for (int f = 0; f < 12; ++f) {
            const double i = 0.5 * (f < 6 ? f : 11 - f);
            cx_[f] = static_cast<int>(std::cos(m) * (rx * i) + xc);
            cy_[f] = static_cast<int>(yc - std::sin(m) * (ry * i));
        }
    }
    ~Frames() { std::free(block_); }
    Frames(const Frames&) = delete;
    Frames& operator=(const Frames&) = delete;

    // A fresh kit with the first picture's pie drawn, then the pie without the slice, kept
    // in the block: what the slice's first pull-out finds.
    void start() {
        startkit(nullptr);
        diagrammawithoutpart1(d_, n);
        drwfillbox(1, colors[15], xc - rx, yc - rx, xc + rx, yc + ry + h);
        diagrammawithoutpart1(d_, k_);
        diagrammawithoutpart2(d_, k_);
        blkget(xc - rx - 1, yc - ry - 1, xc + rx + 1, yc + ry + h + 1, block_);
    }

    void draw(int f) {
        drwfillbox(1, colors[15], 0, 0, maxx, maxy);
        blkput(1, xc - rx - 1, yc - ry - 1, block_);
        detachedslice(d_, k_, cx_[f], cy_[f]);
        benchmark::DoNotOptimize(kit::screen());
    }

  private:
    int k_;
    Chart d_;
    RasterBlock* block_;
    int cx_[12], cy_[12];
};

// The twelve frames of pulling slice k out and back, in turn, again and again: from the
// second round on every arc and fill of them is kept.
void BM_AnimationFrame(benchmark::State& state) {
    Frames frames(static_cast<int>(state.range(0)));
    frames.start();
    int f = 0;
    for (auto _ : state) {
        frames.draw(f);
        f = (f + 1) % 12;
    }
}
BENCHMARK(BM_AnimationFrame)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

// The same frames cold: each round of twelve on a fresh kit that has drawn only the first
// picture's pie and the pie without the slice (not timed), so nothing of the detached
// slice is kept, neither its fills nor its arcs. The time is a frame's, the mean of the
// round; slowest_us is the frame of the twelve that takes longest, on the mean over the
// rounds.
void BM_AnimationFrameCold(benchmark::State& state) {
    Frames frames(static_cast<int>(state.range(0)));
    double each[12] = {};
    for (auto _ : state) {
        frames.start();
        double round = 0;
        for (int f = 0; f < 12; ++f) {
            const Clock::time_point begin = Clock::now();
            frames.draw(f);
            const double t = seconds(Clock::now() - begin);
            each[f] += t;
            round += t;
        }
        state.SetIterationTime(round / 12);
    }
    const double rounds =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["slowest_us"] =
        *std::max_element(std::begin(each), std::end(each)) / rounds * 1e6;
}
BENCHMARK(BM_AnimationFrameCold)->DenseRange(0, 7)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The first frame of slice k's first pull-out alone, the one that finds nothing of the
// detached slice kept and so searches every face: a fresh kit with the first picture's pie
// and the pie without the slice (not timed), then frame 0.
void BM_AnimationFrameFirst(benchmark::State& state) {
    Frames frames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        frames.start();
        const Clock::time_point begin = Clock::now();
        frames.draw(0);
        state.SetIterationTime(seconds(Clock::now() - begin));
    }
}
BENCHMARK(BM_AnimationFrameFirst)->DenseRange(0, 7)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A whole pull-out of slice k, from the first clear to the whole pie drawn again, again
// and again.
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

// Slice k's first pull-out: a fresh kit and the first picture's pie (not timed), then the
// whole pull-out.
void BM_WholePulloutCold(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const Chart d = chart::builtinchart();
    PressingBackend backend;
    for (auto _ : state) {
        startkit(&backend);
        mouseenter();
        diagrammawithoutpart1(d, n);
        const Clock::time_point begin = Clock::now();
        movingleft2(d, k);
        benchmark::DoNotOptimize(kit::screen());
        state.SetIterationTime(seconds(Clock::now() - begin));
    }
    kit::reset();
}
BENCHMARK(BM_WholePulloutCold)->DenseRange(0, 7)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
