// The options of the programs that show a chart, apart from the conventions the tools
// share: these name the app's own settings, so only programs that link the app take them.
#include <string>

#include "app/slice_palette.h"
#include "programs/common/command_line.h"

void paletteoption(CLI::App& app, SlicePalette& palette) {
    app.add_option_function<std::string>(
           "--palette", [&palette](const std::string& name) { slicepalettenamed(name, &palette); },
           "The slices' colours: default (the original's) or contrast (for low vision and "
           "colour blindness)")
        ->type_name("NAME")
        ->check(CLI::IsMember({"default", "contrast"}).description(""));
}
