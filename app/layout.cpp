#include "app/layout.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/cell_text.h"
#include "app/shares.h"
#include "furniture/legend.h"
#include "platform/kit/kit.h"

namespace {

// The lines of the legend with names; the chart's names and shares are set.
void namelines(Chart* chart, const std::string& ellipsis) {
    Label labels[tableentries] = {};
    makenamelabels(chart->share, chart->n, labels);
    const int cells = legendcells(*chart);
    for (int i = 0; i < chart->n; ++i) {
        std::string line = labels[i];
        if (chart->name[i][0] != '\0') {
            const int room = cells - static_cast<int>(line.size()) - 1;
            line += ' ' + shortened(chart->name[i], room, ellipsis);
        }
        // The label is cells of the font record, one byte each; the name fits in what is
        // left, and a LegendLine holds as many cells as a name.
        std::memcpy(chart->line[i], line.c_str(), std::min(line.size(), sizeof(LegendLine) - 1));
    }
    chart->legend = LegendForm::names;
}

}  // namespace

Chart makechart(const char* title, const Name* names, const double* values, int n,
                const LegendChoice& legend) {
    Chart chart;
    chart.x1 = 0, chart.y1 = 0, chart.x2 = maxx, chart.y2 = maxy, chart.w = 20;
    chart.title = title;
    chart.xc = maxx / 2, chart.yc = maxy / 2, chart.rx = 75, chart.ry = 30, chart.h = 50;
    // Slice i has palette index i + 1; entry 12 belongs to no slice (n <= 12).
    for (int i = 0; i < slicecolours; ++i) chart.color[i] = i + 1;
    chart.color[frameslot] = 100;
    chart.color[closeboxslot] = 102;
    chart.color[backgroundslot] = 0;
    chart.coloroflines = 0;
    for (int i = 0; i < n; ++i) std::memcpy(chart.name[i], names[i], sizeof(Name));
    double shares[tableentries] = {};
    makeshares(values, n, shares, chart.label);
    chart.setshares(shares, n);
    if (legend.form == LegendForm::names) namelines(&chart, legend.ellipsis);
    return chart;
}
