// The programs' entry with a data set of the user's (datafile.h), or with the built-in one
// under a title of the user's.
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

}  // namespace

bool readdata(const ProgramSettings& settings, const DataOptions& options, DataSet* data,
              std::string* reason) {
    // Looked for only when a text has a character outside code page 866.
    GlyphFile glyphs(glyphplaces(settings.glyphs, settings.font, settings.datafolder));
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

void programmain(const ProgramSettings& settings, const DataSet& data) {
    // The chart is drawn all the same.
    if (!data.warning.empty()) telluser(data.warning);
    if (!data.note.empty()) telluser(data.note);
    // Only a data set with characters beyond the font record draws through the glyphs.
    glyphset(data.glyphs.data(), static_cast<int>(data.glyphs.size()));
    settitle(titleutf8(data.title).c_str());
    Levels levels;
    if (data.rows.levels > 1) {
        levels.rows = &data.rows;
        levels.title = data.title;
        levels.othername = data.othername;
        levels.ellipsis = data.ellipsis;
        levels.ellipsiscells = data.ellipsiscells;
        levels.utf8 = titleutf8;
    }
    presentchart(data.title.c_str(), data.inf, data.percent, data.n,
                 fontplaces(settings.font, settings.datafolder), settings.controls, levels);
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
