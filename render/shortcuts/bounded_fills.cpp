// containedfill's shortcut: the kit's fill within a box (kit::fillwithin,
// platform/kit/shortcuts/bounded_fill.cpp), which makes the same fill as the plain path or
// none, without the plain path's pass over the pixels first (fillstaysin).
//
// Why that pass can go: the boxes are worked out from the geometry, the pie's or the
// detached slice's top ellipse's extents down to the rim's h below, a pixel wider on
// every side. Every pixel of a slice's outline (its arcs, each chord a Bresenham line
// between points truncated from xc + rx cos t and yc - ry sin t on the top or the rim
// ellipse, the radii and the vertical edges between such points) lies within those
// extents, so inside the box, a pixel in from its edges. A fill seeded inside a face whose
// outline is closed in the border colour is held by that outline: it stays in the box,
// and the kit's search, cut to the box and a ring of a pixel around it, finds the whole
// face without meeting the ring, and paints it. Where the outline is not closed (a face
// thinner than the seed's pixel of distance, a slice whose start stands straight above
// its end across the front, a seed that falls outside the slice) the fill may spread
// past the outline, and then whether it leaves the box depends on what else the screen
// shows there; the search says it exactly: it meets a pixel beyond the box, within the
// ring, exactly when the plain path's probe would have found one, and then takes back
// what it painted, so that nothing is drawn, as on the plain path. The kit's proof does
// not lean on the outline being closed: it holds for any screen, so no pixel depends on
// the argument above, which only says why the search stays as small as the face.
//
// A face filled before, by the same fill or one at the same place in a box of the same
// size (a pulled-out slice's face a frame later, the box moved with the slice), is painted
// from the runs the kit kept, once the screen shows they are exactly what the fill would
// paint (platform/kit/shortcuts/kept_regions.cpp).
#include "platform/kit/kit.h"
#include "render/geometry.h"
#include "render/shortcuts/shortcuts.h"

namespace pie::shortcuts {

bool containedfill(int x, int y, int border, int fill, Box box) {
    return kit::fillwithin(x, y, border, fill, {box.x1, box.y1, box.x2, box.y2});
}

}  // namespace pie::shortcuts
