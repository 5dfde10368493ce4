// What letters beyond code page 866 cost the first picture: a data set whose names and
// title are drawn from Unifont's glyphs (Chinese, Korean, Greek and a Latin letter, a
// character neither font has among them), against one in code page 866 whose texts take
// the same cells. Each is read from its file's bytes (for the first, the glyph file looked
// for and the blocks its characters need read from it, afresh each time, as a start does),
// laid out, and drawn as the start-up draws: frame and title, legend, pie; then each
// slice's name once in the information bar, as resting on it shows it.
#include <benchmark/benchmark.h>

#include <string>

#include "app/datafile.h"
#include "app/layout.h"
#include "furniture/font_file.h"
#include "furniture/frame.h"
#include "furniture/glyph_file.h"
#include "furniture/information.h"
#include "furniture/legend.h"
#include "platform/kit/cells.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"
#include "render/pie_body.h"

namespace {

const char* const unifontset =
    "Name,Value\n"
    "中国,150\n한국어,50\nΕλλάδα,50\nÉire,50\n日本 😀,30\nภาษาไทย,20\n";
// The same widths in cells: 4, 6, 6, 4, 6 (5 and the replacement), 7.
const char* const cp866set =
    "Name,Value\n"
    "Куба,150\nРоссия,50\nУкраин,50\nБрaз,50\nМексик,30\nБелорус,20\n";

void firstpicture(benchmark::State& state, const char* csv, const std::string& title) {
    Font font;
    kit::reset();
    if (!readfontfile(PIECHART_FONT_FILE, &font)) return state.SkipWithError("no 8x16.rk");
    for (auto _ : state) {
        GlyphFile glyphs({PIECHART_GLYPH_FILE});
        DataSet data;
        std::string reason;
        if (!parsedataset(csv,
                          {.kind = DataKind::delimited,
                           .name = "bench.csv",
                           .stem = "bench",
                           .title = &title,
                           .glyphs = &glyphs},
                          &data, &reason))
            return state.SkipWithError(reason.c_str());
        kit::reset();
        res640();
        fontset(&font);
        glyphset(data.glyphs.data(), static_cast<int>(data.glyphs.size()));
        const Chart chart = makechart(data.title.c_str(), data.inf, data.percent, data.n);
        ramka(chart);
        writingofprocents(chart);
        setview(20, 20, maxx - 20, maxy - 20);
        diagrammawithoutpart1(chart, chart.n);
        for (int i = 0; i < data.n; ++i) information(chart, i, true);
        benchmark::DoNotOptimize(kit::screen());
    }
}

void BM_FirstPictureCodePage866(benchmark::State& state) {
    firstpicture(state, cp866set, "Доля рынка");
}
void BM_FirstPictureUnifont(benchmark::State& state) {
    firstpicture(state, unifontset, "市场份额  ");
}
BENCHMARK(BM_FirstPictureCodePage866)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstPictureUnifont)->Unit(benchmark::kMicrosecond);

}  // namespace
