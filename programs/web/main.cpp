// The chart in a web page: the program on the canvas #screen of the page it is started
// from (index.html beside it). Built twice: piechart presents the built-in data set and
// reads no other arguments; piechart-data (PIECHART_DATA_FILES) takes the data file the
// page wrote into the instance's own file system as its last argument, after the reading
// options the page's fields give (piechart [--delimiter C] [--decimal MARK] [--encoding
// NAME] [--column HEADER|N] [--other-name TEXT] FILE), and reads it as the desktop program
// does. The readers are more than the chart itself, so the page loads them only when it is
// given a file.
// Both take the page's choice of colours as their first arguments, --palette NAME, and
// then its choice of legend, --legend shares|names, --keys and --no-animation as the page
// asks.
#include <string>

#include "app/program.h"
#include "platform/kit/kit_state.h"
#include "platform/web/web_backend.h"

#ifdef PIECHART_DATA_FILES
#include <unistd.h>

#include <cstdio>

#include "app/data_reading.h"
#include "platform/kit/kit.h"

namespace {

// The page's options, argv[1] to argv[count - 1], into reading: false, with a line on
// stderr, for one the page does not make.
bool readingoptions(int count, char** argv, DataReading* reading) {
    if (count % 2 == 0) {
        std::fprintf(stderr, "piechart: %s: an option without its value\n", argv[count - 1]);
        return false;
    }
    for (int i = 1; i + 1 < count; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        bool ok = !value.empty();
        if (option == "--delimiter") {
            ok = ok && delimiternamed(value, &reading->delimiter);
        } else if (option == "--decimal") {
            ok = ok && decimalnamed(value, &reading->decimal);
        } else if (option == "--encoding") {
            reading->encoding = value;
        } else if (option == "--column") {
            reading->column = value;
        } else if (option == "--other-name") {
            reading->othername = value;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "piechart: %s: not an option with a value the page gives\n",
                         option.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace
#endif

int main(int argc, char** argv) {
    SlicePalette palette = SlicePalette::standard;
    if (argc >= 3 && std::string(argv[1]) == "--palette" && slicepalettenamed(argv[2], &palette)) {
        argv += 2;  // the file, if any, is argv[1] again
        argc -= 2;
    }
    // Up to "--", after which only the file comes, whatever its name.
    ProgramSettings settings;
    for (bool options = true; options && argc >= 2; --argc, ++argv) {
        const std::string option = argv[1];
        const std::string value = argc >= 3 ? argv[2] : "";
        if (option == "--legend" && (value == "names" || value == "shares")) {
            settings.legend = value == "names" ? LegendForm::names : LegendForm::shares;
            --argc, ++argv;  // and the loop steps over the option
        } else if (option == "--keys")
            settings.controls.keys = true;
        else if (option == "--no-animation")
            settings.controls.animation = false;
        else if (option == "--")
            options = false;
        else
            break;
    }
    useslicepalette(palette);  // before the backend, which takes its colours when it is made
    WebBackend backend("#screen");
    kit::reset(&backend);
#ifdef PIECHART_DATA_FILES
    if (argc < 2) programmain(settings);
    // The page writes the file into /file, a folder of its own, so that no name the user
    // gives meets the file system's own entries (/tmp, /dev, the font); read from there,
    // the file is named in the program's lines as the page names it. The font stays where
    // it is embedded. (Were the folder missing, the file would be too, and the reader says
    // so.)
    static_cast<void>(chdir("/file"));
    settings.font = "/8x16.rk";
    // The glyph blocks the page fetched for the file's text.
    settings.glyphs = "/glyphs";
    DataOptions data;
    if (!readingoptions(argc - 1, argv, &data.reading)) exitprogram(2);
    data.file = argv[argc - 1];
    programmain(settings, data);
#else
    programmain(settings);
#endif
}
