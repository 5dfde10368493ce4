// The keyboard as the event loop and the pull-out's hold read it, one key code at a time,
// and the slices the keys choose. Without --keys only Esc means anything, as it did in the
// original; with it the arrows, Home and End choose a slice and Enter or Space press.
#pragma once

#include "render/chart.h"

// What a key code asks for. other: read and ignored.
enum class Key { none, other, quit, press, next, previous, first, last };

class Keyboard {
  public:
    explicit Keyboard(bool keys) : keys_(keys) {}
    bool keys() const { return keys_; }

    // The key of the code waiting, read with one getch; none when no code waits.
    Key read();
    // The next read gives key without reading anything: a key the hold took, for the loop.
    void keep(Key key) { kept_ = key; }

  private:
    bool keys_;
    bool extended_ = false;  // a 0 came: the next code is the scan code of a key
    Key kept_ = Key::none;
};

inline bool isstep(Key key) {
    return key == Key::next || key == Key::previous || key == Key::first || key == Key::last;
}

// The slice a step lands on from slice from (-1 for none): the next or the previous one
// that has a share, going round, or the first or the last that has one. From none, next
// lands on the first and previous on the last.
int steppedslice(const Chart& chart, int from, Key step);

// Where the pointer's sample point goes for slice k: the pixel of the slice's colour in
// the pie's box nearest to the point 0.6 of the way out along its middle direction on the
// top face (the first in reading order of those as near), so that the pointer there is on
// the slice as the loop sees it. A slice too thin to keep a pixel of its own colour (its
// outlines cover it) has none: then hit is false and the point is that one on its middle
// direction, inside the slice's sector though its pixel shows an outline or a neighbour.
// Reads the screen as it is: the caller hides the pointer first.
struct SlicePoint {
    int x, y;
    bool hit;
};
SlicePoint pointonslice(const Chart& chart, int k);
