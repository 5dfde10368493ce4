// The program's entry with the one data set it presents (builtin_data.h).
#include "app/builtin_data.h"
#include "app/presentation.h"
#include "app/program.h"
#include "platform/kit/kit.h"

void programmain(const ProgramSettings& settings) {
    // Every built-in name fits beside the pie with its share: none is cut short.
    presentchart(builtintitle, builtinnames, builtinvalues, builtinslices,
                 fontplaces(settings.font, settings.datafolder), settings.controls,
                 {settings.legend});
    exitprogram(0);
}
