// The PC speaker's sound: a square wave, written a buffer at a time for the sound device.
// Free of SDL, so that it can be checked on its own.
#pragma once

#include <cstdint>

struct SquareWave {
    int rate;            // samples a second
    double phase = 0.0;  // how far into the current cycle, 0 to 1

    // Fills count samples with hz cycles a second between +level and -level, going on
    // from where the last buffer stopped. hz <= 0 is silence, and the next tone starts a
    // fresh cycle.
    void fill(std::int16_t* out, int count, int hz, std::int16_t level) {
        if (hz <= 0) {
            for (int i = 0; i < count; ++i) out[i] = 0;
            phase = 0.0;
            return;
        }
        const double step = static_cast<double>(hz) / rate;
        for (int i = 0; i < count; ++i) {
            out[i] = phase < 0.5 ? level : static_cast<std::int16_t>(-level);
            phase += step;
            phase -= static_cast<int>(phase);
        }
    }
};
