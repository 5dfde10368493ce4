// containedfill's shortcut: the kit's fill kept within a box (platform/kit/shortcuts/
// bounded_fill.cpp proves it makes the same fill or none), from a region the kit kept
// when one holds.
#include "platform/kit/kit.h"
#include "render/geometry.h"
#include "render/shortcuts/shortcuts.h"

namespace pie::shortcuts {

bool containedfill(int x, int y, int border, int fill, Box box) {
    return kit::fillwithin(x, y, border, fill, {box.x1, box.y1, box.x2, box.y2});
}

}  // namespace pie::shortcuts
