// The sine and cosine of the few angles the renderer asks for again and again: the ends
// and middles of the slices, in both passes of every pie and in every frame.
#pragma once

namespace pie {

struct SinCos {
    double s, c;
};

// std::sin(t) and std::cos(t), bit for bit: a kept pair is the library's answer for that
// very angle (the same bits), so handing it out again cannot change a value.
SinCos sincosat(double t);

// On from the start; off (or while kit::plain() is set) every call asks the library.
// Either call forgets every kept pair.
void setkepttrig(bool on);

}  // namespace pie
