// The pie renderer on the start-up's chart: the whole pie, and its parts (one half-turn
// arc, one top face). Each runs with kept arcs (as the program draws) and chord by chord
// (every chord's sines and cosines worked out and drawn as a kit line).
#include <benchmark/benchmark.h>

#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "render/arc.h"
#include "render/kept_trig.h"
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

void startup(bool keep) {
    kit::reset();
    res640();
    setview(20, 20, 619, 459);
    pie::setarccache(keep);
}

// The chart's box cleared first, as the pull-out does before it draws the pie again: a
// pie drawn over itself would find its wall pieces already painted.
void clearchart() {
    drwfillbox(1, 0, xc - rx, yc - ry, xc + rx, yc + ry + h);
}

void BM_WholePie(benchmark::State& state) {
    startup(state.range(0) != 0);
    for (auto _ : state) {
        clearchart();
        diagrammawithoutpart1(builtin, 8);
        benchmark::DoNotOptimize(kit::screen());
    }
}
BENCHMARK(BM_WholePie)->ArgName("kept")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The first pie after the kept arcs, sines and fill regions are forgotten: every arc worked out
// and every fill searched once, as at the start-up.
void BM_WholePieFirstTime(benchmark::State& state) {
    startup(true);
    for (auto _ : state) {
        pie::setarccache(true);
        pie::setkepttrig(true);
        kit::setkeptfills(true);
        clearchart();
        diagrammawithoutpart1(builtin, 8);
        benchmark::DoNotOptimize(kit::screen());
    }
}
BENCHMARK(BM_WholePieFirstTime)->Unit(benchmark::kMicrosecond);

void BM_ClearChart(benchmark::State& state) {
    startup(true);
    for (auto _ : state) {
        clearchart();
        benchmark::DoNotOptimize(kit::screen());
    }
}
BENCHMARK(BM_ClearChart)->Unit(benchmark::kMicrosecond);

void BM_HalfTurnArc(benchmark::State& state) {
    startup(state.range(0) != 0);
    for (auto _ : state) {
        myduga(1.0, 2.0, {xc, yc + h, rx, ry}, 0);
        benchmark::DoNotOptimize(kit::screen());
    }
}
BENCHMARK(BM_HalfTurnArc)->ArgName("kept")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Slice 0's top face (112.5 degrees), over a cleared box each time.
void BM_TopFace(benchmark::State& state) {
    startup(state.range(0) != 0);
    for (auto _ : state) {
        clearchart();
        myfillsector(0.0, 0.625, {xc, yc, rx, ry}, 1, 0);
        benchmark::DoNotOptimize(kit::screen());
    }
}
BENCHMARK(BM_TopFace)->ArgName("kept")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The kit's share: the two fills of a top face on their own, over its scratch outline.
void BM_TopFaceFills(benchmark::State& state) {
    startup(true);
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
