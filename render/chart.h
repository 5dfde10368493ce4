// The chart value: everything a drawing of the chart reads, made once at start-up and
// handed to every drawing and to the event loop as a const reference. The window with its
// frame and title, the pie's place and size, the colour table, the slices' names, shares,
// labels and the turn positions where they start.
#pragma once

#include <string>

// Every per-slice table has this many entries; only 12 slice colours exist.
inline constexpr int tableentries = 13;
inline constexpr int slicecolours = 12;

// An entry of the name table: a zero-terminated name, zero-padded: in code page 866 as the
// original's 50-byte entries held it, or a text for cells (platform/kit/cells.h), up to 49
// cells of at most five bytes each (a mark and a character of four bytes in one cell).
inline constexpr int namecells = 49;
inline constexpr int namebytes = 5 * namecells + 1;
using Name = char[namebytes];

// A percentage label, "%8.5f%%" of share x 100. Nine characters for every share below
// one; a whole share gives "100.00000%", so an entry holds ten characters and the zero.
inline constexpr int labelbytes = 11;
using Label = char[labelbytes];

// The legend's two forms: the original's percentages alone, or each share to one decimal
// followed by its slice's name.
enum class LegendForm { shares, names };

// A line of the legend with names: a text for cells, like a name and never wider than one.
using LegendLine = char[namebytes];

// The colour table every drawing reads its colours from: color[i] for slice i (palette
// index i + 1, i < 12), then three slots for the screen furniture. Slot 12 belongs to no
// slice and is never set.
inline constexpr int colourtableentries = 16;
inline constexpr int frameslot = 13;       // the frame band and the title's background: 100
inline constexpr int closeboxslot = 14;    // the close box: 102
inline constexpr int backgroundslot = 15;  // the window's inside and every cleared area: 0

// An ellipse around (xc, yc) with radii rx and ry, in pixels.
struct Ellipse {
    int xc, yc, rx, ry;
};

struct Chart {
    // The window from (x1, y1) to (x2, y2), its frame band w pixels wide, and the title
    // in its top band (code page 866, or a text for cells).
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, w = 0;
    std::string title;

    // The solid pie: its top face is the ellipse around (xc, yc) with radii rx and ry, its
    // rim the same ellipse h pixels lower.
    int xc = 0, yc = 0, rx = 0, ry = 0, h = 0;
    int color[colourtableentries] = {};
    int coloroflines = 0;  // every final outline of the pie

    // The n slices in the order they go round the pie, counter-clockwise from the
    // rightmost point: their names, shares of the whole (each value over the total),
    // legend labels, and the turn position where each starts. start[n] is where the last
    // ends.
    int n = 0;
    Name name[tableentries] = {};
    double share[tableentries] = {};
    Label label[tableentries] = {};
    double start[tableentries + 1] = {};

    // The legend's form, and with names each slice's line as the legend shows it: its
    // share, then its name cut short to the cells beside the pie.
    LegendForm legend = LegendForm::shares;
    LegendLine line[tableentries] = {};

    Ellipse top() const { return {xc, yc, rx, ry}; }
    Ellipse rim() const { return {xc, yc + h, rx, ry}; }

    // Takes the first count shares and sums their starts once, each the share before it
    // plus its start, in slice order: every drawing that asks where a slice starts or ends
    // reads these very numbers, so the edges that different drawings put at one boundary
    // meet.
    void setshares(const double* shares, int count) {
        n = count;
        start[0] = 0.0;
        for (int i = 0; i < count; ++i) {
            share[i] = shares[i];
            start[i + 1] = share[i] + start[i];
        }
    }
};
