#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "tests/platform/kit/kit_fixture.h"

namespace {

constexpr int border = 21, fill = 20;

TEST_F(KitTest, FillStopsAtBorderAndPaintsOverOtherColours) {
    drwbox(1, border, 100, 100, 200, 150);
    drwline(1, 0, 110, 110, 190, 140);  // black lines inside do not stop it
    drwfillbox(1, 9, 120, 105, 130, 109);
    fillarea(150, 125, border, fill);
    EXPECT_TRUE(onlyrect(fill, 101, 101, 199, 149));
    EXPECT_EQ(countof(border), 2 * 101 + 2 * 49);
    EXPECT_EQ(countof(0), 640 * 480 - 101 * 51);
}

TEST_F(KitTest, FillStopsAtItsOwnColour) {
    drwbox(1, border, 100, 100, 200, 150);
    drwline(1, fill, 150, 101, 150, 149);  // splits the box in two
    fillarea(120, 125, border, fill);
    EXPECT_TRUE(onlyrect(fill, 101, 101, 150, 149));
    EXPECT_EQ(kit::pixel(151, 125), 0);
}

TEST_F(KitTest, EightConnectedLineIsClosedBarrier) {
    // A diamond of diagonal lines: neighbours only corner to corner along the sides.
    drwline(1, border, 300, 200, 340, 240);
    drwline(1, border, 340, 240, 300, 280);
    drwline(1, border, 300, 280, 260, 240);
    drwline(1, border, 260, 240, 300, 200);
    fillarea(300, 240, border, fill);
    for (auto [x, y] : pixelsof(fill)) ASSERT_LT(std::abs(x - 300) + std::abs(y - 240), 40);
    EXPECT_EQ(countof(fill), 2 * 39 * 40 + 1);  // |dx| + |dy| <= 39
}

TEST_F(KitTest, FillStopsAtViewportEdges) {
    setview(50, 60, 100, 90);
    fillarea(70, 70, border, fill);
    EXPECT_TRUE(onlyrect(fill, 50, 60, 100, 90));
}

TEST_F(KitTest, FillNoOps) {
    drwbox(1, border, 100, 100, 200, 150);
    setview(20, 20, 619, 459);
    fillarea(10, 10, border, fill);    // seed outside the viewport
    fillarea(100, 120, border, fill);  // seed on the border
    drwline(1, fill, 150, 120, 150, 120);
    kit::takechanged();
    fillarea(150, 120, border, fill);  // seed already in the fill colour
    EXPECT_EQ(countof(fill), 1);
    EXPECT_FALSE(kit::takechanged());
}

TEST_F(KitTest, FillOfWholeInnerArea) {
    setview(20, 20, 619, 459);
    fillarea(319, 239, border, fill);
    EXPECT_EQ(countof(fill), 264000);
    EXPECT_TRUE(onlyrect(fill, 20, 20, 619, 459));
}

TEST_F(KitTest, FillThroughCombOfManyRuns) {
    // Border in every odd column below row 0: one run on row 0 opens onto 320 columns.
    for (int x = 1; x < 640; x += 2) drwline(1, border, x, 1, x, 479);
    fillarea(0, 0, border, fill);
    EXPECT_EQ(countof(fill), 640 + 320 * 479);
    EXPECT_EQ(kit::pixel(638, 479), fill);
}

}  // namespace

