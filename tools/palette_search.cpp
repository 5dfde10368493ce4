// palette_search [RUNS [STEPS]]: looks for the twelve slice colours of the contrast
// palette (app/slice_palette.cpp) and prints the best set it finds as DAC values.
//
// The colours are those of the VGA DAC (6 bits a channel), so the palette could be loaded
// on the original adapter. They must be:
//   - at least 4.5:1 against black, the background the legend's text stands on and the
//     colour of the bar's text and of the pie's outlines;
//   - at least 3:1 against the next slice round the pie: slice i against slice i + 1, and
//     slice 0 against every odd slice, the last one of a chart of an even number of
//     slices. (With every colour 4.5:1 against black, a pair 3:1 apart is one light and
//     one dark colour, so no colour choice closes a ring of an odd number of slices: the
//     last and the first of such a chart are both light, parted by the black outline.)
// Among such sets it looks for the one whose smallest CIEDE2000 difference, over all 66
// pairs and the four visions of tools/colour_vision.h, is largest: simulated annealing on
// a soft minimum, from RUNS seeds (default 8) of STEPS steps each (default 2000000).
//
// The palette in app/slice_palette.cpp came from `build/bin/palette_search 16 4000000`
// (about seven minutes): five of the sixteen runs end at the same smallest difference,
// 12.28, and the first of them is the set printed. The tests check the rules above on the
// palette of the runner's pictures, not through this tool.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tools/colour_vision.h"

