// The programs' entry with a data set of the user's (datafile.h), or with the built-in one
// under a title of the user's.
#include <cstring>
#include <string>

#include "app/builtin_data.h"
#include "app/datafile.h"
#include "app/messages.h"
#include "app/presentation.h"
#include "app/program.h"
#include "furniture/font_search.h"
#include "platform/kit/kit.h"

namespace {

// The chart's title as the window shows it: UTF-8, where the chart keeps code page 866.
std::string titleutf8(const std::string& cp866) {
    return fromcp866(cp866);
}

}  // namespace

bool readdata(const DataOptions& options, DataSet* data, std::string* reason) {
    if (!options.file.empty())
        return readdataset(options.file, options.hastitle ? &options.title : nullptr, data, reason);
    std::memcpy(data->inf, builtinnames, sizeof data->inf);
    for (int i = 0; i < builtinslices; ++i) data->percent[i] = builtinvalues[i];
    data->n = builtinslices;
    data->title = builtintitle;
    if (!options.hastitle) return true;
    // The built-in data set under a title of the user's.
    std::string why;
    if (titletext(options.title, &data->title, &why)) return true;
    *reason = "the title: " + why;
    return false;
}

void programmain(const ProgramSettings& settings, const DataSet& data) {
    settitle(titleutf8(data.title).c_str());
    presentchart(data.title.c_str(), data.inf, data.percent, data.n,
                 fontplaces(settings.font, settings.datafolder));
    exitprogram(0);
}

void programmain(const ProgramSettings& settings, const DataOptions& options) {
    if (options.file.empty() && !options.hastitle) {
        settitle(titleutf8(builtintitle).c_str());
        programmain(settings);
    }
    DataSet data;
    std::string reason;
    if (!readdata(options, &data, &reason)) {
        telluser(reason);
        exitprogram(1);
    }
    programmain(settings, data);
}
