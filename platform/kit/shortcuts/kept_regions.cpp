// Kept regions: a fill paints again the region an earlier fill at its seed painted, from
// its runs, once the screen shows that it would paint exactly that region (the proof
// below); and a fill within a box paints the region an earlier one painted within a box
// of the same size moved, once the screen shows it would paint that (moved regions,
// below). Their state, the one the kit's shortcuts keep, is this file's; kit::reset starts
// it afresh.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "platform/kit/internal.h"
#include "platform/kit/shortcuts/shortcuts.h"
#include "platform/kit/shortcuts/wide_scan.h"
#include "platform/kit/stores.h"

using namespace kit::detail;

namespace {

using kit::shortcuts::keptruns;

// A region a fill painted, kept for a later fill at the same seed: its runs, to paint it
// again, and the pixels the proof that it still holds reads, as pieces of thirty-two
// pixels of the screen. The keys are kept apart from the regions, and a look-up finds its
// slot through a finder (below), so it reads a few cache lines.
constexpr int maxregionpieces = 768;
constexpr int regionslots = 64;
constexpr int finderbits = 10;  // a finder's places, many more than the slots
constexpr int finderplaces = 1 << finderbits;

// Thirty-two pixels of the screen from the first, bit i the pixel i places on: those in
// care lie in the first's row and must stop the fill exactly where stop says. A region's
// pieces come in the order of their first pixels.
constexpr int piecepixels = 32;
constexpr int rowpieces = kit::screenwidth / piecepixels;
constexpr int wordpieces = 2;  // pieces of marks a 64-bit word holds
constexpr int rowwords = rowpieces / wordpieces;
static_assert(kit::screenwidth % (piecepixels * wordpieces) == 0);
struct Piece {
    std::uint32_t at;  // the first pixel's offset on the screen
    std::uint32_t care, stop;
};

// Plain records without initialisers, so that the state needs no code run at start to
// set them: a static state starts all zero, and reset marks every key unused.
struct RegionKey {
    bool valid;
    int x, y;  // the seed
    std::uint8_t border;
    bool proved;  // whether the region's pieces are worked out from its runs yet
    kit::View view;
    // A region a fill within a box painted: the box's size and the seed's place in it,
    // for a later fill within a box of the same size to find it (moved regions).
    bool boxed;
    int boxwidth, boxheight, seedx, seedy;
};

struct Region {
    int runcount, piececount;
    int x1, y1, x2, y2;  // the runs' bounding box
    int seedrun;         // the seed's run, the first the fill painted
    Run runs[keptruns];
    Piece pieces[maxregionpieces];
};

// Everything the kit's shortcuts keep.
struct State {
    Run fillruns[keptruns];    // the first runs the last fill painted, in order
    Run columnrows[keptruns];  // scratch for putting a column's runs in order
    // Scratch for keeping a region: a bit for each pixel in it, sixty-four pixels (two
    // pieces) a word, with a row of words above the screen and one below it; all zero
    // between calls.
    std::uint64_t fillinside[(kit::screenheight + 2) * rowwords];
    RegionKey regionkeys[regionslots];
    // What a look-up compares first, a word a slot beside the keys (finder words, below).
    std::uint64_t seedwords[regionslots], boxwords[regionslots];
    // Where a look-up finds the slot of a word: one more than the slot, at the word's place
    // (finderat), 0 for none. Two words of one place share it, the later kept winning: the
    // other's region is then not found, and is searched again and kept afresh.
    std::uint8_t seedfinder[finderplaces], boxfinder[finderplaces];
    // When each slot was last kept or matched, by the clock below; 0 for an unused one. The
    // least recently used goes first.
    std::uint64_t useds[regionslots];
    Region regions[regionslots];
    std::uint64_t regionclock;
};

State state;

// The finder words: the seed and the border of a valid key, and for a key kept from a fill
// within a box the border, the box's size and the seed's place in it; 0 for none. Keys
// that differ may share a word (the figures are cut to a few bits), so a slot whose word
// matches is compared in full.
std::uint64_t seedword(int x, int y, std::uint8_t border) {
    return 1ull << 63 | std::uint64_t{border} << 32 | std::uint64_t{std::uint16_t(x)} << 16 |
           std::uint16_t(y);
}

std::uint64_t boxword(std::uint8_t border, int width, int height, int seedx, int seedy) {
    auto cut = [](int v, int shift) { return std::uint64_t(v & 0x3FFF) << shift; };
    return 1ull << 63 | std::uint64_t{border} << 56 | cut(width, 42) | cut(height, 28) |
           cut(seedx, 14) | cut(seedy, 0);
}

// A word's place in a finder.
int finderat(std::uint64_t word) {
    return static_cast<int>((word * 0x9E3779B97F4A7C15ull) >> (64 - finderbits));
}

// The slot a finder gives for the word, or -1: one whose word is the word.
int find(const std::uint8_t* finder, const std::uint64_t* words, std::uint64_t word) {
    const int i = finder[finderat(word)] - 1;
    return i >= 0 && words[i] == word ? i : -1;
}

// Forgets the region in slot i.
void forget(int i) {
    state.regionkeys[i].valid = false;
    for (auto [finder, word] : {std::pair{state.seedfinder, state.seedwords[i]},
                                std::pair{state.boxfinder, state.boxwords[i]}}) {
        std::uint8_t& at = finder[finderat(word)];
        if (at == i + 1) at = 0;
    }
    state.seedwords[i] = state.boxwords[i] = state.useds[i] = 0;
}

// ---- Kept regions ---------------------------------------------------------------------
//
// A fill paints the 4-connected region of paintable pixels around its seed in the
// viewport. Take a region R that an earlier fill painted (connected, whatever colours it
// shows now). If R contains the seed, every pixel of R is paintable now, and every pixel
// of the viewport next to R but outside it stops the fill, then the fill paints exactly
// R: R lies in the seed's region, and no path from the seed leaves R without stepping on
// a pixel that stops it. So a region is kept as its runs, with its pixels and the pixels
// around it marked in the pieces of the screen they lie in, and a fill at the same seed
// with the same border and viewport that finds both conditions true on the screen paints
// the runs without searching; one that does not searches as ever and keeps what it found
// instead. The test reads the screen itself, so nothing drawn in between can make it
// wrong.

bool sameview(const kit::View& a, const kit::View& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// Whether the screen shows both conditions for the region: in each of its pieces, the
// pixels that stop the fill among those it cares about are exactly those that must. Every
// piece is read whatever the earlier ones showed, so the loop has no branch to mispredict.
// With the region moved by shift on the screen (moved regions, below), each piece is read
// that far on (the caller makes sure every piece so read lies on the screen; the offset
// is added before the pointer is made, as a pointer before the screen may not be formed).
// Kept out of line, so that the loop keeps everything it needs in registers.
[[gnu::noinline]] bool holds(const Region& r, const Stops& stops, std::ptrdiff_t shift = 0) {
    const kit::shortcuts::WideStops wide(stops);
    const std::uint8_t* screen = machine.screen;
    unsigned wrong = 0;
    for (const Piece *p = r.pieces, *end = r.pieces + r.piececount; p != end; ++p)
        wrong |= (wide.thirtytwo(screen + (p->at + shift)) & p->care) ^ p->stop;
    return wrong == 0;
}

bool prove(RegionKey& key, Region& r);
bool shows(const Region& r, const Stops& stops, int dx, int dy);

// A few pixels of what holds() reads, asked first so that a region the screen no longer
// shows costs neither its proof nor the reading of all its pieces: the first run is the
// seed's (the fill paints it first), so its two ends must be paintable, and the pixels
// either side of it stop the fill where they lie in the viewport (a run ends only at one
// of those or at the viewport's edge). With the region moved by (dx, dy), those pixels
// that far on. Only a region that passes goes on to holds(), which alone says yes.
bool seedrunlooks(const Region& r, const Stops& stops, int dx = 0, int dy = 0) {
    const Run& run = r.runs[r.seedrun];
    const int y = run.y + dy, xl = run.xl + dx, xr = run.xr + dx;
    const std::uint8_t* row = machine.screen + offset(0, y);
    return !stops.at(row + xl) && !stops.at(row + xr) &&
           (xl - 1 < machine.view.x1 || stops.at(row + xl - 1)) &&
           (xr + 1 > machine.view.x2 || stops.at(row + xr + 1));
}

// The kept region at this seed, if the screen shows that the fill would paint exactly it.
const Region* match(int x, int y, const Stops& stops, std::uint8_t border) {
    const int i = find(state.seedfinder, state.seedwords, seedword(x, y, border));
    if (i < 0) return nullptr;
    RegionKey& key = state.regionkeys[i];
    if (!key.valid || key.x != x || key.y != y || key.border != border ||
        !sameview(key.view, machine.view))
        return nullptr;
    // The proof is worked out the first time it is asked for: many regions are
    // filled once only. It depends on the runs and the viewport alone, and the key
    // holds the viewport the runs were found in.
    Region& r = state.regions[i];
    if (r.runcount == 0 || !seedrunlooks(r, stops)) return nullptr;
    if (!key.proved && !prove(key, r)) {
        forget(i);
        return nullptr;
    }
    // The seed lies in R: it is the seed R was found from.
    if (!shows(r, stops, 0, 0)) return nullptr;
    state.useds[i] = ++state.regionclock;
    return &state.regions[i];
}

// The region's pixels, a bit each, sixty-four to a word: bit i of word w of row y is the
// pixel (64 w + i, y), so bits 16 k .. 16 k + 15 of a word are its piece k. The first word
// of the screen is at state.fillinside + rowwords, so the rows above and below the
// screen read as empty.
std::uint64_t* inside() {
    return state.fillinside + rowwords;
}

constexpr int wordpixels = piecepixels * wordpieces;

// Sets the bits of the pixels xl..xr of row y (xl <= xr) in inside().
void mark(int y, int xl, int xr) {
    std::uint64_t* row = inside() + y * rowwords;
    int w = xl / wordpixels;
    const int last = xr / wordpixels;
    const std::uint64_t from = ~0ull << (xl % wordpixels);
    const std::uint64_t to = (2ull << (xr % wordpixels)) - 1;  // all ones when xr ends a word
    if (w == last) {
        row[w] |= from & to;
        return;
    }
    row[w] |= from;
    while (++w < last) row[w] = ~0ull;
    row[last] |= to;
}

// The bits of the pixels of word w of a row that lie in the viewport's columns.
std::uint64_t viewcolumns(int w, const kit::View& view) {
    const int first = w * wordpixels;
    const int lo = std::max(view.x1 - first, 0), hi = std::min(view.x2 - first, wordpixels - 1);
    return ((2ull << hi) - 1) & (~0ull << lo);
}

// The pixels of word w of a row of marks next to a marked pixel: left or right of it in
// the row (bit 63 of the word to the left is the pixel left of bit 0, bit 0 of the word
// to the right the pixel right of bit 63), or above or below it.
std::uint64_t nextto(const std::uint64_t* row, int w) {
    const std::uint64_t here = row[w];
    const std::uint64_t left = w > 0 ? row[w - 1] >> 63 : 0;
    const std::uint64_t right = w < rowwords - 1 ? row[w + 1] << 63 : 0;
    return row[w - rowwords] | row[w + rowwords] | here << 1 | left | here >> 1 | right;
}

// The region's pieces as its proof, from the marks of its pixels: in each piece, the
// pixels of the viewport next to a pixel of the region and not in it must stop the fill,
// the region's own must not. All of them lie in the region's box widened by a pixel,
// whose words are read whole: every piece of them is written out, and only those with
// pixels to test are kept, so the loop has no branch on the marks. The viewport's edges
// can only cut the first and last words of a row: the region lies inside the viewport.
// Clears the marks (each row's once the row below it has been worked out); false when the
// box holds more pieces than a region keeps.
bool takepieces(Region& r, const kit::View& view) {
    std::uint64_t* in = inside();
    const int y1 = std::max(r.y1 - 1, view.y1), y2 = std::min(r.y2 + 1, view.y2);
    const int w1 = std::max(r.x1 - 1, view.x1) / wordpixels;
    const int w2 = std::min(r.x2 + 1, view.x2) / wordpixels;
    const bool fits = (y2 - y1 + 1) * (w2 - w1 + 1) * wordpieces <= maxregionpieces;
    Piece* out = r.pieces;
    for (int y = y1; y <= y2 && fits; ++y) {
        std::uint64_t* row = in + y * rowwords;
        for (int w = w1; w <= w2; ++w) {
            std::uint64_t next = nextto(row, w);
            if (w == w1) next &= viewcolumns(w1, view);
            if (w == w2) next &= viewcolumns(w2, view);
            const std::uint64_t here = row[w], stop = next & ~here;
            if ((here | stop) == 0) continue;
            for (int k = 0; k < wordpieces; ++k) {
                const auto h = static_cast<std::uint32_t>(here >> (piecepixels * k));
                const auto s = static_cast<std::uint32_t>(stop >> (piecepixels * k));
                *out = {static_cast<std::uint32_t>(offset(w * wordpixels + k * piecepixels, y)),
                        h | s, s};
                out += (h | s) != 0;
            }
            row[w - rowwords] = 0;
        }
    }
    r.piececount = static_cast<int>(out - r.pieces);
    // The rows not cleared on the way: the last one, or all of them when the box did not fit.
    for (int y = fits ? y2 : r.y1; y <= r.y2; ++y)
        std::fill(in + y * rowwords + w1, in + y * rowwords + w2 + 1, std::uint64_t{0});
    return fits;
}

// ---- Columns --------------------------------------------------------------------------
//
// Most regions a fill paints hold one run on each of their rows (a slice's faces, a
// sector of the pie): a column. For one, the pieces come straight from its runs, with no
// marks to set. Its runs of rows one after another overlap (a path between two rows goes
// through a pixel above another), so in each of its rows the pixels next to the column
// and outside it are those from the leftmost end of the run there, the one above and the
// one below, widened by a pixel, up to the run's left end, and those from its right end to
// the rightmost: the whole stretch between, cut to the viewport, is what that row's pieces
// test, the run's own pixels not stopping the fill and the rest stopping it; over the top
// run and under the bottom one, in the viewport, the pixels of its columns must stop it.
// (Had two runs of rows one after another not overlapped, a stretch would hold more than
// the pixels next to the column: the proof would ask more, never less.)

// Puts the runs in the order of their rows when the region is a column (as many rows as
// runs, each row holding one); false, leaving them as they are, otherwise. The walk over a
// column (bounded_fill.cpp) writes the seed's run first, then those below it row by row,
// then those above it: that order is only turned round.
bool ascolumn(Region& r) {
    const int n = r.runcount;
    if (r.y2 - r.y1 + 1 != n) return false;
    Run* runs = r.runs;
    Run* rows = state.columnrows;
    const int seedy = runs[r.seedrun].y;
    int below = 1;  // the seed's run and those below it
    while (below < n && runs[below].y == seedy + below) ++below;
    bool walked = r.seedrun == 0;
    for (int i = below; i < n && walked; ++i) walked = runs[i].y == seedy - (i - below + 1);
    if (walked) {
        const int above = n - below;
        std::reverse_copy(runs + below, runs + n, rows);
        std::copy(runs, runs + below, rows + above);
        r.seedrun = above;
    } else {
        std::uint64_t taken[kit::shortcuts::keptruns / 64] = {};
        for (int i = 0; i < n; ++i) {
            const int at = runs[i].y - r.y1;
            taken[at / 64] |= 1ull << (at % 64);
            rows[at] = runs[i];
        }
        int rowstaken = 0;
        for (const std::uint64_t word : taken) rowstaken += std::popcount(word);
        if (rowstaken != n) return false;  // a row holds two runs, so another none
        r.seedrun = seedy - r.y1;
    }
    std::copy(rows, rows + n, runs);
    return true;
}

// One row's pieces of a column's proof, its stretch left..right (in the viewport) written
// out thirty-two pixels at a time from the left, the last piece ending with it; a stretch
// under thirty-two is read with the pixels after it, or at the row's right end those
// before it. Of the stretch, a..b are the column's (none when a > b): the pixels before a
// and after b stop the fill; out the next piece, moved on past them.
[[gnu::always_inline]] inline void stretchpieces(Piece*& out, int y, int left, int right, int a,
                                                 int b) {
    const int width = right - left + 1;
    const auto row = static_cast<std::uint32_t>(offset(0, y));
    constexpr std::uint64_t all = 0xFFFFFFFF;
    // The bits of the pixels from and up to, among the thirty-two from x (from >= x).
    auto upto = [](int x, int to) { return std::uint32_t((2ull << (to - x)) - 1); };
    auto from = [](int x, int f) { return std::uint32_t(all << (f - x)); };
    // The stopping pixels among the thirty-two from x.
    auto stop = [a, b](int x) {
        std::uint32_t bits = 0;
        if (x < a) bits = std::uint32_t((1ull << std::min(a - x, piecepixels)) - 1);
        if (x + (piecepixels - 1) > b) bits |= std::uint32_t(all << std::max(b + 1 - x, 0));
        return bits;
    };
    if (width < piecepixels) {
        const int x = left + piecepixels <= kit::screenwidth ? left : right - (piecepixels - 1);
        const std::uint32_t care = upto(x, right) & from(x, left);
        *out++ = {row + x, care, stop(x) & care};
        return;
    }
    const int last = right - (piecepixels - 1);
    for (int x = left; x < last; x += piecepixels) *out++ = {row + x, std::uint32_t(all), stop(x)};
    *out++ = {row + last, std::uint32_t(all), stop(last)};
}

// A column's pieces, row by row, in the viewport its runs were found in; false when they
// might be more than a region keeps (each row's stretch lies in the runs' box widened by a
// pixel on either side, so it takes at most that width over thirty-two, rounded up).
bool columnpieces(Region& r, const kit::View& v) {
    const Run* runs = r.runs;
    const int n = r.runcount;
    const int widest = r.x2 - r.x1 + 3;
    if ((n + 2) * ((widest + piecepixels - 1) / piecepixels) > maxregionpieces) return false;
    Piece* out = r.pieces;
    auto beside = [&](const Run& run, int y) {  // the row over or under a run
        if (y < v.y1 || y > v.y2) return;
        const int left = std::max<int>(run.xl, v.x1), right = std::min<int>(run.xr, v.x2);
        stretchpieces(out, y, left, right, right + 1, right);
    };
    beside(runs[0], runs[0].y - 1);
    for (int i = 0; i < n; ++i) {
        int left = runs[i].xl - 1, right = runs[i].xr + 1;
        if (i > 0)
            left = std::min<int>(left, runs[i - 1].xl),
            right = std::max<int>(right, runs[i - 1].xr);
        if (i + 1 < n)
            left = std::min<int>(left, runs[i + 1].xl),
            right = std::max<int>(right, runs[i + 1].xr);
        left = std::max(left, v.x1), right = std::min(right, v.x2);
        stretchpieces(out, runs[i].y, left, right, runs[i].xl, runs[i].xr);
    }
    beside(runs[n - 1], runs[n - 1].y + 1);
    r.piececount = static_cast<int>(out - r.pieces);
    return true;
}

// Keeps the runs the fill just painted (state.fillruns) as the region at this seed, in
// the place of the one kept there before or of the least recently used, if they fit; the
// pieces of their proof are left until a fill at the same seed, or one within a box of the
// same size, asks for them (box: the box a fill within a box stayed in, or nullptr).
void keep(int x, int y, std::uint8_t border, int count, const kit::View* box,
          const kit::View* bounds) {
    const std::uint64_t word = seedword(x, y, border);
    int pick = find(state.seedfinder, state.seedwords, word);
    if (pick >= 0) {
        const RegionKey& k = state.regionkeys[pick];
        if (!k.valid || k.x != x || k.y != y || k.border != border) pick = -1;
    }
    if (pick < 0) {
        pick = 0;
        for (int i = 1; i < regionslots; ++i)
            if (state.useds[i] < state.useds[pick]) pick = i;
    }
    RegionKey& key = state.regionkeys[pick];
    Region& r = state.regions[pick];
    forget(pick);
    if (count > keptruns) return;
    const Run* runs = state.fillruns;
    if (bounds != nullptr) {
        r.x1 = bounds->x1, r.y1 = bounds->y1, r.x2 = bounds->x2, r.y2 = bounds->y2;
    } else {
        r.x1 = r.y1 = 1 << 30;
        r.x2 = r.y2 = -1;
        for (int i = 0; i < count; ++i) {
            const Run run = runs[i];
            r.x1 = std::min<int>(r.x1, run.xl), r.x2 = std::max<int>(r.x2, run.xr);
            r.y1 = std::min<int>(r.y1, run.y), r.y2 = std::max<int>(r.y2, run.y);
        }
    }
    std::copy(runs, runs + count, r.runs);
    r.runcount = count;
    r.seedrun = 0;
    key = {true, x, y, border, false, machine.view, false, 0, 0, 0, 0};
    state.seedwords[pick] = word;
    state.seedfinder[finderat(word)] = static_cast<std::uint8_t>(pick + 1);
    state.useds[pick] = ++state.regionclock;
    if (box != nullptr) {
        key.boxed = true;
        key.boxwidth = box->x2 - box->x1, key.boxheight = box->y2 - box->y1;
        key.seedx = x - box->x1, key.seedy = y - box->y1;
        state.boxwords[pick] = boxword(border, key.boxwidth, key.boxheight, key.seedx, key.seedy);
        state.boxfinder[finderat(state.boxwords[pick])] = static_cast<std::uint8_t>(pick + 1);
    }
}

// Works out the region's pieces from its runs, found in the key's viewport: straight from
// them for a column they surely fit, else from the marks of its pixels; false when they do
// not fit.
bool prove(RegionKey& key, Region& r) {
    if (!kit::shortcuts::smallcode && ascolumn(r) && columnpieces(r, key.view)) {
        key.proved = true;
        return true;
    }
    for (int i = 0; i < r.runcount; ++i) mark(r.runs[i].y, r.runs[i].xl, r.runs[i].xr);
    key.proved = takepieces(r, key.view);
    return key.proved;
}

// With the region moved by shift on the screen, its runs that far on.
void paint(const Region& r, std::uint8_t fill, std::ptrdiff_t shift = 0) {
    for (int i = 0; i < r.runcount; ++i) {
        const Run& run = r.runs[i];
        paintpixels(machine.screen + (offset(run.xl, run.y) + shift),
                    static_cast<std::size_t>(run.xr - run.xl + 1), fill);
    }
}

// ---- Moved regions --------------------------------------------------------------------
//
// The proof above asks nothing of where R came from: any connected set of pixels that
// holds the seed, is paintable and lies in the viewport, with every pixel of the viewport
// next to it and outside it stopping the fill, is exactly what the fill paints. R moved by
// (dx, dy) is still connected, and holds the moved seed. So a fill within a box at a seed
// that lies in its box where the seed of a region kept from a fill within a box of the
// same size lay in that box (the same face of a pulled-out slice, a frame later) paints
// the kept region moved by the seeds' difference, once the screen shows that the moved
// region is paintable and every pixel next to it stops the fill, all of them in the
// viewport; and the moved region lies in the moved box, as the kept one lay in its own.
//
// The pieces say just that when the region and every pixel next to it lay in the viewport
// it was found in, so that the viewport's edges cut no piece's pixels to test: each piece
// read thirty-two pixels on from its first pixel moved, wherever that falls (a read need
// not start at a multiple of thirty-two). The pixels the piece tests, moved, lie in the
// viewport and so in the same row of the screen, moved; the others it reads only stay on
// the screen.

// Whether the region and the pixels next to it lie in the viewport v moved by (dx, dy).
bool roomy(const Region& r, const kit::View& v, int dx, int dy) {
    return r.x1 - 1 + dx >= v.x1 && r.x2 + 1 + dx <= v.x2 && r.y1 - 1 + dy >= v.y1 &&
           r.y2 + 1 + dy <= v.y2;
}

// Whether every piece of the region moved by shift lies on the screen: they are in order
// on it.
bool readable(const Region& r, std::ptrdiff_t shift) {
    return r.piececount > 0 && r.pieces[0].at + shift >= 0 &&
           r.pieces[r.piececount - 1].at + shift + piecepixels <= screenbytes;
}

// Whether the screen shows both conditions for the region moved by (dx, dy) (none for a
// region in its own place): its pieces, read where they lie on the screen.
bool shows(const Region& r, const Stops& stops, int dx, int dy) {
    const std::ptrdiff_t moved = offset(dx, dy);
    return readable(r, moved) && holds(r, stops, moved);
}

// A region kept from a fill within a box of the same size as box, with the seed at the
// same place in it, that the screen shows the fill at (x, y) paints moved there: the
// region, with the move as an offset on the screen in *shift.
const Region* matchmoved(int x, int y, const Stops& stops, const kit::View& box,
                         std::ptrdiff_t* shift) {
    const int width = box.x2 - box.x1, height = box.y2 - box.y1;
    const int seedx = x - box.x1, seedy = y - box.y1;
    const std::uint64_t want = boxword(stops.border(), width, height, seedx, seedy);
    const int i = find(state.boxfinder, state.boxwords, want);
    if (i < 0) return nullptr;
    RegionKey& key = state.regionkeys[i];
    if (!key.valid || !key.boxed || key.border != stops.border() || key.seedx != seedx ||
        key.seedy != seedy || key.boxwidth != width || key.boxheight != height)
        return nullptr;
    Region& r = state.regions[i];
    const int dx = x - key.x, dy = y - key.y;
    if (!roomy(r, key.view, 0, 0) || !roomy(r, machine.view, dx, dy)) return nullptr;
    if (r.runcount == 0 || !seedrunlooks(r, stops, dx, dy)) return nullptr;
    if (!key.proved && !prove(key, r)) {
        forget(i);
        return nullptr;
    }
    if (!shows(r, stops, dx, dy)) return nullptr;
    state.useds[i] = ++state.regionclock;
    *shift = offset(dx, dy);
    return &r;
}

}  // namespace

namespace kit::shortcuts {

void reset() {
    for (int i = 0; i < regionslots; ++i) forget(i);
    state.regionclock = 0;
}

bool fillkept(int x, int y, const Stops& stops) {
    const Region* r = match(x, y, stops, stops.border());
    if (r == nullptr) return false;
    paint(*r, stops.fill());
    machine.changed = true;
    return true;
}

Run* fillrecord() {
    return state.fillruns;
}

void keepfill(int x, int y, std::uint8_t border, int count, const View* box, const View* bounds) {
    keep(x, y, border, count, box, bounds);
}

bool fillkeptwithin(int x, int y, const Stops& stops, View box) {
    if (const Region* r = match(x, y, stops, stops.border())) {
        if (r->x1 >= box.x1 && r->x2 <= box.x2 && r->y1 >= box.y1 && r->y2 <= box.y2) {
            paint(*r, stops.fill());
            machine.changed = true;
        }
        return true;
    }
    std::ptrdiff_t shift = 0;
    const Region* r = matchmoved(x, y, stops, box, &shift);
    if (r == nullptr) return false;
    paint(*r, stops.fill(), shift);
    machine.changed = true;
    return true;
}

}  // namespace kit::shortcuts
