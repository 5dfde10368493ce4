#include "programs/common/chart_options.h"

#include <string>

#include "app/slice_palette.h"

void paletteoption(CLI::App& app, SlicePalette& palette) {
    app.add_option_function<std::string>(
           "--palette", [&palette](const std::string& name) { slicepalettenamed(name, &palette); },
           "The slices' colours: default (the original's) or contrast (for low vision and "
           "colour blindness)")
        ->type_name("NAME")
        ->check(CLI::IsMember({"default", "contrast"}).description(""));
}
