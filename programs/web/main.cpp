// The chart in a web page: the program on the canvas #screen of the page it is started
// from (index.html beside it). The page may give a data file, written into the instance's
// own file system, as the one argument: piechart FILE, read as the desktop program reads it.
#include <string>

#include "app/program.h"
#include "platform/kit/kit_state.h"
#include "platform/web/web_backend.h"

int main(int argc, char** argv) {
    WebBackend backend("#screen");
    kit::reset(&backend);
    if (argc < 2) programmain();
    DataOptions data;
    // "-" would be standard input, which a page has not got: it is a file of that name.
    data.file = std::string(argv[1]) == "-" ? "./-" : argv[1];
    programmain({}, data);
}
