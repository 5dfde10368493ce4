// The program's entry with the one data set it presents (builtin_data.h).
#include "app/builtin_data.h"
#include "app/presentation.h"
#include "app/program.h"
#include "platform/kit/kit.h"

void programmain(const ProgramSettings& settings) {
    presentchart(builtintitle, builtinnames, builtinvalues, builtinslices,
                 fontplaces(settings.font, settings.datafolder), settings.controls);
    exitprogram(0);
}
