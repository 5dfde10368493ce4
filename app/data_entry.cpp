// The programs' entry with a data set of the user's (datafile.h), or with the built-in one
// under a title of the user's.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/datafile.h"
#include "app/dataset.h"
#include "app/presentation.h"
#include "app/program.h"
#include "app/screen_text.h"
#include "furniture/font_search.h"
#include "furniture/glyph_file.h"
#include "platform/kit/cells.h"
#include "platform/kit/kit.h"

namespace {

[[noreturn]] void present(const DataSet& data, const ProgramSettings& settings) {
    DataSet copy = data;  // function turns the values into shares in place
    // Only a data set with characters beyond the font record draws through the glyphs.
    glyphset(copy.glyphs.data(), static_cast<int>(copy.glyphs.size()));
    function(copy.title.c_str(), copy.inf, copy.percent, copy.n,
             fontplaces(settings.font, settings.datafolder));
    exitprogram(0);
}

}  // namespace

void programmain(const ProgramSettings& settings, const DataOptions& options) {
    if (options.file.empty() && !options.hastitle) programmain(settings);
    DataSet data;
    std::string reason;
    bool ok = true;
    // Looked for only when a text has a character outside code page 866.
    GlyphFile glyphs(glyphplaces(settings.glyphs, settings.font, settings.datafolder));
    if (options.file.empty()) {
        // The built-in data set under a title of the user's.
        std::memcpy(data.inf, builtinnames, sizeof data.inf);
        for (int i = 0; i < builtinslices; ++i) data.percent[i] = builtinvalues[i];
        data.n = builtinslices;
        TextLayout layout(&glyphs);
        ScreenText title;
        std::string why;
        ok = titletext(options.title, layout, &title, &why);
        if (!ok) reason = "the title: " + why;
        if (ok && title.replaced > 0)
            data.warning =
                "the title: " + title.firstreplaced + "; it is shown as the replacement glyph" +
                (title.replaced > 1 ? ", as are " + std::to_string(title.replaced - 1) + " more"
                                    : "");
        data.title = title.bytes;
        data.glyphs = layout.glyphs();
    } else {
        ok = readdataset(options.file, options.hastitle ? &options.title : nullptr, &data, &reason,
                         &glyphs);
    }
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, reason.c_str());
        exitprogram(1);
    }
    // The chart is drawn all the same.
    if (!data.warning.empty())
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, data.warning.c_str());
    present(data, settings);
}
