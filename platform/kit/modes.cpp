// The adapter, its memory and the video modes, as the backend reports them.
#include <cstring>

#include "platform/kit/internal.h"

using namespace kit::detail;

int whichvga() {
    return backend->adapter();
}

int whichmem() {
    return backend->adapter() == 0 ? 0 : backend->videomemorykb();
}

const char* whyvga() {
    return backend->adapterproblem();
}

int videomodeget() {
    return backend->currentmode();
}

void videomodeset(int m) {
    backend->setmode(m);
}

// A mode set clears the video memory, as the BIOS does for 640 x 480 x 256.
int res640() {
    std::memset(screenbuf, 0, sizeof screenbuf);
    changed = true;
    maxx = kit::screenwidth - 1;
    maxy = kit::screenheight - 1;
    view = {0, 0, maxx, maxy};
    backend->graphicsmode();
    return 1;
}
