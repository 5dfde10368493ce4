#pragma once

#include <string>

#include "app/data_reading.h"
#include "app/presentation.h"
#include "app/slice_palette.h"

// What the command line may change about the program; every field left empty keeps the
// original's behaviour.
struct ProgramSettings {
    std::string font;        // --font FILE: this screen font instead of looking for 8x16.rk
    std::string datafolder;  // the installed data folder, looked in after the current one
    // A glyph file, or a folder of them, instead of looking for 8x16.glyphs beside the font.
    std::string glyphs;
    // --palette NAME: the slices' colours; the program loads them before it makes its backend
    SlicePalette palette = SlicePalette::standard;
    Controls controls;  // --keys, --no-animation
    // --legend shares|names: the original's percentages, or each share with its name
    LegendForm legend = LegendForm::shares;
};

// What the command line says about the data: FILE (empty for the built-in data set),
// --title TEXT (UTF-8) and how the file is read (--delimiter, --decimal, --encoding,
// --column).
struct DataOptions {
    std::string file;
    bool hastitle = false;
    std::string title;
    DataReading reading;
};

// The program's entry, the same for every backend: builds the built-in data set, presents
// it, and ends the program with status 0 when the user quits (1 when a start-up check
// fails). The caller has attached the kit to its backend (kit::reset) first.
[[noreturn]] void programmain(const ProgramSettings& settings = {});

// The data set the options name, read and checked as the entry below reads it: the file,
// or the built-in data set (under --title when given). False with the one line that
// refuses it, for the program to tell the user (app/messages.h) before it ends with 1.
struct DataSet;
bool readdata(const ProgramSettings& settings, const DataOptions& data, DataSet* set,
              std::string* reason);

// The entry with a data set read already (readdata): presents it under its title, as the
// entry below does once it has read it.
[[noreturn]] void programmain(const ProgramSettings& settings, const DataSet& set);

// The entry of the programs that read data files (app/datafile.h): presents the data set
// the options name. A file or title the chart cannot show is refused before the graphics
// mode is set, with one line to the user ("piechart: FILE: line 3: ...", on stderr unless
// the program chose otherwise: app/messages.h) and exit status 1. The backend is told the
// chart's title (settitle) first. Without a file or a title it is programmain(settings).
[[noreturn]] void programmain(const ProgramSettings& settings, const DataOptions& data);
