// The first half of function: the start-up checks, the graphics mode, the font, the
// layout and the first picture, in the order the hardware of the original demanded.
#include "app/presentation.h"
#include "app/shares.h"
#include "furniture/colour_table.h"
#include "furniture/font_file.h"
#include "furniture/frame.h"
#include "furniture/legend.h"
#include "platform/kit/kit.h"
#include "render/pie_body.h"

namespace {

// Every failed check ends the program at once, with no message.
[[noreturn]] void startupfailed() {
    exitprogram(1);
}

}  // namespace

void function(const char* name, const Name* inf, double* percent, int n) {
    // A data set that cannot become shares is refused before anything reaches the screen.
    if (!sharesvalid(percent, n)) startupfailed();
    if (whichvga() == 0) startupfailed();
    if (whichmem() < 512) startupfailed();
    int vmode = videomodeget();
    res640();

    // A record the kit cannot draw with is refused just as a missing file is; the
    // screen stays as res640 left it and the video mode is not restored.
    Font newfont;
    if (!readfontfile("8x16.rk", &newfont)) startupfailed();
    fontset(&newfont);

    int xc = maxx / 2, yc = maxy / 2, rx = 75, ry = 30, h = 50;
    // Slice i has palette index i + 1; entry 12 belongs to no slice (n <= 12).
    int color[colourtableentries] = {};
    for (int i = 0; i < slicecolours; ++i) color[i] = i + 1;
    color[frameslot] = 100;
    color[closeboxslot] = 102;
    color[backgroundslot] = 0;
    int x1 = 0, y1 = 0, x2 = maxx, y2 = maxy, w = 20;
    ramka(x1, y1, x2, y2, w, name, color);

    Label percents[tableentries] = {};
    makeshares(percent, n, percents);
    writingofprocents(color, percents, x1, y1, n);
    // From here on all drawing stays inside the window: the frame, title and close box
    // are never touched again.
    setview(x1 + w, y1 + w, x2 - w, y2 - w);
    diagrammawithoutpart1(percent, xc, yc, rx, ry, h, color, 0, n);

    if (whichmouse() == 0) startupfailed();
    // The default shape takes only once the services run; the call before mouseenter
    // is kept as the original made it.
    mousecursordefault();
    mouseenter();
    mouseshow();

    eventloop(inf, percent, n, xc, yc, rx, ry, h, color, percents, x1, y1, x2, y2);
    endpresentation(vmode);
}
