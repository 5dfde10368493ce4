// The graphics kit's primitives on the work the chart gives them: arc chords, a fill of
// the whole inner area, a whole-screen clear and the pull-out's block.
#include "platform/kit/kit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/kit/kit_state.h"

namespace {

void graphics() {
    kit::reset();
    res640();
}

// The chords of an arc of the pie's ellipse: 5 degrees wide, one every 0.18 degrees.
void BM_ArcChord(benchmark::State& state) {
    graphics();
    setview(20, 20, 619, 459);
    const double pi = 3.141592653589793, chord = pi / 36, step = pi / 1000;
    struct Chord {
        int x1, y1, x2, y2;
    };
    std::vector<Chord> chords;
    long pixels = 0;
    for (double t = 0; t <= 2 * pi - chord; t += step) {
        const Chord c{static_cast<int>(319 + 75 * std::cos(t)),
                      static_cast<int>(239 - 30 * std::sin(t)),
                      static_cast<int>(319 + 75 * std::cos(t + chord)),
                      static_cast<int>(239 - 30 * std::sin(t + chord))};
        chords.push_back(c);
        pixels += std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const Chord& c = chords[i];
        drwline(1, 21, c.x1, c.y1, c.x2, c.y2);
        if (++i == chords.size()) i = 0;
    }
    benchmark::DoNotOptimize(kit::screen()[239 * 640 + 319]);
    state.counters["pixels_per_chord"] =
        static_cast<double>(pixels) / static_cast<double>(chords.size());
}
BENCHMARK(BM_ArcChord);

// A chord near the top of the ellipse, where 5 degrees span 7 pixels of x.
void BM_SevenPixelChord(benchmark::State& state) {
    graphics();
    setview(20, 20, 619, 459);
    for (auto _ : state) {
        drwline(1, 21, 300, 209, 306, 210);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SevenPixelChord);

void BM_FillInnerArea(benchmark::State& state) {
    graphics();
    setview(20, 20, 619, 459);
    int fill = 20;
    for (auto _ : state) {
        fillarea(319, 239, 255, fill);  // alternating colours: every pass paints all of it
        fill ^= 1;
    }
    state.SetItemsProcessed(state.iterations() * 600 * 440);
}
BENCHMARK(BM_FillInnerArea)->Unit(benchmark::kMicrosecond);

void BM_FillBoxWholeScreen(benchmark::State& state) {
    graphics();
    for (auto _ : state) {
        drwfillbox(1, 0, 0, 0, 639, 479);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_FillBoxWholeScreen)->Unit(benchmark::kMicrosecond);

void BM_MemsetWholeScreen(benchmark::State& state) {
    std::vector<unsigned char> screen(640 * 480);
    for (auto _ : state) {
        std::memset(screen.data(), 0, screen.size());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(screen.data());
    state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_MemsetWholeScreen)->Unit(benchmark::kMicrosecond);

// The pull-out puts back a 153 x 113 block in every animation frame.
void BM_BlockPut(benchmark::State& state) {
    graphics();
    setview(20, 20, 619, 459);
    std::vector<unsigned char> mem(4 + 153 * 113);
    auto* block = reinterpret_cast<RasterBlock*>(mem.data());
    blkget(243, 208, 395, 320, block);
    for (auto _ : state) {
        blkput(1, 243, 208, block);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlockPut);

}  // namespace
