// The graphics kit: a 640 x 480 x 256-colour screen in memory and the operations the
// program draws, reads and listens through, with the plain positional signatures of the
// DOS library it stands in for. Palette indices live in the screen; colours appear only
// where a backend shows or saves it.
//
// Coordinates are pixels, origin top-left, y down; rectangles and lines include both
// corners. Colours are palette indices of which only the low byte counts. Every drawing
// operation is clipped to the viewport (setview), bounds included; reading a pixel and
// drawing the pointer are not. The pixel mode argument is 1 (set) throughout the program;
// any other mode draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kit/bresenham.h"

// Largest x and y of the graphics mode: 639 and 479 once res640 has run, 0 before.
extern int maxx;
extern int maxy;

// ---- Records shared with the program -------------------------------------------------

// The font record, also the exact layout of the file 8x16.rk: width (pixels per glyph
// row, 1..8), height (rows per glyph, 1..16), then 256 glyphs of 16 bytes each.
struct Font {
    std::uint8_t width;
    std::uint8_t height;
    std::uint8_t data[4096];
};
static_assert(sizeof(Font) == 4098, "Font is the 4098-byte file record");

// A screen block: width = columns - 1, height = rows - 1, then columns x rows pixel
// bytes, row by row from the top. The caller allocates 4 + columns * rows bytes.
struct RasterBlock {
    std::int16_t width;
    std::int16_t height;
};
static_assert(sizeof(RasterBlock) == 4, "the pixel bytes start 4 bytes into a block");

inline std::uint8_t* blockpixels(RasterBlock* block) {
    return reinterpret_cast<std::uint8_t*>(block) + sizeof(RasterBlock);
}
inline const std::uint8_t* blockpixels(const RasterBlock* block) {
    return reinterpret_cast<const std::uint8_t*>(block) + sizeof(RasterBlock);
}

// ---- Adapter and modes ---------------------------------------------------------------

int whichvga();            // 0: no usable adapter; anything else names the chip family
int whichmem();            // video memory in KB (0 without an adapter)
int videomodeget();        // the BIOS video mode in force
void videomodeset(int m);  // set BIOS video mode m (leaving the graphics mode)
int res640();              // 640 x 480 x 256: screen cleared to 0, maxx/maxy set,
                           // viewport = whole screen; returns nonzero on success

// ---- Drawing -------------------------------------------------------------------------

void setview(int x1, int y1, int x2, int y2);
void drwline(int mode, int color, int x1, int y1, int x2, int y2);
void drwbox(int mode, int color, int x1, int y1, int x2, int y2);
void drwfillbox(int mode, int color, int x1, int y1, int x2, int y2);
void fillarea(int x, int y, int border, int fill);

// The palette index at (x, y), not clipped to the viewport. Off the screen it reads
// offscreencolor, a colour the program never draws.
int getpoint(int x, int y);
inline constexpr int offscreencolor = 255;

// Memory for a block of this many bytes, or nullptr when the machine has none left;
// blockfree gives it back (nullptr is allowed).
void* blockalloc(std::size_t bytes);
void blockfree(void* block);

void blkget(int x1, int y1, int x2, int y2, RasterBlock* block);
void blkput(int mode, int x, int y, const RasterBlock* block);

void fontset(const Font* font);
void drwstring(int mode, int fcolor, int bcolor, const char* text, int x, int y);

// ---- Pointer -------------------------------------------------------------------------

int whichmouse();  // nonzero when a pointer driver is present
void mouseenter();
void mouseexit();
void mousecursordefault();
void mouseshow();
void mousehide();
void mousestatus(int* x, int* y, int* buttons);
// Puts the pointer at (x, y), clamped to its range, as the DOS driver's call that sets
// the pointer's position did: a shown pointer is redrawn there, and the next mousestatus
// reports it there until the device moves it again. Nothing while the services are stopped.
void mouseplace(int x, int y);

// ---- Console and speaker -------------------------------------------------------------

int kbhit();
int getch();
void sound(int hz);
void nosound();
void delay(int ms);

// The signal tone: 700 Hz for 40 ms.
void beep();

// ---- Program's life ------------------------------------------------------------------

// One animation frame is complete: the backend shows it (and a recorder keeps it).
void showframe();

// Ends the program with this exit status, telling the backend first.
[[noreturn]] void exitprogram(int status);

// The chart's title in UTF-8, for a backend that shows the screen in a window of the
// desktop's to name it by; the DOS library had nothing of the kind.
void settitle(const char* utf8);

// The chart in words, for a backend that tells a screen reader of it beside the screen
// (the page's); the DOS library had nothing of the kind, and the runner and the desktop
// let both pass. describechart gives the chart once it is laid out: its title and each of
// the n slices' name, as drwstring draws them, with its value and its share of the whole.
// announce tells what the program did with slice k: named it in the bar, pulled it out,
// sent it back.
enum class SliceEvent { named, pulledout, back };
void describechart(const char* title, const char* const* names, const double* values,
                   const double* shares, int n);
void announce(SliceEvent what, int k);

// Why whichvga or whichmouse gave 0, as the backend tells it ("" when it tells nothing):
// the DOS library had no words for it, a desktop has (no display, the window refused).
const char* whyvga();
const char* whymouse();

// ---- For the renderer's shortcuts ----------------------------------------------------
//
// What a renderer that keeps what it worked out (render/shortcuts/) needs of the kit: the
// screen and the viewport to read, fills kept within a box, many runs painted in one
// call, the one switch that sends every shortcut to its plain path, the line hook's side
// of lines it sets without drawing them, and a reset that forgets what it kept. The pixels
// of a line without drawing it are Bresenham's, as drwline draws them (bresenham.h).

namespace kit {

inline constexpr int screenwidth = 640;
inline constexpr int screenheight = 480;

// The screen, 640 x 480 palette indices, row by row; pixel (x, y) is at y * 640 + x.
const std::uint8_t* screen();

// The viewport as setview left it.
struct View {
    int x1, y1, x2, y2;
};
View viewport();

// While set, every shortcut of the kit and the renderer gives way to its plain path
// (pixel-by-pixel fills searched every time, arcs chord by chord with the library's sine
// and cosine); set with setplain (kit_state.h).
bool plain();

// One row's run of pixels, xa to xb (both included).
struct Span {
    std::int16_t y, xa, xb;
};

// Paints each span in color, cut to the viewport: the pixels drwfillbox(1, color, xa, y,
// xb, y) paints for each one in turn, for a span with xa <= xb (one with xa > xb paints
// nothing), in one call.
void paintspans(int color, const Span* spans, int count);

// For a fill that must not spread beyond a box: makes fillarea(x, y, border, fill) if all
// it paints lies in the box (corners included) and nothing otherwise, and returns true;
// from a region the kit kept when one holds on the screen as it is, otherwise searching
// no farther than the box and a pixel around it. Returns false, having done nothing,
// under kit::plain(): the caller finds out where the fill would go on its own.
bool fillwithin(int x, int y, int border, int fill, View box);

// Whether a line hook is set (kit_state.h), and the hook called as drwline calls it, for
// a shortcut that sets a line's pixels some other way: a test that counts lines sees the
// same lines with the shortcuts as without them.
bool linehooked();
void hookline(int color, int x1, int y1, int x2, int y2);

// Adds forget to what reset calls once the machine is fresh: a layer above that keeps
// what it worked out (the renderer's shortcuts) forgets it with the machine. Each
// function is added once, however often it is given; there is room for four.
void onreset(void (*forget)());

}  // namespace kit
