// piechart: the chart in a desktop window. No command line is read.
#include "app/program.h"
#include "platform/kit/kit_state.h"
#include "platform/sdl/desktop_backend.h"

int main() {
    DesktopBackend backend;
    kit::reset(&backend);
    programmain();
}
