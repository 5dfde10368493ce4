// The pie renderer on the start-up's chart: the whole pie, and its parts (one half-turn
// arc, one top face). Each runs with the shortcuts (as the program draws) and on the plain
// paths (kit::setplain: every chord's sines and cosines worked out and drawn as a kit line,
// every fill searched pixel by pixel).
#include <benchmark/benchmark.h>

#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "render/arc.h"
#include "render/pie_body.h"
#include "render/sector.h"
#include "tests/support/builtin_chart.h"

namespace {

using chart::h;
using chart::rx;
using chart::ry;
using chart::xc;
using chart::yc;
const Chart builtin = chart::builtinchart();

void startup() {
    kit::reset();
    res640();
    setview(20, 20, 619, 459);
}

// A benchmark's run on the plain paths or with the shortcuts, the shortcuts on again after.
class Paths {
  public:
    explicit Paths(const benchmark::State& state) { kit::setplain(state.range(0) != 0); }
    ~Paths() { kit::setplain(false); }
};

// The chart's box cleared first, as the pull-out does before it draws the pie again: a
// pie drawn over itself would find its wall pieces already painted.
void clearchart() {
    drwfillbox(1, 0, xc - rx, yc - ry, xc + rx, yc + ry + h);
}

void BM_WholePie(benchmark::State& state) {
    const Paths paths(state);
    startup();
    for (auto _ : state) {
        clearchart();
        diagrammawithoutpart1(builtin, 8);
        benchmark::DoNotOptimize(kit::screen());
    }
}
BENCHMARK(BM_WholePie)->ArgName("plain")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The first pie on a fresh kit, which forgets every kept arc, sine and fill region: every
// arc worked out and every fill searched once, as at the start-up. The reset is not timed.
void BM_WholePieFirstTime(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        startup();
        state.ResumeTiming();
        clearchart();
        diagrammawithoutpart1(builtin, 8);
        benchmark::DoNotOptimize(kit::screen());
    }
}
BENCHMARK(BM_WholePieFirstTime)->Unit(benchmark::kMicrosecond);

void BM_ClearChart(benchmark::State& state) {
    startup();
    for (auto _ : state) {
        clearchart();
        benchmark::DoNotOptimize(kit::screen());
    }
}
BENCHMARK(BM_ClearChart)->Unit(benchmark::kMicrosecond);

void BM_HalfTurnArc(benchmark::State& state) {
    const Paths paths(state);
    startup();
    for (auto _ : state) {
        myduga(1.0, 2.0, {xc, yc + h, rx, ry}, 0);
        benchmark::DoNotOptimize(kit::screen());
    }
}
BENCHMARK(BM_HalfTurnArc)->ArgName("plain")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Slice 0's top face (112.5 degrees), over a cleared box each time.
void BM_TopFace(benchmark::State& state) {
    const Paths paths(state);
    startup();
    for (auto _ : state) {
        clearchart();
        myfillsector(0.0, 0.625, {xc, yc, rx, ry}, 1, 0);
        benchmark::DoNotOptimize(kit::screen());
    }
}
BENCHMARK(BM_TopFace)->ArgName("plain")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The kit's share: the two fills of a top face on their own, over its scratch outline.
void BM_TopFaceFills(benchmark::State& state) {
    startup();
    for (auto _ : state) {
        clearchart();
        myduga(0.0, 0.625, {xc, yc, rx, ry}, 21);
        drwline(1, 21, xc, yc, xc + rx, yc);
        drwline(1, 21, xc, yc, 290, 211);
        fillarea(339, 226, 21, 20);
        fillarea(339, 226, 21, 1);
        benchmark::DoNotOptimize(kit::screen());
    }
}
BENCHMARK(BM_TopFaceFills)->Unit(benchmark::kMicrosecond);

}  // namespace