// A fill that must stay in a box: made when its region lies in the box, corners included,
// and nothing at all when it reaches a pixel beyond, whether the region is searched or
// kept; on the plain paths the kit leaves it to the caller.
TEST_F(KitTest, FillWithinABox) {
    drwbox(1, border, 100, 100, 200, 150);
    drwfillbox(1, 3, 150, 140, 160, 149);  // a colour the fill paints over
    kit::takechanged();
    EXPECT_TRUE(kit::fillwithin(150, 125, border, fill, {101, 101, 199, 148}));
    EXPECT_EQ(countof(fill), 0) << "row 149 lies beyond the box";
    EXPECT_EQ(countof(3), 11 * 10) << "put back";
    EXPECT_FALSE(kit::takechanged());
    EXPECT_TRUE(kit::fillwithin(150, 125, border, fill, {101, 101, 199, 149}));  // searched
    EXPECT_TRUE(onlyrect(fill, 101, 101, 199, 149));
    EXPECT_TRUE(kit::takechanged());
    EXPECT_TRUE(kit::fillwithin(150, 125, border, 9, {101, 101, 199, 148}));  // kept
    EXPECT_EQ(countof(9), 0);
    EXPECT_TRUE(kit::fillwithin(150, 125, border, 9, {101, 101, 199, 149}));
    EXPECT_TRUE(onlyrect(9, 101, 101, 199, 149));
    drwline(1, 0, 100, 120, 100, 120);  // the border opens: the fill would run over the screen
    EXPECT_TRUE(kit::fillwithin(150, 125, border, 7, {90, 90, 210, 160}));
    EXPECT_EQ(countof(7), 0);
    EXPECT_EQ(countof(9), 99 * 49);
    EXPECT_TRUE(kit::fillwithin(150, 125, border, 7, {0, 0, 639, 479}));
    EXPECT_EQ(countof(9), 0);
    const PlainPaths plain;
    EXPECT_FALSE(kit::fillwithin(150, 125, border, 9, {0, 0, 639, 479}));
    EXPECT_EQ(countof(9), 0);
}

namespace {

// ---- The kept and wide fills against the plain one --------------------------------------

// A 64-bit hash of the screen (FNV-1a over 64-bit words).
std::uint64_t screenhash() {
    std::uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < kit::screenwidth * kit::screenheight; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, kit::screen() + i, 8);
        hash = (hash ^ word) * 1099511628211ull;
    }
    return hash;
}

