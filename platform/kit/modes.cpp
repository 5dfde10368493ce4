// The adapter, its memory and the video modes, as the backend reports them.
#include <cstring>

#include "platform/kit/internal.h"

using namespace kit::detail;

int whichvga() {
    return machine.backend->adapter();
}

int whichmem() {
    return machine.backend->adapter() == 0 ? 0 : machine.backend->videomemorykb();
}

const char* whyvga() {
    return machine.backend->adapterproblem();
}

int videomodeget() {
    return machine.backend->currentmode();
}

void videomodeset(int m) {
    machine.backend->setmode(m);
}

// A mode set clears the video memory, as the BIOS does for 640 x 480 x 256.
int res640() {
    std::memset(machine.screen, 0, sizeof machine.screen);
    machine.changed = true;
    maxx = kit::screenwidth - 1;
    maxy = kit::screenheight - 1;
    machine.view = {0, 0, maxx, maxy};
    machine.backend->graphicsmode();
    return 1;
}
