// What backends and tests see of the kit beyond the program's operations: a fresh kit,
// the screen's bytes, the palette, and the driver side of the pointer.
#pragma once

#include <array>
#include <cstdint>

#include "backend.h"

namespace kit {

inline constexpr int screenwidth = 640;
inline constexpr int screenheight = 480;

// Starts over with a fresh kit: screen all 0, maxx = maxy = 0, viewport the whole screen,
// empty font, pointer services stopped, no key waiting, no line hook, the wide fill and kept
// regions on. The kit talks to backend, which the caller keeps alive; with nullptr it talks to a
// built-in backend that has every device and no input.
void reset(Backend* backend = nullptr);

// How many times reset has run. What a layer above keeps about the screen it drew on
// (the renderer's kept arcs) starts afresh when this has changed since it last looked.
std::uint64_t resetcount();

// The screen, 640 x 480 palette indices, row by row; pixel (x, y) is at y * 640 + x.
const std::uint8_t* screen();
std::uint8_t pixel(int x, int y);  // for tests: x, y must lie on the screen

// Whether the screen changed since the last call to takechanged (the backend's
// "does the window need a new picture").
bool takechanged();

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

// The viewport as setview left it.
struct View {
    int x1, y1, x2, y2;
};
View viewport();

}  // namespace kit

namespace kit {

// For tests that count what a primitive draws: called with every drwline's arguments as
// given (before clipping) while set; nullptr turns it off. reset turns it off.
using LineHook = void (*)(int color, int x1, int y1, int x2, int y2);
void setlinehook(LineHook hook);

// fillarea finds the ends of its runs sixteen or thirty-two pixels at a time; off, it tests one
// pixel at a time. Both paint exactly the same pixels (the plain scan is the reference the wide one
// is checked against). reset turns it on.
void setwidefill(bool on);

// When fillarea searches the row a run was found from, it leaves out the part under the
// run it was found from: that was painted first and stops the fill. Off, it searches the
// whole row. Both paint exactly the same pixels. reset turns it on.
void setskipfound(bool on);

// fillarea keeps the regions it paints and paints a kept region again without searching
// when a later fill at the same seed, border and viewport finds, on the screen as it is
// then, that it would paint exactly that region. Off, every fill searches. Either call
// forgets every kept region; reset turns it on and forgets them.
void setkeptfills(bool on);

// For a fill that must not spread beyond a box: when a kept region tells at once what
// fillarea(x, y, border, fill) would paint, makes that fill if all of it lies in the box
// (corners included) and nothing otherwise, and returns true. Returns false, having done
// nothing, when that is not known without searching (kept regions off, kit::plain(), or
// no kept region holds on the screen as it is).
bool fillkeptwithin(int x, int y, int border, int fill, View box);

// One row's run of pixels, xa to xb (both included).
struct Span {
    std::int16_t y, xa, xb;
};

// Paints each span in color, cut to the viewport: the pixels drwfillbox(1, color, xa, y,
// xb, y) paints for each one in turn, for a span with xa <= xb (one with xa > xb paints
// nothing), in one call.
void paintspans(int color, const Span* spans, int count);

// While set, every shortcut of the kit and the renderer gives way to its plain path
// (pixel-by-pixel fills, arcs chord by chord with the library's sine and cosine), whatever
// their own switches say. reset leaves it as it is, so a test can draw a whole run, resets
// and all, each way and compare the pictures.
void setplain(bool on);
bool plain();

}  // namespace kit
