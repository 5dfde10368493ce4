// The program's entry with the one data set it presents (builtin_data.h).
#include "app/builtin_data.h"
#include "app/presentation.h"
#include "app/program.h"
#include "platform/kit/kit.h"

void programmain(const ProgramSettings& settings) {
    // Every built-in name fits beside the pie with its share: none is cut short.
    Presenting how;
    how.fonts = fontplaces(settings.font, settings.datafolder);
    how.controls = settings.controls;
    how.legend = {settings.legend};
    presentchart(builtintitle, builtinnames, builtinvalues, builtinslices, how);
    exitprogram(0);
}
