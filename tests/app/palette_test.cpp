// The slices' colours as a reader meets them, measured on the palette that the runner's
// shots carry: the contrast palette (--palette contrast) keeps every pixel's index and
// changes only the slices' colours; its text stands 4.5:1 from its ground in the legend
// and on the bar, slices next to each other round the pie are 3:1 apart, and any two
// slices stay apart with typical vision and under simulated dichromacies. The measures
// themselves are checked first, against published figures.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/builtin_chart.h"
#include "tests/support/headless_run.h"
#include "tools/colour_vision.h"

namespace {

using colour::Srgb;
using colour::Vision;

// Every pair of slice colours is at least this far apart (CIEDE2000) with each vision.
constexpr double apart = 12.0;

// ---- The measures -------------------------------------------------------------------

// Sharma, Wu and Dalal (2005), table 1: pairs 1, 2, 7, 17 to 20, 25 and 34.
TEST(ColourMeasures, Ciede2000GivesThePublishedDifferences) {
    struct Pair {
        colour::Lab x, y;
        double difference;
    };
    const Pair pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
        {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
        {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Pair& p : pairs) {
        EXPECT_NEAR(colour::ciede2000(p.x, p.y), p.difference, 1e-4) << p.difference;
        EXPECT_NEAR(colour::ciede2000(p.y, p.x), p.difference, 1e-4) << p.difference;
    }
}

TEST(ColourMeasures, ContrastAndSimulationsAgreeWithKnownCases) {
    const Srgb black{0, 0, 0}, white{255, 255, 255};
    EXPECT_NEAR(colour::contrast(black, white), 21.0, 1e-9);
    EXPECT_NEAR(colour::contrast(white, black), 21.0, 1e-9);
    EXPECT_NEAR(colour::contrast(white, white), 1.0, 1e-9);
    EXPECT_NEAR(colour::contrast({0x76, 0x76, 0x76}, white), 4.54, 0.005);  // WCAG's own grey
    EXPECT_NEAR(colour::contrast({0, 0, 170}, black), 1.58, 0.005);         // the standard blue

    // A dichromat sees a grey as everyone does.
    for (int g = 0; g <= 255; g += 15)
        for (Vision v : colour::visions) {
            const Srgb grey{static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(g),
                            static_cast<std::uint8_t>(g)};
            EXPECT_LT(colour::ciede2000(colour::seen(grey, v), colour::seen(grey, Vision::typical)),
                      0.01)
                << g << " " << colour::visionname(v);
        }
    // Standard VGA colours that each dichromacy confuses: far apart to typical vision, close
    // under its simulation (cyan and light grey, green and light red, green and cyan).
    struct Confused {
        Srgb x, y;
        Vision v;
    };
    const Confused confused[] = {
        {{0, 170, 170}, {170, 170, 170}, Vision::protanopia},
        {{0, 170, 0}, {255, 85, 85}, Vision::deuteranopia},
        {{0, 170, 0}, {0, 170, 170}, Vision::tritanopia},
    };
    for (const Confused& c : confused) {
        EXPECT_GT(colour::difference(c.x, c.y, Vision::typical), 20) << colour::visionname(c.v);
        EXPECT_LT(colour::difference(c.x, c.y, c.v), 10) << colour::visionname(c.v);
    }
}

// ---- Charts and what their pictures show ------------------------------------------------

constexpr int xc = chart::xc, yc = chart::yc, rx = chart::rx, ry = chart::ry;

Srgb colourof(const IndexedImage& s, int index) {
    const IndexedImage::Colour c = s.palette.at(static_cast<std::size_t>(index));
    return {c.r, c.g, c.b};
}

// A chart of n slices of the same value, named S1, S2, ...; empty for the built-in one.
std::vector<std::string> equalslices(const HeadlessRun& probe, int n) {
    if (n == 0) return {};
    const std::string file = probe.dir + "/equal" + std::to_string(n) + ".csv";
    std::ofstream out(file);
    out << "Item,Value\n";
    for (int i = 0; i < n; ++i) out << "S" << i + 1 << ",1\n";
    return {"--data", file};
}

// Halfway out along slice i's middle on its top face, in a chart of n equal slices.
chart::Point equalslicepoint(int i, int n) {
    const double middle = (2.0 * i + 1) / n * chart::pi;
    return {static_cast<int>(xc + 0.5 * rx * std::cos(middle)),
            static_cast<int>(yc - 0.5 * ry * std::sin(middle))};
}

// The palette indices met going once round the top face at 0.6 of the radii, from the
// rightmost point counter-clockwise, each run of one index once, from the smallest index
// on; the outlines (0) left out.
std::vector<int> roundthepie(const IndexedImage& s) {
    std::vector<int> met;
    for (int step = 0; step < 3600; ++step) {
        const double t = step * chart::pi / 1800;
        const int c = s.at(static_cast<int>(xc + 0.6 * rx * std::cos(t)),
                           static_cast<int>(yc - 0.6 * ry * std::sin(t)));
        if (c != 0 && (met.empty() || met.back() != c)) met.push_back(c);
    }
    if (met.size() > 1 && met.front() == met.back()) met.pop_back();
    // The walk may start on either side of where the last slice meets the first.
    const auto first = std::min_element(met.begin(), met.end());
    std::rotate(met.begin(), first, met.end());
    return met;
}

// The indices in a box of the picture, both corners included.
std::set<int> indicesin(const IndexedImage& s, int x1, int y1, int x2, int y2) {
    std::set<int> found;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) found.insert(s.at(x, y));
    return found;
}

// Contrast between the two colours a box holds; 0 unless it holds exactly two.
double contrastin(const IndexedImage& s, int x1, int y1, int x2, int y2) {
    const std::set<int> found = indicesin(s, x1, y1, x2, y2);
    if (found.size() != 2) return 0;
    return colour::contrast(colourof(s, *found.begin()), colourof(s, *found.rbegin()));
}

// The first picture and, for every slice, the picture with the pointer on it.
struct Pictures {
    IndexedImage first;
    std::vector<IndexedImage> hover;
};

Pictures picturesof(int n, const std::vector<std::string>& palette) {
    HeadlessRun probe = runheadless("key 27\n");
    std::vector<std::string> args = equalslices(probe, n);
    args.insert(args.end(), palette.begin(), palette.end());
    const int slices = n == 0 ? chart::n : n;
    std::string script = "shot first.png\n";
    for (int i = 0; i < slices; ++i) {
        const chart::Point on = n == 0 ? chart::facepoint(i) : equalslicepoint(i, n);
        script += chart::moveto(chart::sampling(chart::inner)) + "polls 2\n" +
                  chart::moveto(chart::sampling(on)) + "polls 2\nshot hover" + std::to_string(i) +
                  ".png\n";
    }
    HeadlessRun run = runheadless(script + "key 27\n", args);
    EXPECT_EQ(run.status, 0) << run.errors;
    Pictures p;
    p.first = shot(run, "first.png");
    for (int i = 0; i < slices; ++i)
        p.hover.push_back(shot(run, "hover" + std::to_string(i) + ".png"));
    return p;
}

const std::vector<std::string> contrast = {"--palette", "contrast"};

// ---- The contrast palette -----------------------------------------------------------

TEST(ContrastPalette, KeepsEveryPixelsIndexAndChangesOnlyTheSlicesColours) {
    const Pictures standard = picturesof(0, {}), chosen = picturesof(0, contrast),
                   named = picturesof(0, {"--palette", "default"});
    ASSERT_EQ(chosen.hover.size(), standard.hover.size());
    EXPECT_EQ(chosen.first.pixels, standard.first.pixels);
    for (std::size_t i = 0; i < standard.hover.size(); ++i)
        EXPECT_EQ(chosen.hover[i].pixels, standard.hover[i].pixels) << "on slice " << i;
    ASSERT_EQ(chosen.first.palette.size(), 256u);
    ASSERT_EQ(standard.first.palette.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        const Srgb s = colourof(standard.first, i), c = colourof(chosen.first, i),
                   d = colourof(named.first, i);
        const bool same = s.r == c.r && s.g == c.g && s.b == c.b;
        EXPECT_EQ(same, i < 1 || i > 12) << "palette entry " << i;
        EXPECT_TRUE(s.r == d.r && s.g == d.g && s.b == d.b) << "--palette default, entry " << i;
    }
    // The standard palette is the original's: slice 0 in the EGA blue.
    const Srgb blue = colourof(standard.first, 1);
    EXPECT_TRUE(blue.r == 0 && blue.g == 0 && blue.b == 170);
}

// The animated GIF is shown in the same colours as the shots.
TEST(ContrastPalette, TheGifHasTheShotsColours) {
    HeadlessRun run = runheadless("shot first.png\npolls 2\nkey 27\n",
                                  {"--palette", "contrast", "--gif", "chart.gif"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const IndexedImage s = shot(run, "first.png");
    const Srgb first = colourof(s, 1);
    ASSERT_FALSE(first.r == 0 && first.g == 0 && first.b == 170) << "the standard blue";
    int error = 0;
    GifFileType* gif = DGifOpenFileName((run.dir + "/chart.gif").c_str(), &error);
    ASSERT_NE(gif, nullptr) << GifErrorString(error);
    ASSERT_NE(gif->SColorMap, nullptr);
    ASSERT_EQ(gif->SColorMap->ColorCount, 256);
    for (int i = 0; i < 256; ++i) {
        const GifColorType g = gif->SColorMap->Colors[i];
        const Srgb c = colourof(s, i);
        EXPECT_TRUE(g.Red == c.r && g.Green == c.g && g.Blue == c.b) << "entry " << i;
    }
    DGifCloseFile(gif, &error);
}

// The legend writes each label in its slice's colour on the background, the bar each name
// in the background's colour on the slice's; both are text, 4.5:1. The built-in chart
// shows the first eight colours, a chart of twelve slices all of them.
TEST(ContrastPalette, LegendAndBarTextStandOutFromTheirGround) {
    for (int n : {0, 12}) {
        const Pictures p = picturesof(n, contrast);
        const int slices = static_cast<int>(p.hover.size());
        for (int i = 0; i < slices; ++i) {
            // Label i's cell but for its last two rows, which the next label covers.
            const int y = chart::legendy(i);
            const std::set<int> label = indicesin(p.first, 25, y, 25 + 9 * 8 - 1, y + 13);
            EXPECT_EQ(label, (std::set<int>{0, i + 1})) << n << " slices, label " << i;
            EXPECT_GE(contrastin(p.first, 25, y, 25 + 9 * 8 - 1, y + 13), 4.5)
                << n << " slices, label " << i;
            const IndexedImage& bar = p.hover[i];
            const std::set<int> shown =
                indicesin(bar, chart::barx1, chart::bary1, chart::barx2, chart::bary2);
            EXPECT_EQ(shown, (std::set<int>{0, i + 1})) << n << " slices, bar of " << i;
            EXPECT_GE(contrastin(bar, chart::barx1, chart::bary1, chart::barx2, chart::bary2), 4.5)
                << n << " slices, bar of " << i;
        }
    }
}

// Round the pie each slice meets the next, and the last the first. A slice 3:1 from both
// of its neighbours is light between two dark ones or dark between two light ones, so an
// odd number of slices cannot all be: there, the last and the first are the one pair
// below 3:1, both light, each 4.5:1 from the black outline between them.
TEST(ContrastPalette, NeighboursRoundThePieAreThreeToOneApart) {
    HeadlessRun probe = runheadless("key 27\n");
    for (int n : {0, 12, 11, 7, 3}) {
        std::vector<std::string> args = equalslices(probe, n);
        args.insert(args.end(), contrast.begin(), contrast.end());
        HeadlessRun run = runheadless("shot first.png\nkey 27\n", args);
        ASSERT_EQ(run.status, 0) << run.errors;
        const IndexedImage s = shot(run, "first.png");
        const int slices = n == 0 ? chart::n : n;
        const std::vector<int> met = roundthepie(s);
        std::vector<int> expected;
        for (int i = 0; i < slices; ++i) expected.push_back(i + 1);
        ASSERT_EQ(met, expected) << n << " slices";

        const Srgb outline = colourof(s, 0);
        std::vector<std::pair<int, int>> below;
        for (int i = 0; i < slices; ++i) {
            const int a = met[i], b = met[(i + 1) % slices];
            EXPECT_GE(colour::contrast(colourof(s, a), outline), 4.5) << "index " << a;
            if (colour::contrast(colourof(s, a), colourof(s, b)) < 3.0) below.push_back({a, b});
        }
        std::vector<std::pair<int, int>> allowed;
        if (slices % 2 == 1) allowed.push_back({slices, 1});
        EXPECT_EQ(below, allowed) << slices << " slices";
    }
}

// The smallest CIEDE2000 difference between any two of the twelve slice colours, as the
// picture of a twelve-slice chart shows them, with the vision v.
double nearestpair(const IndexedImage& s, Vision v) {
    const std::vector<int> met = roundthepie(s);
    EXPECT_EQ(met.size(), 12u);
    double nearest = 1e9;
    for (std::size_t i = 0; i < met.size(); ++i)
        for (std::size_t j = i + 1; j < met.size(); ++j)
            nearest =
                std::min(nearest, colour::difference(colourof(s, met[i]), colourof(s, met[j]), v));
    return nearest;
}

TEST(ContrastPalette, EveryTwoSlicesStayApartWithEachVision) {
    HeadlessRun probe = runheadless("key 27\n");
    std::vector<std::string> args = equalslices(probe, 12);
    HeadlessRun standard = runheadless("shot first.png\nkey 27\n", args);
    args.insert(args.end(), contrast.begin(), contrast.end());
    HeadlessRun chosen = runheadless("shot first.png\nkey 27\n", args);
    ASSERT_EQ(standard.status, 0) << standard.errors;
    ASSERT_EQ(chosen.status, 0) << chosen.errors;
    const IndexedImage s = shot(standard, "first.png"), c = shot(chosen, "first.png");
    for (Vision v : colour::visions) {
        EXPECT_GE(nearestpair(c, v), apart) << colour::visionname(v);
        // The standard palette has colours that each dichromacy sees nearer than that.
        if (v != Vision::typical) {
            EXPECT_LT(nearestpair(s, v), apart) << colour::visionname(v);
        }
    }
}

}  // namespace
