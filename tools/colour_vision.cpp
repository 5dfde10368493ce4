/*
 * Measures how far apart two 8-bit sRGB colours look. Both measures begin by turning code values
 * into linear light: contrast compares two weighted sums of it, while seen passes it through the
 * matrix of a dichromacy, clips it and converts it to CIELAB. ciede2000 then gives the distance
 * between two such results, and difference joins these steps for one kind of vision. The functions
 * keep no state, so they can be called in any order.
 */
#include "tools/colour_vision.h"

#include <algorithm>
#include <cmath>

namespace colour {

namespace {

constexpr double pi = 3.14159265358979323846;

using Matrix = std::array<std::array<double, 3>, 3>;
using Linear = std::array<double, 3>;

// The sRGB transfer function undone: light, not code values.
double linear(std::uint8_t v) {
    const double c = v / 255.0;
    // Dark values lie on a straight line and the others on a power curve: 10 / 255 = 0.039 is
    // divided by 12.92, 11 / 255 = 0.043 goes through pow.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Linear linear(Srgb c) {
    return {linear(c.r), linear(c.g), linear(c.b)};
}

Linear times(const Matrix& m, const Linear& v) {
    Linear out{};
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return out;
}

// Machado et al. (2009), table of severity 1.0.
constexpr Matrix protanopia = {{{0.152286, 1.052583, -0.204868},
                                {0.114503, 0.786281, 0.099216},
                                {-0.003882, -0.048116, 1.051998}}};
// The rows of all three matrices add up to 1 within rounding, so a grey keeps its value in every
// simulated vision.
constexpr Matrix deuteranopia = {{{0.367322, 0.860646, -0.227968},
                                  {0.280085, 0.672501, 0.047413},
                                  {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix tritanopia = {{{1.255528, -0.076749, -0.178779},
                                {-0.078411, 0.930809, 0.147602},
                                {0.004733, 0.691367, 0.303900}}};

// Linear sRGB to CIE XYZ (IEC 61966-2-1), and the D65 white it maps white to.
constexpr Matrix toxyz = {{{0.4124564, 0.3575761, 0.1804375},
                           {0.2126729, 0.7151522, 0.0721750},
                           {0.0193339, 0.1191920, 0.9503041}}};
constexpr Linear white = {0.95047, 1.0, 1.08883};

double labf(double t) {
    constexpr double d = 6.0 / 29.0;
    // The straight line meets the cube root at t = d * d * d, where both give 6/29. At t = 0 it
    // gives 4/29, which makes the lightness of black 116 * 4/29 - 16 = 0.
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

Lab tolab(const Linear& rgb) {
    const Linear xyz = times(toxyz, rgb);
    const double fx = labf(xyz[0] / white[0]), fy = labf(xyz[1] / white[1]),
                 fz = labf(xyz[2] / white[2]);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double degrees(double radians) {
    return radians * 180.0 / pi;
}
double radians(double degrees) {
    return degrees * pi / 180.0;
}

// The hue angle in degrees, 0 to 360; 0 for a neutral colour.
double hue(double b, double a) {
    if (a == 0 && b == 0) return 0;
    const double h = degrees(std::atan2(b, a));
    // atan2 answers from -180 to 180, so -90 becomes 270.
    return h < 0 ? h + 360 : h;
}

}  // namespace

double luminance(Srgb c) {
    const Linear v = linear(c);
    return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2];
}

double contrast(Srgb x, Srgb y) {
    const double lx = luminance(x), ly = luminance(y);
    // Taking the larger value first makes the order of the arguments irrelevant. White on black
    // gives 1.05 / 0.05 = 21.
    return (std::max(lx, ly) + 0.05) / (std::min(lx, ly) + 0.05);
}

const char* visionname(Vision v) {
    switch (v) {
        case Vision::protanopia:
            return "protanopia";
        case Vision::deuteranopia:
            return "deuteranopia";
        case Vision::tritanopia:
            return "tritanopia";
        case Vision::typical:
            break;
    }
    return "typical vision";
}

Lab seen(Srgb c, Vision v) {
    Linear rgb = linear(c);
    const Matrix* m = v == Vision::protanopia     ? &protanopia
                      : v == Vision::deuteranopia ? &deuteranopia
                      : v == Vision::tritanopia   ? &tritanopia
                                                  : nullptr;
    if (m != nullptr) {
        rgb = times(*m, rgb);
        // The matrices can leave the range: pure blue under protanopia gives red -0.204868 and
        // blue 1.051998, clipped to 0 and 1.
        for (double& channel : rgb) channel = std::clamp(channel, 0.0, 1.0);
    }
    return tolab(rgb);
}

// Sharma, Wu and Dalal (2005), equations 1 to 22, with kL = kC = kH = 1.
double ciede2000(Lab x, Lab y) {
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    const double cmean7 = std::pow((c1 + c2) / 2, 7);
    // g stretches the a axis near neutral: it is 0.5 at zero chroma, about 0.15 at a mean of 25,
    // and nears 0 for vivid colours.
    const double g = 0.5 * (1 - std::sqrt(cmean7 / (cmean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
    const double hp1 = hue(x.b, a1), hp2 = hue(y.b, a2);

    const double dl = y.l - x.l, dc = cp2 - cp1;
    double dh = 0;
    // A neutral colour has no hue, so the difference stays 0. Otherwise the shorter way round
    // counts: from 350 to 10 gives -340, then 20.
    if (cp1 * cp2 != 0) {
        dh = hp2 - hp1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dhh = 2 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2));

    const double lmean = (x.l + y.l) / 2, cpmean = (cp1 + cp2) / 2;
    double hmean = hp1 + hp2;
    // The mean also follows the shorter arc: 350 and 10 add up to 360 and give 0, not 180. With a
    // neutral colour, whose hue is 0, the sum is already the other's hue and is not halved.
    if (cp1 * cp2 != 0) {
        if (std::abs(hp1 - hp2) <= 180)
            hmean /= 2;
        else
            hmean = hmean < 360 ? (hmean + 360) / 2 : (hmean - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(radians(hmean - 30)) +
                     0.24 * std::cos(radians(2 * hmean)) + 0.32 * std::cos(radians(3 * hmean + 6)) -
                     0.20 * std::cos(radians(4 * hmean - 63));
    // A bell around hue 275, in the blues: 30 there, about 11 at 250 or 300. Through rt it ties
    // chroma and hue differences together.
    const double dtheta = 30 * std::exp(-std::pow((hmean - 275) / 25, 2));
    const double cpmean7 = std::pow(cpmean, 7);
    const double rc = 2 * std::sqrt(cpmean7 / (cpmean7 + std::pow(25.0, 7)));
    const double l50 = (lmean - 50) * (lmean - 50);
    // Lightness differences count fully at a mean of 50 and less towards black or white, where sl
    // reaches about 1.75.
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sc = 1 + 0.045 * cpmean;
    const double sh = 1 + 0.015 * cpmean * t;
    const double rt = -std::sin(radians(2 * dtheta)) * rc;
    const double vl = dl / sl, vc = dc / sc, vh = dhh / sh;
    return std::sqrt(vl * vl + vc * vc + vh * vh + rt * vc * vh);
}

double difference(Srgb x, Srgb y, Vision v) {
    return ciede2000(seen(x, v), seen(y, v));
}

}  // namespace colour
