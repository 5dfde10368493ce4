// The programs' entry with a data set of the user's (datafile.h), or with the built-in one
// under a title of the user's.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/builtin_data.h"
#include "app/datafile.h"
#include "app/presentation.h"
#include "app/program.h"
#include "furniture/font_search.h"
#include "platform/kit/kit.h"

namespace {

[[noreturn]] void present(const DataSet& data, const ProgramSettings& settings) {
    presentchart(data.title.c_str(), data.inf, data.percent, data.n,
                 fontplaces(settings.font, settings.datafolder));
    exitprogram(0);
}

}  // namespace

void programmain(const ProgramSettings& settings, const DataOptions& options) {
    if (options.file.empty() && !options.hastitle) programmain(settings);
    DataSet data;
    std::string reason;
    bool ok = true;
    if (options.file.empty()) {
        // The built-in data set under a title of the user's.
        std::memcpy(data.inf, builtinnames, sizeof data.inf);
        for (int i = 0; i < builtinslices; ++i) data.percent[i] = builtinvalues[i];
        data.n = builtinslices;
        std::string cp866, why;
        ok = tocp866(options.title, &cp866, &why);
        if (!ok) reason = "the title: " + why;
        if (ok && static_cast<int>(cp866.size()) > titlelimit) {
            ok = false;
            reason = "the title: it is " + std::to_string(cp866.size()) +
                     " characters; the title bar holds at most " + std::to_string(titlelimit) +
                     " beside the close box";
        }
        data.title = cp866;
    } else {
        ok = readdataset(options.file, options.hastitle ? &options.title : nullptr, &data, &reason);
    }
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, reason.c_str());
        exitprogram(1);
    }
    present(data, settings);
}