// One random run of drawing on a fresh screen, in a window somewhere on it (its edges
// included): a closed outline of the border colour with a few lines across it, then
// fills at a few seeds again and again, in turn with colours that let the fill at the
// same seed paint the same region, while in between the outline opens, pixels inside it
// or next to it change colour, lines and boxes cross it and the viewport cuts it. The
// screen's hash after every fill, on the plain paths or with the shortcuts.
std::vector<std::uint64_t> fillrun(std::uint64_t seed, bool plain) {
    kit::reset();
    res640();
    kit::setplain(plain);
    std::mt19937_64 rng(seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int colors[] = {0, 7, 20, 21};
    auto color = [&] { return colors[uniform(0, 3)]; };
    const int w = uniform(4, 200), h = uniform(4, uniform(0, 3) == 0 ? 400 : 60);
    const int x0 = uniform(-10, 639 - w + 10), y0 = uniform(-10, 479 - h + 10);
    auto x = [&] { return uniform(x0, x0 + w); };
    auto y = [&] { return uniform(y0, y0 + h); };
    auto dot = [](int c, int px, int py) { drwline(1, c, px, py, px, py); };
    drwbox(1, 21, x0, y0, x0 + w, y0 + h);
    for (int i = uniform(1, 6); i > 0; --i) drwline(1, 21, x(), y(), x(), y());
    struct Seed {
        int x, y, fills;
    } seeds[4];
    for (Seed& s : seeds) s = {std::clamp(x(), 0, 639), std::clamp(y(), 0, 479), 0};
    std::vector<std::uint64_t> hashes;
    for (int op = 0; op < 60; ++op) {
        Seed& s = seeds[uniform(0, 3)];
        const int px = std::clamp(s.x + uniform(-12, 12), 0, 639);
        const int py = std::clamp(s.y + uniform(-12, 12), 0, 479);
        switch (uniform(0, 16)) {
            case 0:  // a gap in the outline near a seed, when one of its pixels is there
                if (kit::pixel(px, py) == 21) dot(colors[uniform(0, 2)], px, py);
                break;
            case 1:
                drwbox(1, 21, x0, y0, x0 + w, y0 + h);
                break;  // the box closed again
            case 3:
            case 4:  // a stray pixel that may cut a region or close it
                dot(color(), px, py);
                break;
            case 5:
                drwline(1, color(), x(), y(), x(), y());
                break;
            case 6:
                drwfillbox(1, color(), x(), y(), x(), y());
                break;
            case 7:
                if (uniform(0, 1) == 0)
                    setview(x(), y(), x(), y());
                else
                    setview(0, 0, 639, 479);
                break;
            default:
                fillarea(s.x, s.y, uniform(0, 9) == 0 ? 20 : 21,
                         s.fills++ % 2 == 0   ? 20
                         : uniform(0, 4) == 0 ? color()
                                              : 7);
                hashes.push_back(screenhash());
        }
    }
    kit::setplain(false);
    return hashes;
}

// A kept region notices a gap opened in its outline where the screen's sixteen-pixel
// pieces meet, on either side of the meeting, at the left or the right of the region.
TEST_F(KitTest, KeptRegionNoticesAGapWherePiecesMeet) {
    struct Case {
        int x1, x2, gap, outside;  // the box's sides, the gap's column, a pixel beyond it
    };
    const Case cases[] = {{15, 40, 15, 14}, {16, 40, 16, 15}, {8, 31, 31, 32}, {8, 32, 32, 33}};
    for (const Case& c : cases) {
        kit::reset();
        res640();
        drwbox(1, border, c.x1, 100, c.x2, 120);
        fillarea(c.x1 + 1, 110, border, fill);
        EXPECT_EQ(kit::pixel(c.outside, 110), 0);
        drwline(1, 0, c.gap, 110, c.gap, 110);
        fillarea(c.x1 + 1, 110, border, 7);
        EXPECT_EQ(kit::pixel(c.outside, 110), 7) << "gap at x = " << c.gap;
    }
}

// Whether the fill at (x, y) would paint a pixel beyond the box, searched pixel by pixel
// as the plain way does before it fills.
bool reachesbeyond(int x, int y, int border, int fill, kit::View box) {
    const kit::View v = kit::viewport();
    auto paintable = [&](int px, int py) {
        return px >= v.x1 && px <= v.x2 && py >= v.y1 && py <= v.y2 &&
               kit::pixel(px, py) != border && kit::pixel(px, py) != fill;
    };
    std::vector<std::uint8_t> seen(640 * 480);
    std::vector<std::pair<int, int>> todo;
    auto visit = [&](int px, int py) {
        if (!paintable(px, py) || seen[py * 640 + px]) return;
        seen[py * 640 + px] = 1;
        todo.push_back({px, py});
    };
    visit(x, y);
    while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        if (px < box.x1 || px > box.x2 || py < box.y1 || py > box.y2) return true;
        visit(px - 1, py), visit(px + 1, py), visit(px, py - 1), visit(px, py + 1);
    }
    return false;
}

