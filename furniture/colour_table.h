// The colour table every drawing reads its colours from: color[i] for slice i (palette
// index i + 1, i < 12), then three slots for the screen furniture. Slot 12 belongs to no
// slice and is never set.
#pragma once

inline constexpr int colourtableentries = 16;
inline constexpr int frameslot = 13;       // the frame band and the title's background: 100
inline constexpr int closeboxslot = 14;    // the close box: 102
inline constexpr int backgroundslot = 15;  // the window's inside and every cleared area: 0
