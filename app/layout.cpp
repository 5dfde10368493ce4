#include "app/layout.h"

#include <cstring>

#include "app/shares.h"
#include "platform/kit/kit.h"

Chart makechart(const char* title, const Name* names, const double* values, int n) {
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
    return chart;
}
