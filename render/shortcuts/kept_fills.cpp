// containedfill's shortcut: the kit's kept regions (platform/kit/shortcuts/kept_regions.cpp
// proves them), asked with the box the fill must stay in.
#include "platform/kit/kit.h"
#include "render/geometry.h"
#include "render/shortcuts/shortcuts.h"

namespace pie::shortcuts {

bool containedfill(int x, int y, int border, int fill, Box box) {
    return kit::fillkeptwithin(x, y, border, fill, {box.x1, box.y1, box.x2, box.y2});
}

}  // namespace pie::shortcuts
