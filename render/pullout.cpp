#include "render/pullout.h"

#include <cmath>

#include "furniture/colour_table.h"
#include "platform/kit/kit.h"
#include "render/detached_slice.h"
#include "render/geometry.h"
#include "render/pie_body.h"
#include "render/trailing_slices.h"

namespace {

// The pie's place on the screen and the slice being pulled out of it.
struct Pullout {
    const double* percent;
    int xc, yc, rx, ry, h;
    const int* color;
    int k;
    double ugol;
    const RasterBlock* block;  // the pie without slice k, saved at (xc - rx - 1, yc - ry - 1)
};

// One animation frame with the slice i radii out along its middle angle: the inner area
// cleared (the viewport keeps the frame band), the rest of the pie put back from the
// block, the slice drawn over it. The centre is worked out afresh from i every time.
void animationframe(const Pullout& p, double i) {
    const double m = (p.percent[p.k] + 2.0 * p.ugol) * pie::pi;
    const int cx = pie::trunc(std::cos(m) * (p.rx * i) + p.xc);
    const int cy = pie::trunc(p.yc - std::sin(m) * (p.ry * i));
    drwfillbox(1, p.color[backgroundslot], 0, 0, maxx, maxy);
    blkput(1, p.xc - p.rx - 1, p.yc - p.ry - 1, p.block);
    detachedslice(p.ugol, p.percent[p.k], cx, cy, p.rx, p.ry, p.h, p.color[p.k]);
    showframe();
}

}  // namespace

void movingleft2(const double* percent, int xc, int yc, int rx, int ry, int h, const int* color,
                 int coloroflines, int n, int k, double ugol, const Label* percents, int x1,
                 int y1) {
    mousehide();
    // The cleared area reaches rx - ry rows above the pie, with no margin: the pie is
    // redrawn into it without slice k.
    drwfillbox(1, color[backgroundslot], xc - rx, yc - rx, xc + rx, yc + ry + h);
    diagrammawithoutpart1(percent, xc, yc, rx, ry, h, color, coloroflines, k);
    diagrammawithoutpart2(percent, xc, yc, rx, ry, h, color, coloroflines, n, k);

    // The pie's bounding box with a margin of one pixel on every side.
    const int bx1 = xc - rx - 1, by1 = yc - ry - 1, bx2 = xc + rx + 1, by2 = yc + ry + h + 1;
    const std::size_t bytes =
        sizeof(RasterBlock) + static_cast<std::size_t>(2 * rx + 3) * (2 * ry + h + 3);
    auto* blkdata1 = static_cast<RasterBlock*>(blockalloc(bytes));
    if (blkdata1 == nullptr) return;  // no animation; the pointer stays hidden
    blkget(bx1, by1, bx2, by2, blkdata1);

    const Pullout p{percent, xc, yc, rx, ry, h, color, k, ugol, blkdata1};
    // Distances are multiples of one half, exact in a double: six frames each way.
    for (double i = 0.0; i < 2.6; i = 0.5 + i) animationframe(p, i);
    beep();
    writingofprocents(color, percents, x1, y1, n);
    mouseshow();

    // The first poll with any button down ends the hold, even the button of the press
    // that started the pull-out, wherever the pointer is.
    int x = 0, y = 0, buttons = 0;  // the button bits, 0 while none is down
    do {
        mousestatus(&x, &y, &buttons);
    } while (buttons == 0);
    mousehide();

    for (double i = 2.5; i >= -0.05; i = i - 0.5) animationframe(p, i);
    drwfillbox(1, color[backgroundslot], bx1, by1, bx2, by2);
    beep();
    diagrammawithoutpart1(percent, xc, yc, rx, ry, h, color, coloroflines, n);
    blockfree(blkdata1);
    mouseshow();
}
