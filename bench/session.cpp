// A session's cost: the pull-outs of the slices one after another, and a whole session,
// as a user who tries every slice makes them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>

#include "app/presentation.h"
#include "bench/pressing.h"
#include "furniture/frame.h"
#include "furniture/legend.h"
#include "platform/kit/backend.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "render/pie_body.h"
#include "tests/support/builtin_chart.h"

namespace {

using bench::Clock;
using bench::PressingBackend;
using bench::seconds;

// Each slice pulled out once, in turn: from a fresh kit with the first picture's pie drawn
// (first round), or once a round has gone through them all (again: a long session that
// goes round the slices). The time is a pull-out's, the mean of the round; slowest_us the
// slice that takes longest, on the mean over the rounds.
void pulloutsinturn(benchmark::State& state, bool again) {
    const Chart d = chart::builtinchart();
    PressingBackend backend;
    double each[chart::n] = {};
    for (auto _ : state) {
        kit::reset(&backend);
        res640();
        setview(20, 20, 619, 459);
        mouseenter();
        diagrammawithoutpart1(d, chart::n);
        if (again)
            for (int k = 0; k < chart::n; ++k) movingleft2(d, k);
        double round = 0;
        for (int k = 0; k < chart::n; ++k) {
            const Clock::time_point begin = Clock::now();
            movingleft2(d, k);
            benchmark::DoNotOptimize(kit::screen());
            const double t = seconds(Clock::now() - begin);
            each[k] += t;
            round += t;
        }
        state.SetIterationTime(round / chart::n);
    }
    kit::reset();
    const double rounds =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["slowest_us"] =
        *std::max_element(std::begin(each), std::end(each)) / rounds * 1e6;
}

void BM_PulloutsInTurn(benchmark::State& state) {
    pulloutsinturn(state, false);
}
BENCHMARK(BM_PulloutsInTurn)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PulloutsInTurnAgain(benchmark::State& state) {
    pulloutsinturn(state, true);
}
BENCHMARK(BM_PulloutsInTurnAgain)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A whole session on a fresh kit: the first picture (frame, legend, pie), then every slice
// pulled out and sent back once, the legend drawn again after each as the event loop does.
void BM_Session(benchmark::State& state) {
    const Chart d = chart::builtinchart();
    PressingBackend backend;
    for (auto _ : state) {
        kit::reset(&backend);
        res640();
        ramka(d);
        writingofprocents(d);
        setview(20, 20, 619, 459);
        diagrammawithoutpart1(d, chart::n);
        mouseenter();
        for (int k = 0; k < chart::n; ++k) {
            movingleft2(d, k);
            writingofprocents(d);
            mousehide();
        }
        mouseexit();
        benchmark::DoNotOptimize(kit::screen());
    }
    kit::reset();
}
BENCHMARK(BM_Session)->Unit(benchmark::kMicrosecond);

}  // namespace
