// The chart in a web page: the program on the canvas #screen of the page it is started
// from (index.html beside it). No command line is read.
#include "app/program.h"
#include "platform/kit/kit_state.h"
#include "platform/web/web_backend.h"

int main() {
    WebBackend backend("#screen");
    kit::reset(&backend);
    programmain();
}
