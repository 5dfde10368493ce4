/*
 * Binds the chart programs' options to the caller's settings. Each function adds its options to
 * the app and keeps references to the settings, which therefore must outlive the parse.
 * chartoptions gathers them for a whole ProgramSettings.
 */
#include "programs/common/chart_options.h"

#include <string>

#include "app/presentation.h"
#include "app/program.h"
#include "app/slice_palette.h"
#include "programs/common/command_line.h"

// CLI11 runs the check before the callback, so slicepalettenamed gets only the two listed names.
void paletteoption(CLI::App& app, SlicePalette& palette) {
    app.add_option_function<std::string>(
           "--palette", [&palette](const std::string& name) { slicepalettenamed(name, &palette); },
           "The slices' colours: default (the original's) or contrast (for low vision and "
           "colour blindness)")
        ->type_name("NAME")
        ->check(CLI::IsMember({"default", "contrast"}).description(""));
}

void legendoption(CLI::App& app, LegendForm& legend) {
    app.add_option_function<std::string>(
           "--legend",
           [&legend](const std::string& form) {
               // Whatever is not "names" becomes shares; this suffices because the check has
               // refused other words by now.
               legend = form == "names" ? LegendForm::names : LegendForm::shares;
           },
           "The legend: shares (the original's percentages) or names (each share to one "
           "decimal with its slice's name)")
        ->type_name("FORM")
        ->check(CLI::IsMember({"shares", "names"}).description(""));
}

void controloptions(CLI::App& app, Controls& controls) {
    app.add_flag("--keys", controls.keys,
                 "Let the arrows, Home and End put the pointer on a slice, Enter and Space press");
    // Given, the flag clears animation; left out, the callback does not run and the setting keeps
    // its earlier value.
    app.add_flag_callback(
        "--no-animation", [&controls] { controls.animation = false; },
        "Pull slices out and back at once, without the frames between");
}

void chartoptions(CLI::App& app, ProgramSettings& program) {
    app.add_option("--font", program.font, "Read the screen font from FILE")
        ->type_name("FILE")
        ->check(nonempty());
    // The order of these calls is the order in which the help lists the options.
    paletteoption(app, program.palette);
    legendoption(app, program.legend);
    controloptions(app, program.controls);
}