// One random run of fills within boxes: a shape of border lines (a box crossed by lines,
// or for every third run a polygon round an ellipse) drawn at a few places, each with a
// box of the same size around it and a seed at the same place in the box, and fills
// within those boxes in turn, while in between the copies' outlines open, pixels in
// and around them change colour, a copy is drawn again or moved off its box, and the
// viewport cuts them. The screen's hash after every fill, made with the shortcuts or the
// plain way (the region searched first, filled if it stays in the box).
std::vector<std::uint64_t> withinrun(std::uint64_t seed, bool plain) {
    kit::reset();
    res640();
    kit::setplain(plain);
    std::mt19937_64 rng(seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int w = uniform(6, 120), h = uniform(6, 90);
    struct Segment {
        int x1, y1, x2, y2;
    };
    std::vector<Segment> shape;
    int sx = 0, sy = 0;  // the seed, from the corner
    if (seed % 3 == 0) {
        // A polygon round an ellipse in the box, its corners jittered: a region of one run
        // a row whose ends move by a pixel or by many from row to row, seeded at its centre.
        const int corners = uniform(3, 12);
        std::vector<std::pair<int, int>> at;
        for (int i = 0; i < corners; ++i) {
            const double t = 6.283185307179586 * (i + uniform(0, 40) / 100.0) / corners;
            at.push_back({std::clamp(static_cast<int>(w / 2.0 * (1 + std::cos(t))), 0, w),
                          std::clamp(static_cast<int>(h / 2.0 * (1 - std::sin(t))), 0, h)});
        }
        for (int i = 0; i < corners; ++i) {
            const auto [x1, y1] = at[i];
            const auto [x2, y2] = at[(i + 1) % corners];
            shape.push_back({x1, y1, x2, y2});
        }
        sx = w / 2, sy = h / 2;
    } else {
        shape = {{0, 0, w, 0}, {w, 0, w, h}, {w, h, 0, h}, {0, h, 0, 0}};
        for (int i = uniform(0, 5); i > 0; --i)
            shape.push_back({uniform(0, w), uniform(0, h), uniform(0, w), uniform(0, h)});
        sx = uniform(1, w - 1), sy = uniform(1, h - 1);
    }
    const int margin = uniform(0, 2) == 0 ? 0 : uniform(1, 6);
    struct Copy {
        int x, y;
    } copies[4];
    for (Copy& c : copies) c = {uniform(-20, 639 - w + 20), uniform(-20, 479 - h + 20)};
    auto draw = [&](const Copy& c, int color) {
        for (const Segment& g : shape)
            drwline(1, color, c.x + g.x1, c.y + g.y1, c.x + g.x2, c.y + g.y2);
    };
    for (const Copy& c : copies) draw(c, 21);
    const int colors[] = {0, 7, 20, 21};
    std::vector<std::uint64_t> hashes;
    for (int op = 0; op < 60; ++op) {
        Copy& c = copies[uniform(0, 3)];
        const int px = std::clamp(c.x + uniform(-2, w + 2), 0, 639);
        const int py = std::clamp(c.y + uniform(-2, h + 2), 0, 479);
        switch (uniform(0, 14)) {
            case 0:  // a gap in the outline, when one of its pixels is there
                if (kit::pixel(px, py) == 21) drwline(1, colors[uniform(0, 1)], px, py, px, py);
                break;
            case 1:
                draw(c, 21);
                break;
            case 2:
            case 3:
                drwline(1, colors[uniform(0, 3)], px, py, px, py);
                break;
            case 4:  // the copy moves: its outline stays behind
                c = {std::clamp(c.x + uniform(-3, 3), -20, 639),
                     std::clamp(c.y + uniform(-3, 3), -20, 479)};
                draw(c, 21);
                break;
            case 5:
                if (uniform(0, 1) == 0)
                    setview(uniform(0, 639), uniform(0, 479), uniform(0, 639), uniform(0, 479));
                else
                    setview(0, 0, 639, 479);
                break;
            default: {
                const kit::View box{c.x - margin, c.y - margin, c.x + w + margin, c.y + h + margin};
                const int x = c.x + sx, y = c.y + sy, fill = uniform(0, 3) == 0 ? 20 : 7 + op % 2;
                if (!kit::fillwithin(x, y, 21, fill, box) && !reachesbeyond(x, y, 21, fill, box))
                    fillarea(x, y, 21, fill);
                hashes.push_back(screenhash());
            }
        }
    }
    kit::setplain(false);
    return hashes;
}

TEST_F(KitTest, FillsWithinBoxesPaintAsThePlainWay) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        const std::vector<std::uint64_t> quick = withinrun(seed, false),
                                         plain = withinrun(seed, true);
        ASSERT_EQ(quick.size(), plain.size());
        for (std::size_t i = 0; i < quick.size(); ++i)
            ASSERT_EQ(quick[i], plain[i]) << "run " << seed << ", fill " << i;
    }
}

TEST_F(KitTest, KeptAndWideFillsPaintAsThePlainFill) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        const std::vector<std::uint64_t> quick = fillrun(seed, false), plain = fillrun(seed, true);
        ASSERT_EQ(quick.size(), plain.size());
        for (std::size_t i = 0; i < quick.size(); ++i)
            ASSERT_EQ(quick[i], plain[i]) << "run " << seed << ", fill " << i;
    }
}

}  // namespace
