// What backends and tests see of the kit beyond the program's operations (kit.h): a fresh
// kit, a pixel, the change flag, the palette, the driver side of the pointer, the line hook
// and the shortcuts' one switch.
#pragma once

#include <array>
#include <cstdint>

#include "platform/kit/backend.h"
#include "platform/kit/kit.h"

namespace kit {

// Starts over with a fresh kit: screen all 0, maxx = maxy = 0, viewport the whole screen,
// empty font, pointer services stopped, no key waiting, no line hook, nothing kept by the
// shortcuts (the kit's, and those onreset was given). The kit talks to backend, which the
// caller keeps alive; with nullptr it talks to a built-in backend that has every device
// and no input.
void reset(Backend* backend = nullptr);

std::uint8_t pixel(int x, int y);  // for tests: x, y must lie on the screen

// Whether the screen changed since the last call to takechanged (the backend's
// "does the window need a new picture").
bool takechanged();

// The screen into to (640 x 480 palette indices, as screen() has them) as the program
// drew it: where the software pointer is shown, the pixels under it. A picture of the
// chart for the user to keep has no pointer in it.
void screenwithoutpointer(std::uint8_t* to);

// The palette as 8-bit red, green and blue per index: the standard VGA default one unless
// a program has loaded entries of its own.
struct Rgb {
    std::uint8_t r, g, b;
};
const std::array<Rgb, 256>& palette();

// Loads palette entry index (its low byte) with a colour as the VGA DAC takes it, 6 bits
// a channel (the low 6 of each value), widened to 8 bits as the standard palette's are.
// The backends take their colours from the palette when they are made (the runner's
// pictures when each is written), so a program loads its colours before it makes its
// backend. reset leaves the palette as it is; standardpalette puts every entry back.
void setdaccolour(int index, int red, int green, int blue);
void standardpalette();

// The driver side of the pointer: a backend reports motion (clamped to the pointer's
// range by the kit) and the button bits (bit 0 left, 1 right, 2 middle). Motion redraws
// a shown pointer at once, as a DOS driver's movement callback does.
void pointermoved(int x, int y);
void pointerbuttons(int bits);

// For tests that count what a primitive draws: called with every drwline's arguments as
// given (before clipping) while set, and for every line a shortcut sets the pixels of
// without drwline (kit::hookline), so it sees the same lines with or without the
// shortcuts; nullptr turns it off. reset turns it off.
using LineHook = void (*)(int color, int x1, int y1, int x2, int y2);
void setlinehook(LineHook hook);

// The one switch of the shortcuts (kit.h's plain()): on, every shortcut of the kit and
// the renderer gives way to its plain path. reset leaves it as it is, so a test can draw a
// whole run, resets and all, each way and compare the pictures.
void setplain(bool on);

}  // namespace kit
