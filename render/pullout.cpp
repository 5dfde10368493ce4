#include "render/pullout.h"

#include <cmath>

#include "furniture/legend.h"
#include "platform/kit/kit.h"
#include "render/detached_slice.h"
#include "render/geometry.h"
#include "render/pie_body.h"
#include "render/trailing_slices.h"

namespace {

// One animation frame with slice k i radii out along its middle angle: the inner area
// cleared (the viewport keeps the frame band), the rest of the pie put back from the
// block, the slice drawn over it. The centre is worked out afresh from i every time.
// block holds the pie without slice k, saved at (xc - rx - 1, yc - ry - 1).
void animationframe(const Chart& c, int k, const RasterBlock* block, double i) {
    const double m = (c.share[k] + 2.0 * c.start[k]) * pie::pi;
    const int cx = pie::trunc(std::cos(m) * (c.rx * i) + c.xc);
    const int cy = pie::trunc(c.yc - std::sin(m) * (c.ry * i));
    drwfillbox(1, c.color[backgroundslot], 0, 0, maxx, maxy);
    blkput(1, c.xc - c.rx - 1, c.yc - c.ry - 1, block);
    detachedslice(c, k, cx, cy);
    showframe();
}

}  // namespace

void movingleft2(const Chart& c, int k) {
    const int xc = c.xc, yc = c.yc, rx = c.rx, ry = c.ry, h = c.h;
    mousehide();
    // The cleared area reaches rx - ry rows above the pie, with no margin: the pie is
    // redrawn into it without slice k.
    drwfillbox(1, c.color[backgroundslot], xc - rx, yc - rx, xc + rx, yc + ry + h);
    diagrammawithoutpart1(c, k);
    diagrammawithoutpart2(c, k);

    // The pie's bounding box with a margin of one pixel on every side.
    const int bx1 = xc - rx - 1, by1 = yc - ry - 1, bx2 = xc + rx + 1, by2 = yc + ry + h + 1;
    const std::size_t bytes =
        sizeof(RasterBlock) + static_cast<std::size_t>(2 * rx + 3) * (2 * ry + h + 3);
    auto* blkdata1 = static_cast<RasterBlock*>(blockalloc(bytes));
    if (blkdata1 == nullptr) return;  // no animation; the pointer stays hidden
    blkget(bx1, by1, bx2, by2, blkdata1);

    // Distances are multiples of one half, exact in a double: six frames each way.
    for (double i = 0.0; i < 2.6; i = 0.5 + i) animationframe(c, k, blkdata1, i);
    beep();
    writingofprocents(c);
    mouseshow();

    // The first poll with any button down ends the hold, even the button of the press
    // that started the pull-out, wherever the pointer is.
    int x = 0, y = 0, buttons = 0;  // the button bits, 0 while none is down
    do {
        mousestatus(&x, &y, &buttons);
    } while (buttons == 0);
    mousehide();

    for (double i = 2.5; i >= -0.05; i = i - 0.5) animationframe(c, k, blkdata1, i);
    drwfillbox(1, c.color[backgroundslot], bx1, by1, bx2, by2);
    beep();
    diagrammawithoutpart1(c, c.n);
    blockfree(blkdata1);
    mouseshow();
}
