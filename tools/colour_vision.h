// How far apart two colours of the screen are for a reader: the contrast ratio of the web's
// accessibility guidelines (WCAG 2), and the CIEDE2000 colour difference, as seen with
// typical vision and as simulated for the three dichromacies. The tests measure the
// palettes with it, and tools/palette_search.cpp chose the contrast palette with it.
//
// Colours are 8-bit sRGB, as a backend shows them and a shot's palette holds them. The
// dichromacies follow Machado, Oliveira and Fernandes (2009), "A physiologically-based
// model for simulation of color vision deficiency", at severity 1.0: a matrix on linear
// RGB, the result clipped to the display's range. Differences are CIEDE2000 (Sharma, Wu
// and Dalal 2005) in CIELAB with the D65 white, the sRGB white.
#pragma once

#include <array>
#include <cstdint>

namespace colour {

struct Srgb {
    std::uint8_t r, g, b;
};

struct Lab {
    double l, a, b;
};

// Relative luminance, 0 for black to 1 for white.
double luminance(Srgb c);

// (lighter + 0.05) / (darker + 0.05): 1 to 21. Text asks 4.5, graphics 3.
double contrast(Srgb x, Srgb y);

enum class Vision { typical, protanopia, deuteranopia, tritanopia };
inline constexpr std::array<Vision, 4> visions = {Vision::typical, Vision::protanopia,
                                                  Vision::deuteranopia, Vision::tritanopia};
const char* visionname(Vision v);

// The colour as a reader with that vision sees it, in CIELAB.
Lab seen(Srgb c, Vision v);

double ciede2000(Lab x, Lab y);

// ciede2000(seen(x, v), seen(y, v)).
double difference(Srgb x, Srgb y, Vision v);

}  // namespace colour
