#include "furniture/legend.h"

#include <algorithm>

#include "platform/kit/kit.h"

namespace {

constexpr int widestcell = 8;  // Font::width is 1 to 8

}  // namespace

int legendcells(const Chart& chart) {
    const int room = chart.xc - chart.rx - 1 - legendleft(chart);
    return std::clamp(room / widestcell, 0, namecells);
}

namespace {

void legendline(const Chart& chart, int i) {
    const char* text = chart.legend == LegendForm::names ? chart.line[i] : chart.label[i];
    drwstring(1, chart.color[i], chart.color[backgroundslot], text, legendleft(chart),
              legendtop(chart) + 14 * i);
}

}  // namespace

// Lines are 14 rows apart and cells 16 rows tall, so each line's top two rows cover the
// bottom two of the one before: increasing order lets the later line win there.
void writingofprocents(const Chart& chart) {
    for (int i = 0; i < chart.n; ++i) legendline(chart, i);
}

void writingofprocents(const Chart& chart, const pie::Box& held) {
    const int x1 = chart.x1 + chart.w, y1 = chart.y1 + chart.w;
    const int x2 = chart.x2 - chart.w, y2 = chart.y2 - chart.w;
    // Whole cells up to the box: no glyph shows cut in two.
    const int cells = (held.x1 - legendleft(chart)) / widestcell;
    const int last = legendleft(chart) + widestcell * cells - 1;
    for (int i = 0; i < chart.n; ++i) {
        const int top = legendtop(chart) + 14 * i, bottom = top + 15;  // the tallest cell's
        const bool behind = top <= held.y2 && held.y1 <= bottom;
        if (behind && cells <= 0) continue;  // no cell is free
        if (behind) setview(x1, y1, std::min(x2, last), y2);
        legendline(chart, i);
        if (behind) setview(x1, y1, x2, y2);
    }
}
