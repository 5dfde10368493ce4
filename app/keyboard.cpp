#include "app/keyboard.h"

#include <cmath>

#include "platform/kit/kit.h"
#include "render/geometry.h"

namespace {

constexpr int esc = 27;
constexpr int enter = 13;
constexpr int space = 32;
// A key without a character of its own comes as 0 and then its scan code, as DOS's getch
// gives it. (The enhanced keyboard's other lead-in, 224, is the letter r in code page 866
// and is left as a letter.)
constexpr int extended = 0;
constexpr int left = 75, right = 77, up = 72, down = 80, home = 71, end = 79;

Key scankey(int code) {
    switch (code) {
        case right:
        case down:
            return Key::next;
        case left:
        case up:
            return Key::previous;
        case home:
            return Key::first;
        case end:
            return Key::last;
        default:
            return Key::other;
    }
}

Key codekey(int code) {
    switch (code) {
        case esc:
            return Key::quit;
        case enter:
        case space:
            return Key::press;
        default:
            return Key::other;
    }
}

}  // namespace

Key Keyboard::read() {
    if (kept_ != Key::none) {
        const Key key = kept_;
        kept_ = Key::none;
        return key;
    }
    if (!kbhit()) return Key::none;
    const int code = getch();
    if (!keys_) return code == esc ? Key::quit : Key::other;
    if (extended_) {
        extended_ = false;
        return scankey(code);
    }
    if (code == extended) {
        extended_ = true;
        return Key::other;
    }
    return codekey(code);
}

int steppedslice(const Chart& chart, int from, Key step) {
    const int n = chart.n;
    auto has = [&chart](int j) { return chart.share[j] > 0; };
    int j = from;
    if (step == Key::first || step == Key::last) {
        const bool forward = step == Key::first;
        for (j = forward ? 0 : n - 1; !has(j); j += forward ? 1 : -1) {
        }
        return j;  // the total is positive: some slice has a share
    }
    const int by = step == Key::next ? 1 : n - 1;
    if (from < 0) j = step == Key::next ? n - 1 : 0;
    do {
        j = (j + by) % n;
    } while (!has(j));
    return j;
}

SlicePoint pointonslice(const Chart& c, int k) {
    const double m = (c.share[k] + 2.0 * c.start[k]) * pie::pi;  // the middle direction
    const int tx = pie::trunc(c.xc + 0.6 * c.rx * std::cos(m));
    const int ty = pie::trunc(c.yc - 0.6 * c.ry * std::sin(m));
    SlicePoint best{tx, ty, false};
    long nearest = 0;
    // The box the pie is drawn in; the pointer's hot spot lies two pixels right of and
    // below the point, on the screen for any point of the box.
    for (int y = c.yc - c.ry - 1; y <= c.yc + c.ry + c.h + 1; ++y) {
        for (int x = c.xc - c.rx - 1; x <= c.xc + c.rx + 1; ++x) {
            if (getpoint(x, y) != c.color[k]) continue;
            const long d = long(x - tx) * (x - tx) + long(y - ty) * (y - ty);
            if (best.hit && d >= nearest) continue;
            best = {x, y, true};
            nearest = d;
        }
    }
    return best;
}