namespace {

constexpr int slices = 12;
constexpr double textcontrast = 4.5, neighbourcontrast = 3.0;
constexpr double softness = 0.5;  // the soft minimum's temperature, in CIEDE2000 units

struct Dac {
    int r, g, b;  // 0..63
};

// As the kit widens the DAC's values to 8 bits.
std::uint8_t widen(int v) {
    return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}
colour::Srgb srgb(Dac d) {
    return {widen(d.r), widen(d.g), widen(d.b)};
}

// What the search keeps of each colour: its appearance under every vision and its
// luminance.
struct Seen {
    std::array<colour::Lab, colour::visions.size()> lab;
    double luminance;
};
Seen seenof(Dac d) {
    Seen s{};
    for (std::size_t v = 0; v < colour::visions.size(); ++v)
        s.lab[v] = colour::seen(srgb(d), colour::visions[v]);
    s.luminance = colour::luminance(srgb(d));
    return s;
}

double ratio(double x, double y) {
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The pairs that must be 3:1 apart.
bool neighbours(int i, int j) {
    if (i > j) std::swap(i, j);
    return j == i + 1 || (i == 0 && j % 2 == 1);
}

struct State {
    std::array<Dac, slices> dac{};
    std::array<Seen, slices> seen{};
    // The smallest difference over the visions of each pair, and the soft minimum's terms.
    std::array<std::array<double, slices>, slices> nearest{};
};

double pairnearest(const Seen& x, const Seen& y) {
    double d = 1e9;
    for (std::size_t v = 0; v < colour::visions.size(); ++v)
        d = std::min(d, colour::ciede2000(x.lab[v], y.lab[v]));
    return d;
}

bool allowed(const State& s, int i, const Seen& c) {
    if (ratio(c.luminance, 0) < textcontrast) return false;
    for (int j = 0; j < slices; ++j)
        if (j != i && neighbours(i, j) &&
            ratio(c.luminance, s.seen[j].luminance) < neighbourcontrast)
            return false;
    return true;
}

// The soft minimum of all pairs' nearest differences: below the true minimum, and rising
// with every pair that moves away from it.
double energy(const State& s) {
    double sum = 0;
    for (int i = 0; i < slices; ++i)
        for (int j = i + 1; j < slices; ++j) sum += std::exp(-s.nearest[i][j] / softness);
    return softness * std::log(sum);  // minus the soft minimum: lower is better
}

double minimum(const State& s) {
    double m = 1e9;
    for (int i = 0; i < slices; ++i)
        for (int j = i + 1; j < slices; ++j) m = std::min(m, s.nearest[i][j]);
    return m;
}

void place(State* s, int i, Dac d, const Seen& seen) {
    s->dac[i] = d;
    s->seen[i] = seen;
    for (int j = 0; j < slices; ++j) {
        if (j == i) continue;
        s->nearest[i][j] = s->nearest[j][i] = pairnearest(seen, s->seen[j]);
    }
}

// A start that meets the contrast rules: light colours on the even slices, dark ones on
// the odd, drawn at random until each fits.
State start(std::mt19937& random) {
    State s;
    std::uniform_int_distribution<int> channel(0, 63);
    for (int i = 0; i < slices; ++i) {
        for (;;) {
            const Dac d{channel(random), channel(random), channel(random)};
            const Seen seen = seenof(d);
            const bool light = i % 2 == 0;
            if (ratio(seen.luminance, 0) < textcontrast) continue;
            if (light ? seen.luminance < 0.7 : seen.luminance > 0.2) continue;
            s.dac[i] = d;
            s.seen[i] = seen;
            break;
        }
    }
    for (int i = 0; i < slices; ++i)
        for (int j = i + 1; j < slices; ++j)
            s.nearest[i][j] = s.nearest[j][i] = pairnearest(s.seen[i], s.seen[j]);
    return s;
}

State anneal(std::uint32_t seed, long steps) {
    std::mt19937 random(seed);
    State s = start(random);
    State best = s;
    double e = energy(s);
    std::uniform_int_distribution<int> slot(0, slices - 1), small(-3, 3), channel(0, 63);
    std::uniform_real_distribution<double> unit(0, 1);
    for (long step = 0; step < steps; ++step) {
        const double temperature = 2.0 * std::pow(0.001, static_cast<double>(step) / steps);
        const int i = slot(random);
        Dac d = s.dac[i];
        if (unit(random) < 0.1) {
            d = {channel(random), channel(random), channel(random)};
        } else {
            d.r = std::clamp(d.r + small(random), 0, 63);
            d.g = std::clamp(d.g + small(random), 0, 63);
            d.b = std::clamp(d.b + small(random), 0, 63);
        }
        const Seen seen = seenof(d);
        if (!allowed(s, i, seen)) continue;
        State next = s;
        place(&next, i, d, seen);
        const double ne = energy(next);
        if (ne <= e || unit(random) < std::exp((e - ne) / temperature)) {
            s = next;
            e = ne;
            if (minimum(s) > minimum(best)) best = s;
        }
    }
    return best;
}

long number(const char* text, long fallback) {
    if (text == nullptr) return fallback;
    long v = 0;
    const std::string s = text;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    return error == std::errc() && end == s.data() + s.size() && v > 0 ? v : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const long runs = number(argc > 1 ? argv[1] : nullptr, 8);
    const long steps = number(argc > 2 ? argv[2] : nullptr, 2000000);
    if (argc > 3 || runs < 0 || steps < 0) {
        std::fprintf(stderr, "usage: palette_search [RUNS [STEPS]]\n");
        return 2;
    }
    State best;
    double bestmin = -1;
    for (long run = 0; run < runs; ++run) {
        const State s = anneal(static_cast<std::uint32_t>(run + 1), steps);
        const double m = minimum(s);
        std::printf("run %ld: smallest difference %.2f\n", run + 1, m);
        std::fflush(stdout);
        if (m > bestmin) bestmin = m, best = s;
    }
    std::printf("best: smallest difference %.2f\n", bestmin);
    for (int i = 0; i < slices; ++i) {
        const colour::Srgb c = srgb(best.dac[i]);
        std::printf("    {%d, %d, %d},  // %d: #%02x%02x%02x, %.2f:1 on black\n", best.dac[i].r,
                    best.dac[i].g, best.dac[i].b, i + 1, c.r, c.g, c.b,
                    colour::contrast(c, {0, 0, 0}));
    }
    for (colour::Vision v : colour::visions) {
        double m = 1e9;
        for (int i = 0; i < slices; ++i)
            for (int j = i + 1; j < slices; ++j)
                m = std::min(m, colour::difference(srgb(best.dac[i]), srgb(best.dac[j]), v));
        std::printf("%s: smallest difference %.2f\n", colour::visionname(v), m);
    }
}
