// piechart: the chart in a desktop window.
//
//   piechart [--title TEXT] [FILE]
#include <cstdio>
#include <string>

#include "app/program.h"
#include "platform/kit/kit_state.h"
#include "platform/sdl/desktop_backend.h"

int main(int argc, char** argv) {
    DataOptions data;
    for (int i = 1; i < argc; ++i) {
        std::string error;
        const std::string arg = argv[i];
        if (takedataoption(argc, argv, &i, &data, &error) && error.empty()) continue;
        if (error.empty() && (arg == "-" || arg[0] != '-') && data.file.empty()) {
            data.file = arg;
            continue;
        }
        std::fprintf(stderr, "piechart: %s\nusage: piechart [--title TEXT] [FILE]\n",
                     error.empty() ? ("unexpected argument '" + arg + "'").c_str() : error.c_str());
        return 2;
    }
    DesktopBackend backend;
    kit::reset(&backend);
    programmain(data);
}
