// What the kit's own files share: the screen memory, the viewport, the font and the
// backend. Nothing outside platform/kit/ includes this.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kit/backend.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"

namespace kit::detail {

inline constexpr int screenbytes = screenwidth * screenheight;

extern std::uint8_t screenbuf[screenbytes];

// Always cut to the screen by setview; empty when x1 > x2 or y1 > y2.
extern View view;

extern bool changed;
extern Font font;
extern LineHook linehook;
extern Backend* backend;  // never null: reset puts the built-in one here

// Offset of (x, y) in the screen memory; the caller keeps (x, y) on the screen.
inline std::ptrdiff_t offset(int x, int y) {
    return static_cast<std::ptrdiff_t>(y) * screenwidth + x;
}

inline bool inview(int x, int y) {
    return x >= view.x1 && x <= view.x2 && y >= view.y1 && y <= view.y2;
}

// Puts the pointer services back to their state before mouseenter (pointer.cpp).
void resetpointer();

}  // namespace kit::detail
