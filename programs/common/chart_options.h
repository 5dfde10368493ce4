// The options of the programs that show a chart, beside the conventions the tools share
// (command_line.h): they name the app's settings, so only the programs include this.
#pragma once

#include <CLI/CLI.hpp>

#include "app/slice_palette.h"
#include "render/chart.h"

// --palette default|contrast: the slices' colours (app/slice_palette.h).
void paletteoption(CLI::App& app, SlicePalette& palette);

// --legend shares|names: the original's percentages, or each share with its slice's name.
void legendoption(CLI::App& app, LegendForm& legend);

// --keys and --no-animation (app/presentation.h's Controls).
struct Controls;
void controloptions(CLI::App& app, Controls& controls);

// What every program that shows a chart takes, in this order: --font, --palette, --legend,
// --keys and --no-animation (app/program.h's ProgramSettings).
struct ProgramSettings;
void chartoptions(CLI::App& app, ProgramSettings& program);
