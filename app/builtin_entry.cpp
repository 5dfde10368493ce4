// The program's entry with the one data set it presents (builtin_data.h).
#include <cstring>

#include "app/builtin_data.h"
#include "app/presentation.h"
#include "app/program.h"
#include "platform/kit/kit.h"

void programmain(const ProgramSettings& settings) {
    char name[60];
    Name inf[tableentries];
    double percent[tableentries] = {};
    std::memcpy(name, builtintitle, sizeof name);
    std::memcpy(inf, builtinnames, sizeof inf);
    for (int i = 0; i < builtinslices; ++i) percent[i] = builtinvalues[i];
    presentchart(name, inf, percent, builtinslices, fontplaces(settings.font, settings.datafolder));
    exitprogram(0);
}
