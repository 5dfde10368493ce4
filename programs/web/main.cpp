// The chart in a web page: the program on the canvas #screen of the page it is started
// from (index.html beside it). Built twice: piechart presents the built-in data set and
// reads no other arguments; piechart-data (PIECHART_DATA_FILES) takes the data file the page
// wrote into the instance's own file system as its one argument, piechart FILE, and reads
// it as the desktop program does. The readers are more than the chart itself, so the page
// loads them only when it is given a file. Both take the page's choice of colours as their
// first arguments, --palette NAME, and then --keys and --no-animation as the page asks.
#include <string>

#include "app/program.h"
#include "platform/kit/kit_state.h"
#include "platform/web/web_backend.h"

#ifdef PIECHART_DATA_FILES
#include <unistd.h>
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
        if (option == "--keys")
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
    data.file = argv[1];
    programmain(settings, data);
#else
    programmain(settings);
#endif
}
