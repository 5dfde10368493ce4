#include "render/pullout.h"

#include <cmath>

#include "platform/kit/kit.h"
#include "render/detached_slice.h"
#include "render/geometry.h"
#include "render/pie_body.h"
#include "render/trailing_slices.h"

namespace {

// The top face's centre of slice k pulled i radii out along its middle angle, worked out
// afresh from i every time.
pie::Point pulledcentre(const Chart& c, int k, double i) {
    const double m = (c.share[k] + 2.0 * c.start[k]) * pie::pi;
    return {pie::trunc(std::cos(m) * (c.rx * i) + c.xc),
            pie::trunc(c.yc - std::sin(m) * (c.ry * i))};
}

// One animation frame with the slice i radii out along its middle angle: the inner area
// cleared (the viewport keeps the frame band), the rest of the pie put back from the
// block, the slice drawn over it. The centre is worked out afresh from i every time.
void animationframe(const Chart& c, const Pullout& p, double i) {
    const double m = (c.share[p.k] + 2.0 * c.start[p.k]) * pie::pi;
    const int cx = pie::trunc(std::cos(m) * (c.rx * i) + c.xc);
    const int cy = pie::trunc(c.yc - std::sin(m) * (c.ry * i));
    drwfillbox(1, c.color[backgroundslot], 0, 0, maxx, maxy);
    blkput(1, c.xc - c.rx - 1, c.yc - c.ry - 1, p.rest);
    detachedslice(c, p.k, cx, cy);
    showframe();
}

}  // namespace

bool slideout(const Chart& c, int k, Pullout* p, bool animated) {
    const int xc = c.xc, yc = c.yc, rx = c.rx, ry = c.ry, h = c.h;
    // The cleared area reaches rx - ry rows above the pie, with no margin: the pie is
    // redrawn into it without slice k.
    drwfillbox(1, c.color[backgroundslot], xc - rx, yc - rx, xc + rx, yc + ry + h);
    diagrammawithoutpart1(c, k);
    diagrammawithoutpart2(c, k);

    const std::size_t bytes =
        sizeof(RasterBlock) + static_cast<std::size_t>(2 * rx + 3) * (2 * ry + h + 3);
    p->k = k;
    p->rest = static_cast<RasterBlock*>(blockalloc(bytes));
    if (p->rest == nullptr) return false;
    blkget(xc - rx - 1, yc - ry - 1, xc + rx + 1, yc + ry + h + 1, p->rest);
    // Distances are multiples of one half, exact in a double: six frames each way.
    for (double i = animated ? 0.0 : 2.5; i < 2.6; i = 0.5 + i) animationframe(c, *p, i);
    return true;
}

void slideback(const Chart& c, const Pullout& p, bool animated) {
    for (double i = animated ? 2.5 : 0.0; i >= -0.05; i = i - 0.5) animationframe(c, p, i);
    drwfillbox(1, c.color[backgroundslot], c.xc - c.rx - 1, c.yc - c.ry - 1, c.xc + c.rx + 1,
               c.yc + c.ry + c.h + 1);
}

pie::Box heldbox(const Chart& c, const Pullout& p) {
    const pie::Point centre = pulledcentre(c, p.k, 2.5);  // the out-phase's last frame
    return {centre.x - c.rx - 1, centre.y - c.ry - 1, centre.x + c.rx + 1,
            centre.y + c.ry + c.h + 1};
}

void endpullout(Pullout* p) {
    blockfree(p->rest);
    p->rest = nullptr;
}
