// The kept sine and cosine hand out the library's bits for the angle asked, whatever was
// kept before: many angles through few slots, asked again in a shuffled order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "render/geometry.h"

namespace {

std::uint64_t bitsof(double v) {
    return __builtin_bit_cast(std::uint64_t, v);
}

TEST(KeptTrig, EveryAnswerIsTheLibrarysForThatAngle) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> angle(-20, 20);
    std::vector<double> angles{0.0, -0.0, 3.141592653589793, 1e-300, 1e300};
    for (int i = 0; i < 2000; ++i) angles.push_back(angle(random));
    // Neighbouring doubles: the same slot would be a wrong answer if only part were compared.
    angles.push_back(std::nextafter(1.0, 2.0));
    angles.push_back(1.0);
    for (int round = 0; round < 3; ++round) {
        for (double t : angles) {
            const pie::SinCos a = pie::sincosat(t);
            ASSERT_EQ(bitsof(a.s), bitsof(std::sin(t))) << t;
            ASSERT_EQ(bitsof(a.c), bitsof(std::cos(t))) << t;
        }
        std::shuffle(angles.begin(), angles.end(), random);
    }
    const pie::SinCos nan = pie::sincosat(std::nan(""));
    EXPECT_TRUE(std::isnan(nan.s) && std::isnan(nan.c));
}

}  // namespace
