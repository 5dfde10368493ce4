// The programs' entry with a data set of the user's (datafile.h), or with the built-in one
// under a title of the user's.
#include <algorithm>
#include <cstring>
#include <string>

#include "app/builtin_data.h"
#include "app/datafile.h"
#include "app/messages.h"
#include "app/presentation.h"
#include "app/program.h"
#include "app/screen_text.h"
#include "furniture/font_search.h"
#include "furniture/glyph_file.h"
#include "platform/kit/cells.h"
#include "platform/kit/kit.h"

namespace {

// The chart's title as the window shows it: UTF-8, where the chart keeps code page 866 or
// a text for cells.
std::string titleutf8(const std::string& title) {
    return cellsutf8(title);
}

// The glyphs of more into those of data, kept sorted by code with no code twice.
void addglyphs(const std::vector<CellGlyph>& more, DataSet* data) {
    std::vector<CellGlyph>& all = data->glyphs;
    for (const CellGlyph& glyph : more) {
        const auto at =
            std::lower_bound(all.begin(), all.end(), glyph.code,
                             [](const CellGlyph& g, char32_t code) { return g.code < code; });
        if (at == all.end() || at->code != glyph.code) all.insert(at, glyph);
    }
}

bool readeither(const DataOptions& options, GlyphFile& glyphs, DataSet* data, std::string* reason) {
    if (!options.file.empty())
        return readdataset(options.file, options.hastitle ? &options.title : nullptr,
                           options.reading, data, reason, &glyphs);
    std::memcpy(data->inf, builtinnames, sizeof data->inf);
    for (int i = 0; i < builtinslices; ++i) data->percent[i] = builtinvalues[i];
    data->n = builtinslices;
    data->title = builtintitle;
    TextLayout layout(&glyphs);
    ScreenText title;
    std::string why;
    // The built-in data set has no row to merge, but a name the screen cannot show is
    // refused all the same.
    if (!options.reading.othername.empty() &&
        !othernametext(options.reading.othername, layout, &title, &why)) {
        *reason = "--other-name: " + why;
        return false;
    }
    if (!options.hastitle) return true;
    // The built-in data set under a title of the user's.
    if (!titletext(options.title, layout, &title, &why)) {
        *reason = "the title: " + why;
        return false;
    }
    if (title.replaced > 0)
        data->warning =
            "the title: " + title.firstreplaced + "; it is shown as the replacement glyph" +
            (title.replaced > 1 ? ", as are " + std::to_string(title.replaced - 1) + ' ' + "more"
                                : "");
    data->title = title.bytes;
    data->glyphs = layout.glyphs();
    return true;
}

}  // namespace

bool readdata(const ProgramSettings& settings, const DataOptions& options, DataSet* data,
              std::string* reason) {
    // Looked for only when a text has a character outside code page 866, or for the
    // ellipsis of the legend's names.
    GlyphFile glyphs(glyphplaces(settings.glyphs, settings.font, settings.datafolder));
    if (!readeither(options, glyphs, data, reason)) return false;
    if (settings.legend == LegendForm::names) {
        TextLayout layout(&glyphs);
        const CellPiece ellipsis = layout.ellipsis();
        data->ellipsis = ellipsis.bytes;
        data->ellipsiscells = ellipsis.cells;
        addglyphs(layout.glyphs(), data);
    }
    return true;
}

void programmain(const ProgramSettings& settings, const DataSet& data) {
    // The chart is drawn all the same.
    if (!data.warning.empty()) telluser(data.warning);
    if (!data.note.empty()) telluser(data.note);
    // Only a data set with characters beyond the font record draws through the glyphs.
    glyphset(data.glyphs.data(), static_cast<int>(data.glyphs.size()));
    settitle(titleutf8(data.title).c_str());
    Presenting how;
    how.fonts = fontplaces(settings.font, settings.datafolder);
    how.controls = settings.controls;
    how.legend = {settings.legend, data.ellipsis};
    if (data.rows.levels > 1) {
        how.levels.rows = &data.rows;
        how.levels.title = data.title;
        how.levels.othername = data.othername;
        how.levels.ellipsis = data.ellipsis;
        how.levels.ellipsiscells = data.ellipsiscells;
        how.levels.utf8 = titleutf8;
        how.browse = browselevels;
    }
    presentchart(data.title.c_str(), data.inf, data.percent, data.n, how);
    exitprogram(0);
}

void programmain(const ProgramSettings& settings, const DataOptions& options) {
    if (options.file.empty() && !options.hastitle) {
        settitle(titleutf8(builtintitle).c_str());
        programmain(settings);
    }
    DataSet data;
    std::string reason;
    if (!readdata(settings, options, &data, &reason)) {
        telluser(reason);
        exitprogram(1);
    }
    programmain(settings, data);
}
