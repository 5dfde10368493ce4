// What the chart costs elsewhere, measured in the same run as our own figures: the same
// pie drawn with Cairo on an 8-bit A8 surface without anti-aliasing, the nearest peer to
// an 8-bit screen.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "tests/support/builtin_chart.h"

namespace {

using chart::h;
using chart::pi;
using chart::rx;
using chart::ry;
using chart::values;
using chart::xc;
using chart::yc;

// One slice's top face as a path: the centre, then the ellipse from turn a to turn b
// (counter-clockwise on screen, so negative angles in Cairo's y-down frame).
void topface(cairo_t* cr, double a, double b) {
    cairo_save(cr);
    cairo_translate(cr, xc, yc);
    cairo_scale(cr, rx, ry);
    cairo_move_to(cr, 0, 0);
    cairo_arc_negative(cr, 0, 0, 1, -2 * pi * a, -2 * pi * b);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// The wall under the part of turns a..b that faces the viewer (turns 0.5 to 1).
bool wall(cairo_t* cr, double a, double b) {
    const double from = std::max(a, 0.5), to = std::min(b, 1.0);
    if (from >= to) return false;
    cairo_save(cr);
    cairo_translate(cr, xc, yc);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, -2 * pi * to, -2 * pi * from);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, xc, yc + h);
    cairo_scale(cr, rx, ry);
    cairo_arc_negative(cr, 0, 0, 1, -2 * pi * from, -2 * pi * to);
    cairo_restore(cr);
    cairo_close_path(cr);
    return true;
}

void slicesdrawn(cairo_t* cr) {
    double total = 0;
    for (double v : values) total += v;
    double a = 0;
    for (int i = 0; i < chart::n; ++i) {
        const double b = a + values[i] / total;
        const double shade = (i + 1) / 16.0;
        if (wall(cr, a, b)) {
            cairo_set_source_rgba(cr, 0, 0, 0, shade);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0, 0, 0, 1);
            cairo_stroke(cr);
        }
        topface(cr, a, b);
        cairo_set_source_rgba(cr, 0, 0, 0, shade);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_stroke(cr);
        a = b;
    }
}

void BM_CairoA8WholePie(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 640, 480);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    for (auto _ : state) {
        // The chart's box cleared first, as our own whole-pie benchmark does.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, xc - rx, yc - ry, 2 * rx + 1, 2 * ry + h + 1);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        slicesdrawn(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoA8WholePie)->Unit(benchmark::kMicrosecond);

}  // namespace
