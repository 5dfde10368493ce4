// The speaker's square wave: its pitch, its two levels, silence, and buffers that join.
#include "platform/sdl/square_wave.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Level changes in a buffer: two for every cycle.
int flips(const std::vector<std::int16_t>& samples) {
    int n = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) n += samples[i] != samples[i - 1];
    return n;
}

TEST(SquareWave, OneSecondHoldsTheToneCyclesBetweenTwoLevels) {
    for (const int rate : {44100, 48000}) {
        SquareWave wave{rate};
        std::vector<std::int16_t> second(static_cast<std::size_t>(rate));
        wave.fill(second.data(), rate, 700, 4000);
        EXPECT_NEAR(flips(second), 2 * 700, 1) << rate;
        for (const std::int16_t s : second) ASSERT_TRUE(s == 4000 || s == -4000) << rate;
    }
}

TEST(SquareWave, ZeroIsSilenceAndTheNextToneStartsAFreshCycle) {
    SquareWave wave{48000};
    std::vector<std::int16_t> buffer(512, 7);
    wave.fill(buffer.data(), 100, 700, 4000);
    wave.fill(buffer.data(), 512, 0, 4000);
    for (const std::int16_t s : buffer) ASSERT_EQ(s, 0);
    wave.fill(buffer.data(), 512, 700, 4000);
    EXPECT_EQ(buffer[0], 4000);
}

// The sound device asks a buffer at a time: the wave must not restart at each one.
TEST(SquareWave, BuffersJoinIntoOneWave) {
    SquareWave whole{48000}, pieces{48000};
    std::vector<std::int16_t> once(4096), inparts(4096);
    whole.fill(once.data(), 4096, 700, 4000);
    for (int at = 0; at < 4096; at += 512) pieces.fill(inparts.data() + at, 512, 700, 4000);
    EXPECT_EQ(once, inparts);
}

}  // namespace
