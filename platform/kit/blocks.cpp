// blkget and blkput: screen rectangles saved to and put back from a RasterBlock.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/kit/internal.h"

using namespace kit::detail;

void* blockalloc(std::size_t bytes) {
    return machine.backend->blockmemory(bytes);
}

void blockfree(void* block) {
    // The check keeps to releaseblock's rule of never being handed nullptr, so a failed
    // blockalloc's result may be passed here.
    if (block != nullptr) machine.backend->releaseblock(block);
}

void blkget(int x1, int y1, int x2, int y2, RasterBlock* block) {
    if (!(x1 <= x2 && y1 <= y2 && inview(x1, y1) && inview(x2, y2))) {
        block->width = 0;
        block->height = 0;
        return;
    }
    // Both sizes are stored one less than the count: x1 = 10 and x2 = 19 store 9, while 10 bytes
    // are copied per row.
    block->width = static_cast<std::int16_t>(x2 - x1);
    block->height = static_cast<std::int16_t>(y2 - y1);
    const std::size_t columns = static_cast<std::size_t>(x2 - x1 + 1);
    std::uint8_t* to = blockpixels(block);
    for (int y = y1; y <= y2; ++y, to += columns)
        std::memcpy(to, machine.screen + offset(x1, y), columns);
}

void blkput(int mode, int x, int y, const RasterBlock* block) {
    if (mode != 1) return;
    const long long columns = block->width + 1LL;
    const long long rows = block->height + 1LL;
    // The block's rectangle cut to the viewport, in 64 bits: x + columns may pass INT_MAX.
    const long long xa = std::max<long long>(x, machine.view.x1);
    const long long ya = std::max<long long>(y, machine.view.y1);
    const long long xb = std::min<long long>(x + columns - 1, machine.view.x2);
    const long long yb = std::min<long long>(y + rows - 1, machine.view.y2);
    if (columns <= 0 || rows <= 0 || xa > xb || ya > yb) return;
    // Skips what the viewport cuts off above and to the left: with x = -3 and view.x1 = 0, xa is 0
    // and each row is read from its fourth byte.
    const std::uint8_t* from = blockpixels(block) + (ya - y) * columns + (xa - x);
    const std::size_t run = static_cast<std::size_t>(xb - xa + 1);
    // The source advances by the block's full row, not by run, so that bytes cut off at either
    // side are passed over.
    for (long long row = ya; row <= yb; ++row, from += columns)
        std::memcpy(machine.screen + offset(static_cast<int>(xa), static_cast<int>(row)), from,
                    run);
    machine.changed = true;
}
