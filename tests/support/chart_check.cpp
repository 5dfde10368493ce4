/*
 * Decides, from geometry alone, which slice owns a pixel of the pie, and checks drawn screens
 * against that. drawchart draws a data set on the kit with a backend of its own and hands the
 * visitor the first picture, each pull-out frame, the held screen and the screen after it.
 * PropertyCheck keeps a copy of the first picture and its legend's extent, so firstpicture must
 * come before its other callbacks. Pixels close to an edge are left unjudged, so rounding in the
 * drawing is not counted as a fault. randomvalues makes the data sets, with zeros, tiny shares and
 * exact quarter turns among them.
 */
#include "tests/support/chart_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/layout.h"
#include "app/presentation.h"
#include "app/shares.h"
#include "furniture/frame.h"
#include "furniture/legend.h"
#include "platform/kit/backend.h"
#include "platform/kit/kit_state.h"
#include "render/pie_body.h"

namespace chart {

namespace {

constexpr double turn = 2 * pi;

// The box the pie's pixels can take, with the pull-out block's margin of one pixel.
constexpr int boxx1 = xc - rx - 1, boxy1 = yc - ry - 1, boxx2 = xc + rx + 1,
              boxy2 = yc + ry + h + 1;
// Both ends are inclusive, hence the + 1: columns 243 to 395 give 153, rows 208 to 320 give 113.
constexpr int boxw = boxx2 - boxx1 + 1, boxh = boxy2 - boxy1 + 1;

// What the geometry says of one pixel of the pie's box, worked out once.
struct Cell {
    // Stays none for a pixel that is outside the pie or too near a rim, the centre or the wall's
    // ends to be judged.
    Face face = Face::none;
    double p = 0;    // the turn position of its angle (top) or front angle (wall)
    double tol = 0;  // top: 3 pixels along the arc, in turns
    double px = 0;   // wall: the pixel's centre x
};

// Fills the table row by row with what depends on the pie's shape only. Slice boundaries come in
// later, in classify, so one table serves every data set.
std::vector<Cell> makecells() {
    std::vector<Cell> cells(static_cast<std::size_t>(boxw) * boxh);
    for (int y = boxy1; y <= boxy2; ++y) {
        for (int x = boxx1; x <= boxx2; ++x) {
            Cell& c = cells[static_cast<std::size_t>(y - boxy1) * boxw + (x - boxx1)];
            // A pixel is judged by its centre, half a pixel in from its corner.
            const double px = x + 0.5, py = y + 0.5;
            const double dx = px - xc, dy = yc - py;  // y up
            // At most 1 inside the rim's ellipse with both radii cut by 3 pixels, to 72 and 27.
            const double inner =
                dx * dx / ((rx - 3.0) * (rx - 3.0)) + dy * dy / ((ry - 3.0) * (ry - 3.0));
            // Within 4 pixels of the centre all slices meet and the angle says little, so those
            // pixels stay unjudged.
            if (inner <= 1 && dx * dx + dy * dy >= 16) {
                // Dividing by the radii turns the ellipse into a circle. The angle is then the t
                // of x = rx cos t, y = ry sin t, the one the shares are measured in, and not the
                // angle seen on the screen.
                const double u = dx / rx, v = dy / ry;
                double t = std::atan2(v, u);
                // atan2 answers from -pi to pi, while the bounds run from 0 to 1 turn.
                if (t < 0) t += turn;
                const double rho = std::sqrt(u * u + v * v);
                // A turn of t moves a point faster at the top and bottom of the ellipse than at
                // its sides, so a fixed distance in pixels is a varying distance in angle.
                const double speed =
                    rho * std::sqrt(rx * rx * std::sin(t) * std::sin(t) +
                                    ry * ry * std::cos(t) * std::cos(t));  // pixels a radian
                c.face = Face::top;
                c.p = t / turn;
                // At t = 0 on the rim the speed is 30 pixels a radian and the tolerance 3 / 30 /
                // (2 pi), about 0.016 turns; at a quarter turn it is 75, giving about 0.006.
                c.tol = 3.0 / speed / turn;
                continue;
            }
            // Keeps off the wall's left and right ends, and keeps the argument of acos within -1
            // to 1.
            if (std::fabs(dx) <= rx - 3) {
                // acos gives 0 to pi, so dx = -75 would map to pi, dx = 0 to 1.5 pi and dx = 75 to
                // 2 pi.
                const double t = turn - std::acos(dx / rx);  // pi .. 2 pi: the front
                // The sine is negative here, so the front rim lies below the centre: 239 + 30 =
                // 269 in the middle column. The wall is judged from 272 to 316 there.
                const double ytop = yc - ry * std::sin(t);
                if (py >= ytop + 3 && py <= ytop + h - 3) {
                    c.face = Face::wall;
                    c.p = t / turn;
                    c.px = px;
                }
            }
        }
    }
    return cells;
}

// The table is built on the first call and kept. A pixel outside the box gives nullptr, which
// classify takes as owned by nobody.
const Cell* cellat(int x, int y) {
    static const std::vector<Cell> cells = makecells();
    if (x < boxx1 || x > boxx2 || y < boxy1 || y > boxy2) return nullptr;
    return &cells[static_cast<std::size_t>(y - boxy1) * boxw + (x - boxx1)];
}

// The slice whose range holds turn position p, or -1.
int slicefor(double p, const std::vector<double>& bounds) {
    // There is one bound more than there are slices. Ranges are half open, so a slice with share 0
    // has two equal bounds and can never match.
    const int n = static_cast<int>(bounds.size()) - 1;
    for (int i = 0; i < n; ++i)
        if (bounds[i] <= p && p < bounds[i + 1]) return i;
    // Reached when rounding leaves the last bound slightly under 1 and p lies beyond it.
    return -1;
}

// Whether the pixel at x is 3 pixels across from the vertical edge at turn position b,
// for a boundary on the front.
bool clearofedge(double px, double b) {
    // A boundary in the back half turn has no edge on the visible wall, so it cannot be too close.
    if (b < 0.5 || b > 1.0) return true;
    return std::fabs(px - (xc + rx * std::cos(b * turn))) >= 3;
}

const char* facename(Face f) {
    return f == Face::top ? "top face" : f == Face::wall ? "wall" : "nothing";
}

// Every pixel of the rectangle (inclusive) is 0, or the first that is not.
bool allbackground(const std::uint8_t* s, int x1, int y1, int x2, int y2, int* fx, int* fy) {
    // Goes row by row and sets *fx and *fy only when it returns false. An empty rectangle, with x1
    // > x2 or y1 > y2, counts as background.
    for (int y = y1; y <= y2; ++y) {
        const std::uint8_t* row = s + static_cast<std::size_t>(y) * 640;
        for (int x = x1; x <= x2; ++x) {
            std::uint64_t word = 0;
            // The first test keeps all eight bytes inside the rectangle. memcpy allows a read from
            // any address. If a byte is set, the single test below runs, so the exact pixel is
            // found.
            if (x + 8 <= x2 + 1 && (std::memcpy(&word, row + x, 8), word == 0)) {
                x += 7;  // eight pixels of background at once
                continue;
            }
            if (row[x] != 0) {
                *fx = x;
                *fy = y;
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// The values must have a total above 0, since a total of 0 would make every share 0 / 0. They are
// added from first to last, as the start-up's Shares does it, so that rounding falls the same way.
std::vector<double> sharesof(const std::vector<double>& values) {
    std::vector<double> shares = values;
    double s = 0.0;
    for (double v : shares) s = v + s;
    for (double& v : shares) v = v / s;
    return shares;
}

// Running sums with a leading 0: shares 0.25, 0.25, 0.5 give 0, 0.25, 0.5, 1. Slice i covers
// bounds[i] up to bounds[i + 1].
std::vector<double> boundsof(const std::vector<double>& shares) {
    std::vector<double> bounds{0.0};
    double ugol = 0.0;
    for (double p : shares) {
        ugol = p + ugol;
        bounds.push_back(ugol);
    }
    return bounds;
}

// Names the face and slice that must show at a pixel, or gives an empty Owner where the geometry
// is not certain. The callers skip such pixels, so a very thin slice may have few judged pixels or
// none.
Owner classify(int x, int y, const std::vector<double>& bounds) {
    const Cell* c = cellat(x, y);
    if (c == nullptr || c->face == Face::none) return {};
    const int i = slicefor(c->p, bounds);
    if (i < 0) return {};
    if (c->face == Face::top) {
        // The tolerance applies at both bounds, which also covers the line at angle 0, where the
        // last slice meets the first.
        if (c->p - bounds[i] < c->tol || bounds[i + 1] - c->p < c->tol) return {};
        return {Face::top, i};
    }
    // On the wall a boundary is a vertical line, so the distance is taken in pixels across and not
    // in turns.
    if (!clearofedge(c->px, bounds[i]) || !clearofedge(c->px, bounds[i + 1])) return {};
    return {Face::wall, i};
}

// Names only the first wrong pixel; wrongcount is the full number, while the list keeps at most
// eight.
std::string PieCheck::describe() const {
    if (ok()) return "every pixel right";
    char line[200];
    const Wrong& w = wrong.front();
    std::snprintf(line, sizeof line, "%ld pixels wrong; first: slice %d %s at (%d, %d) shows %d",
                  wrongcount, w.slice, facename(w.face), w.x, w.y, w.got);
    return line;
}

// Judges the pie at its own place. A negative leftout means that no slice is away; otherwise cx
// and cy are the centre of the slice pulled out.
PieCheck checkpie(const std::uint8_t* screen, const std::vector<double>& shares, int leftout,
                  int cx, int cy) {
    const std::vector<double> bounds = boundsof(shares);
    PieCheck check;
    check.perslice.assign(shares.size(), 0);
    const bool away = leftout >= 0;
    // With share 0 the area is empty and covers nothing.
    const SliceArea detached =
        away ? SliceArea(bounds[leftout], shares[leftout], cx, cy) : SliceArea(0, 0, 0, 0);
    for (int y = boxy1; y <= boxy2; ++y) {
        for (int x = boxx1; x <= boxx2; ++x) {
            const Owner o = classify(x, y, bounds);
            if (o.face == Face::none || o.slice == leftout) continue;
            // The pulled-out slice may lie over its neighbours, so pixels on it or within 2 of it
            // are left out.
            if (away && detached.near(x, y, 2)) continue;
            ++check.checked;
            ++check.perslice[o.slice];
            const int got = screen[static_cast<std::size_t>(y) * 640 + x];
            // Slice i is drawn in palette index i + 1.
            if (got == o.slice + 1) continue;
            if (check.wrong.size() < 8) check.wrong.push_back({x, y, o.slice, got, o.face});
            ++check.wrongcount;
        }
    }
    return check;
}

// Judges the pulled-out slice alone, by looking up each pixel at the place it would have in the
// whole pie.
PieCheck checkdetached(const std::uint8_t* screen, const std::vector<double>& shares, int k, int cx,
                       int cy) {
    const std::vector<double> all = boundsof(shares);
    // Three ranges: all before the slice, the slice, all after it, so the slice is index 1 even
    // when k is 0 and the first range is empty. The max keeps the bounds in order when rounding
    // takes the sum over 1.
    const std::vector<double> bounds{0.0, all[k], all[k + 1], std::max(1.0, all[k + 1])};
    PieCheck check;
    check.perslice.assign(shares.size(), 0);
    const int dx = cx - xc, dy = cy - yc;
    for (int y = boxy1 + dy; y <= boxy2 + dy; ++y) {
        for (int x = boxx1 + dx; x <= boxx2 + dx; ++x) {
            // Drawing is clipped to the viewport, so nothing outside it is expected of the slice.
            if (x < viewx1 || x > viewx2 || y < viewy1 || y > viewy2) continue;
            const Owner o = classify(x - dx, y - dy, bounds);
            if (o.face == Face::none || o.slice != 1) continue;
            ++check.checked;
            ++check.perslice[k];
            const int got = screen[static_cast<std::size_t>(y) * 640 + x];
            if (got == k + 1) continue;
            if (check.wrong.size() < 8) check.wrong.push_back({x, y, k, got, o.face});
            ++check.wrongcount;
        }
    }
    return check;
}

// Gives the slice's centre when moved i radii out along its middle angle, cut to whole pixels. For
// k = 0 with share 0.5 the angle is a quarter turn, and i = 2.5 gives (319, 239 - 75) = (319,
// 164).
void slicecentre(const std::vector<double>& shares, int k, double i, int* cx, int* cy) {
    double ugol = 0.0;
    for (int j = 0; j < k; ++j) ugol = shares[j] + ugol;
    const double m = (shares[k] + 2.0 * ugol) * pi;
    *cx = static_cast<int>(std::cos(m) * (rx * i) + xc);
    *cy = static_cast<int>(yc - std::sin(m) * (ry * i));
}

// Samples the slice's top face as a fan of rays and keeps the highest and lowest row met in each
// column. The wall needs no samples: near and deep add h below the lowest row.
SliceArea::SliceArea(double ugol, double share, int cx, int cy) {
    // Written this way round, the test also catches a share that is not a number. The columns then
    // stay empty.
    if (!(share > 0)) return;
    const double a = ugol * turn, b = (ugol + share) * turn;
    // At 1200 rays a turn, neighbours are under half a pixel apart on the rim, whose length is
    // below 2 pi * 75 = 471 pixels. A share of 0.25 gets 300 steps, a thin one at least 8.
    const int angles = std::max(8, static_cast<int>(share * 1200));
    constexpr int radii = 30;
    x1 = cx - rx - 1;
    const int w = 2 * rx + 3;
    // The start values lie far off the screen in opposite directions, so a column that no sample
    // hits fails the tests in both near and deep.
    top.assign(w, 1 << 20);
    bot.assign(w, -(1 << 20));
    for (int j = 0; j <= angles; ++j) {
        const double t = a + (b - a) * j / angles;
        for (int r = 0; r <= radii; ++r) {
            const double px = cx + rx * std::cos(t) * r / radii;
            const double py = cy - ry * std::sin(t) * r / radii;
            // floor and not a plain cast, since a cast would round negative positions towards 0.
            const int c = static_cast<int>(std::floor(px)) - x1;
            const int row = static_cast<int>(std::floor(py));
            if (c < 0 || c >= w) continue;
            top[c] = std::min(top[c], row);
            bot[c] = std::max(bot[c], row);
        }
    }
}

// True when at least one column within the margin reaches the pixel. It errs towards yes, which
// suits leaving pixels out.
bool SliceArea::near(int x, int y, int margin) const {
    const int w = static_cast<int>(top.size());
    for (int c = std::max(0, x - margin - x1); c <= std::min(w - 1, x + margin - x1); ++c) {
        if (top[c] - margin <= y && y <= bot[c] + h + margin) return true;
    }
    return false;
}

// The strict counterpart of near: every column within the margin must hold the pixel with room
// above and below.
bool SliceArea::deep(int x, int y, int margin) const {
    const int w = static_cast<int>(top.size());
    // A column outside the table is outside the slice, and must not be used as an index.
    if (x - margin - x1 < 0 || x + margin - x1 >= w) return false;
    for (int c = x - margin - x1; c <= x + margin - x1; ++c) {
        // Row top[c] is only partly covered, and so is row bot[c] + h.
        if (!(top[c] + margin < y && y + margin < bot[c] + h)) return false;
    }
    return true;
}

// ---- Data sets ------------------------------------------------------------------------

std::vector<double> randomvalues(std::mt19937_64& rng) {
    // Both ends of integer are possible results. A new distribution is made for each draw, so the
    // state lies in rng alone; adding or moving a draw changes all the values that follow for the
    // same seed.
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<>(a, b)(rng); };
    auto integer = [&](int a, int b) { return std::uniform_int_distribution<>(a, b)(rng); };
    const int kind = integer(0, 6);
    // drawpullouts takes 1 to 12 values, so each kind below has to stay within that.
    int n = integer(1, 12);
    std::vector<double> v(n);
    for (double& x : v) x = integer(1, 100);
    double rest = 0;
    switch (kind) {
        case 0:  // plain
            break;
        case 1:  // with zeros, at least one value kept
            for (double& x : v)
                if (integer(0, 2) == 0) x = 0;
            // Without this all values could be 0 and there would be no shares.
            v[integer(0, n - 1)] = integer(1, 100);
            break;
        case 2:  // tiny shares of 0.01 % to 1 % beside ordinary ones
            // A tiny share needs another beside it, and integer(1, n - 1) needs n to be at least
            // 2.
            if (n == 1) v.push_back(0), ++n;
            // -1 marks a value to be made tiny. The same place may be drawn twice, so there can be
            // fewer than t marks.
            for (int t = integer(1, std::min(3, n - 1)); t > 0; --t) v[integer(0, n - 1)] = -1;
            for (double x : v) rest += x > 0 ? x : 0;
            // All ordinary values may have been marked or be 0; one is then put back to measure
            // the tiny ones by.
            if (rest == 0) rest = v[0] = 50;
            // With rest = 200 and a factor of 0.01 the value is 2, a share of 2 / 202, just under
            // 1 %.
            for (double& x : v)
                if (x < 0) x = rest * uniform(0.0001, 0.01);
            break;
        case 3: {  // one slice holding 80 % to 99 %
            const int d = integer(0, n - 1);
            for (int i = 0; i < n; ++i) rest += i == d ? 0 : v[i];
            // To hold the part f of the total, the slice needs f / (1 - f) times the rest: with f
            // = 0.8 and rest = 100 it is 400 of 500. A lone slice has a rest of 0, so it takes a
            // plain value.
            v[d] = n == 1 ? 14 : rest * [](double f) { return f / (1 - f); }(uniform(0.8, 0.99));
            break;
        }
        case 4:  // equal slices, sometimes with one changed
            for (double& x : v) x = 7;
            if (integer(0, 2) == 0) v[integer(0, n - 1)] = integer(1, 30);
            break;
        case 5: {  // a total of 64: boundaries exactly on 90, 180 and 270 degrees
            // Values are the gaps between sorted cuts from 0 to 64, so they add up to 64. As 64 is
            // a power of two, the shares and their sums are exact in a double, and a cut at 16 is
            // exactly 0.25.
            std::vector<int> cuts{0, 64};
            for (int q : {16, 32, 48})
                if (integer(0, 3) != 0) cuts.push_back(q);
            // A cut drawn twice leaves a gap of 0, which gives a slice with share 0.
            for (int extra = integer(0, 8); extra > 0; --extra) cuts.push_back(integer(0, 64));
            std::sort(cuts.begin(), cuts.end());
            v.clear();
            for (std::size_t i = 1; i < cuts.size() && v.size() < 12; ++i)
                v.push_back(cuts[i] - cuts[i - 1]);
            if (cuts.size() - 1 > 12) v.back() += 64 - cuts[12];
            break;
        }
        default:  // small values with three decimals, zeros among them
            for (double& x : v) x = integer(0, 3) == 0 ? 0 : integer(1, 999) / 1000.0;
            // Keeps the total above 0, as in the kind with zeros.
            v[integer(0, n - 1)] = integer(1, 999) / 1000.0;
            break;
    }
    return v;
}

std::string valuestext(const std::vector<double>& values) {
    std::string out;
    char number[40];
    for (double x : values) {
        // Seventeen significant digits are enough to read back the same double, so a printed data
        // set can be run again exactly.
        std::snprintf(number, sizeof number, "%.17g", x);
        if (!out.empty()) out += ' ';
        out += number;
    }
    return out;
}

// ---- The driver -----------------------------------------------------------------------

namespace {

// The machine during the drawing: every frame and the hold go to the visitor, and the
// hold ends at its first poll, a button down.
class DriverBackend : public kit::Backend {
  public:
    // Keeps a reference, so the visitor must outlive the backend.
    explicit DriverBackend(Visitor& v) : visitor(v) {}
    void pollpointer() override {
        // The visitor gets the screen before the button goes down, while the slice is still held.
        visitor.held(k, kit::screen());
        kit::pointerbuttons(1);
    }
    void frame() override {
        // Frames 0 to 5 go out with i = 0, 0.5 to 2.5; frames 6 to 11 come back from 2.5 to 0. The
        // farthest place thus comes twice, as frames 5 and 6.
        const double i = index < 6 ? 0.5 * index : 2.5 - 0.5 * (index - 6);
        visitor.frame(k, index, i, kit::screen());
        ++index;
    }
    Visitor& visitor;
    int k = -1, index = 0;
};

// Draws the chart and pulls out the slices in order, or each in turn when order is nullptr.
bool drawpullouts(const std::vector<double>& values, Visitor& visitor, const Font* font,
                  const char* title, const std::vector<CellGlyph>& glyphs,
                  const std::vector<int>* order) {
    const int n = static_cast<int>(values.size());
    // Data that cannot be drawn is refused before the kit is touched or the visitor called.
    if (n < 1 || n > 12) return false;
    if (!sharesvalid(values.data(), n)) return false;

    DriverBackend backend(visitor);
    // The backend is a local object, so the kit is reset again at the end, before it goes away.
    kit::reset(&backend);
    res640();
    if (font != nullptr) fontset(font);
    glyphset(glyphs.data(), static_cast<int>(glyphs.size()));
    const Name names[tableentries] = {};
    const Chart chart = makechart(title, names, values.data(), n);
    ramka(chart);
    writingofprocents(chart);
    setview(viewx1, viewy1, viewx2, viewy2);
    diagrammawithoutpart1(chart, n);
    visitor.firstpicture(kit::screen());

    mouseenter();
    const int pullouts = order != nullptr ? static_cast<int>(order->size()) : n;
    for (int p = 0; p < pullouts; ++p) {
        const int k = order != nullptr ? (*order)[p] : p;
        if (k < 0 || k >= n || !(chart.share[k] > 0)) continue;  // its colour is never pressed
        // The backend numbers frames by itself, so both must be set before each pull-out; a count
        // left from the last one would give wrong positions.
        backend.k = k;
        backend.index = 0;
        movingleft2(chart, k);
        writingofprocents(chart);
        // after compares the whole screen with a picture taken before mouseenter, so the pointer
        // has to be off the screen first.
        mousehide();
        visitor.after(k, kit::screen());
    }
    mouseexit();
    kit::reset();
    return true;
}

}  // namespace

bool drawchart(const std::vector<double>& values, Visitor& visitor, const Font* font,
               const char* title, const std::vector<CellGlyph>& glyphs) {
    return drawpullouts(values, visitor, font, title, glyphs, nullptr);
}

// Draws with no font, title or glyphs given. A slice may stand in order more than once and is
// pulled out each time; an index out of range is passed over.
bool drawchart(const std::vector<double>& values, Visitor& visitor, const std::vector<int>& order) {
    return drawpullouts(values, visitor, nullptr, "", {}, &order);
}

// ---- The checks for every data set ----------------------------------------------------

PropertyCheck::PropertyCheck(std::vector<double> v) : values(std::move(v)) {
    // Uses the member, since v has been moved from.
    shares = sharesof(values);
}

void PropertyCheck::fault(const std::string& what) {
    // Later faults are dropped, so the size of the list is not the number of faults.
    if (faults.size() < 12) faults.push_back(what);
}

void PropertyCheck::checkband(const std::uint8_t* screen, const std::string& where) {
    for (int y = 0; y < 480; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * 640;
        // Rows above and below the inner area are all band. In the others only the 20 bytes on the
        // left, 0 to 19, and the 20 on the right, 620 to 639, belong to it.
        const bool whole = y < viewy1 || y > viewy2;
        const bool same =
            whole ? std::memcmp(screen + row, first.data() + row, 640) == 0
                  : std::memcmp(screen + row, first.data() + row, viewx1) == 0 &&
                        std::memcmp(screen + row + viewx2 + 1, first.data() + row + viewx2 + 1,
                                    640 - viewx2 - 1) == 0;
        if (!same) return fault(where + ": the frame band changed in row " + std::to_string(y));
    }
}

void PropertyCheck::checklegend(const std::uint8_t* screen, const std::string& where) {
    // The extent comes from firstpicture: 72 or 80 bytes a row, by the widest label.
    for (int y = 23; y <= legendy2; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * 640;
        if (std::memcmp(screen + row + 25, first.data() + row + 25, legendx2 - 25 + 1) != 0)
            return fault(where + ": the legend differs in row " + std::to_string(y));
    }
}

// No scratch colour, and no colour of a slice with share 0, in the rectangle.
void PropertyCheck::checkcolours(const std::uint8_t* screen, int x1, int y1, int x2, int y2,
                                 const std::string& where) {
    // Indexed by palette index, so slice i stands at i + 1. A share that is not above 0 must not
    // show anywhere.
    bool zero[256] = {};
    for (std::size_t i = 0; i < shares.size(); ++i) zero[i + 1] = !(shares[i] > 0);
    // Clipping to the inner area keeps the index below inside the screen, whatever box is passed.
    x1 = std::max(x1, viewx1);
    y1 = std::max(y1, viewy1);
    x2 = std::min(x2, viewx2);
    y2 = std::min(y2, viewy2);
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            const int c = screen[static_cast<std::size_t>(y) * 640 + x];
            if (c == 20 || c == 21)
                return fault(where + ": scratch colour " + std::to_string(c) + " at (" +
                             std::to_string(x) + ", " + std::to_string(y) + ")");
            if (zero[c])
                return fault(where + ": the colour of slice " + std::to_string(c - 1) +
                             " (share 0) at (" + std::to_string(x) + ", " + std::to_string(y) +
                             ")");
        }
    }
}

void PropertyCheck::firstpicture(const std::uint8_t* screen) {
    // A copy, because the drawing goes on in the screen that the pointer refers to.
    first.assign(screen, screen + screenbytes);
    const int n = static_cast<int>(shares.size());
    int widest = 9;
    for (double s : shares)
        if (s * 100.0 >= 99.999995) widest = 10;
    legendx2 = 25 + 8 * widest - 1;
    // Labels are 14 rows apart and 16 high: with 8 slices the last row is 23 + 98 + 15 = 136.
    legendy2 = 23 + 14 * (n - 1) + 15;

    checkcolours(screen, boxx1, boxy1, boxx2, boxy2, "first picture");
    // Outside the pie's box and the legend the inner area is background.
    int fx = 0, fy = 0;
    const bool clear = allbackground(screen, viewx1, viewy1, viewx2, boxy1 - 1, &fx, &fy) &&
                       allbackground(screen, viewx1, boxy2 + 1, viewx2, viewy2, &fx, &fy) &&
                       allbackground(screen, viewx1, boxy1, boxx1 - 1, boxy2, &fx, &fy) &&
                       allbackground(screen, boxx2 + 1, boxy1, viewx2, boxy2, &fx, &fy);
    // The legend lies above the pie's box (its rows end at 23 + 14 * 11 + 15 = 192 < 208).
    if (!clear && !(fx >= 25 && fx <= legendx2 && fy >= 23 && fy <= legendy2))
        fault("first picture: drawn outside the pie at (" + std::to_string(fx) + ", " +
              std::to_string(fy) + ")");
    if (geometry) {
        const PieCheck pie = checkpie(screen, shares);
        if (!pie.ok()) fault("first picture: " + pie.describe());
    }
    // A slice of 3 % or more shows its own colour somewhere along its middle angle.
    const std::vector<double> bounds = boundsof(shares);
    for (int i = 0; i < n; ++i) {
        // A thinner slice may be lost to its neighbours and the outlines on so few pixels.
        if (shares[i] < 0.03) continue;
        const double m = (bounds[i] + shares[i] / 2) * turn;
        bool seen = false;
        // One hit between 0.3 and 0.9 of the way out is enough, as outlines may cover single
        // samples.
        for (double r = 0.3; r <= 0.9 && !seen; r += 0.05) {
            const int x = static_cast<int>(xc + rx * r * std::cos(m));
            const int y = static_cast<int>(yc - ry * r * std::sin(m));
            seen = screen[static_cast<std::size_t>(y) * 640 + x] == i + 1;
        }
        if (!seen) fault("first picture: slice " + std::to_string(i) + " missing at its middle");
    }
}

void PropertyCheck::frame(int k, int index, double i, const std::uint8_t* screen) {
    const std::string where = "pull-out " + std::to_string(k) + " frame " + std::to_string(index);
    checkband(screen, where);
    int cx = 0, cy = 0;
    slicecentre(shares, k, i, &cx, &cy);
    // The pulled-out slice's box, with the same margins as the pie's own.
    const int dx1 = cx - rx - 1, dy1 = cy - ry - 1, dx2 = cx + rx + 1, dy2 = cy + ry + h + 1;
    checkcolours(screen, boxx1, boxy1, boxx2, boxy2, where);
    checkcolours(screen, dx1, dy1, dx2, dy2, where);
    // Everything else in the inner area is background: row by row, the parts outside the
    // two boxes.
    for (int y = viewy1; y <= viewy2; ++y) {
        // Left and right ends of up to two boxes; unused entries lie just past the inner area. The
        // legend's place is not excepted, so it must be empty in every frame unless a box covers
        // it.
        int cuts[4] = {viewx2 + 1, viewx2 + 1, viewx2 + 1, viewx2 + 1};
        int count = 0;
        if (y >= boxy1 && y <= boxy2) cuts[0] = boxx1, cuts[1] = boxx2, count = 2;
        if (y >= dy1 && y <= dy2) cuts[count] = dx1, cuts[count + 1] = dx2, count += 2;
        // The walk below goes from left to right, so the box further left must come first.
        if (count == 4 && cuts[2] < cuts[0])
            std::swap(cuts[0], cuts[2]), std::swap(cuts[1], cuts[3]);
        int x = viewx1, fx = 0, fy = 0;
        // One round for the gap before each box and a last one for the rest of the row. With boxes
        // 243 to 395 and 430 to 582 it checks 20 to 242, 396 to 429 and 583 to 619.
        for (int c = 0; c <= count; c += 2) {
            const int stop = c < count ? std::min(cuts[c] - 1, viewx2) : viewx2;
            if (x <= stop && !allbackground(screen, x, y, stop, y, &fx, &fy))
                return fault(where + ": drawn outside the pie and the slice at (" +
                             std::to_string(fx) + ", " + std::to_string(fy) + ")");
            // Boxes may overlap or coincide, as when i is 0; max keeps x from going back into one
            // already passed.
            if (c < count) x = std::max(x, cuts[c + 1] + 1);
        }
    }
    // Frame 5 is the slice at its farthest, i = 2.5. Only there is each judged pixel of the pie
    // and the slice compared.
    if (geometry && index == 5) {
        const PieCheck pie = checkpie(screen, shares, k, cx, cy);
        if (!pie.ok()) fault(where + " (held), the pie that stays: " + pie.describe());
        const PieCheck slice = checkdetached(screen, shares, k, cx, cy);
        if (!slice.ok()) fault(where + " (held), the slice: " + slice.describe());
    }
}

void PropertyCheck::held(int k, const std::uint8_t* screen) {
    // Unlike in the frames, the legend must stand here again, exactly as in the first picture.
    const std::string where = "pull-out " + std::to_string(k) + " held";
    checkband(screen, where);
    checklegend(screen, where);
}

void PropertyCheck::after(int k, const std::uint8_t* screen) {
    // The whole screen must be back byte for byte, band and legend included; the loop below only
    // gathers details for the message.
    if (std::memcmp(screen, first.data(), screenbytes) == 0) return;
    long differ = 0;
    int fx = -1, fy = -1;
    for (int p = 0; p < screenbytes; ++p) {
        if (screen[p] == first[p]) continue;
        // Bytes run row by row, 640 to a row: p = 133439 is 208 * 640 + 319, the pixel (319, 208).
        if (differ++ == 0) fx = p % 640, fy = p / 640;
    }
    fault("after pull-out " + std::to_string(k) + ": " + std::to_string(differ) +
          " pixels differ from the first picture, first at (" + std::to_string(fx) + ", " +
          std::to_string(fy) + ")");
}

}  // namespace chart
