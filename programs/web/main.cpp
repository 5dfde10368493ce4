// The chart in a web page: the program on the canvas #screen of the page it is started
// from (index.html beside it). Built twice: piechart presents the built-in data set and
// reads no arguments; piechart-data (PIECHART_DATA_FILES) takes the data file the page
// wrote into the instance's own file system as its one argument, piechart FILE, and reads
// it as the desktop program does. The readers are more than the chart itself, so the page
// loads them only when it is given a file.
#include <string>

#include "app/program.h"
#include "platform/kit/kit_state.h"
#include "platform/web/web_backend.h"

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
    WebBackend backend("#screen");
    kit::reset(&backend);
#ifdef PIECHART_DATA_FILES
    if (argc < 2) programmain();
    DataOptions data;
    // "-" would be standard input, which a page has not got: it is a file of that name.
    data.file = std::string(argv[1]) == "-" ? "./-" : argv[1];
    programmain({}, data);
#else
    programmain();
#endif
}
