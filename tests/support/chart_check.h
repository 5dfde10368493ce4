// Checking pictures of the chart for any data set: a classifier that says, from the
// geometry alone, which slice a pixel of the pie belongs to; a seeded generator of data
// sets; and a driver that draws a data set's first picture and every pull-out on the kit
// in-process, the way the program does, handing each picture to a visitor. Nothing here
// uses the test framework, so the fuzz targets and the benchmarks can use it too.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/kit/cells.h"
#include "platform/kit/kit.h"
#include "tests/support/builtin_chart.h"

namespace chart {

// The start-up's geometry (the pie's centre, radii and height, the inner area) is the
// built-in chart's: builtin_chart.h.

using Screen = std::vector<std::uint8_t>;

// The shares the start-up makes of these values, summed and divided as it does.
std::vector<double> sharesof(const std::vector<double>& values);

// Where the slices meet, as turn positions summed the way the renderer sums them:
// bounds[0] = 0, bounds[i + 1] = shares[i] + bounds[i].
std::vector<double> boundsof(const std::vector<double>& shares);

// ---- The geometric classifier ---------------------------------------------------------
//
// Pixel (x, y) stands for the point (x + 0.5, y + 0.5) (coordinates are truncated). Angles
// are counted counter-clockwise on screen from the rightmost point, y up, the ellipse
// scaled to a circle.
//   top face: inside the top ellipse by at least 3 pixels, at least 3 pixels along the
//     arc at its radius from every slice boundary, at least 4 pixels from the centre;
//   front wall: at least 3 pixels inside the silhouettes, at least 3 pixels below the
//     front half of the top ellipse and 3 above the rim, at least 3 pixels across from
//     the vertical edge of every boundary on the front; it belongs to the slice holding
//     the front angle whose top point lies straight above it.
// Such a pixel must show its slice's colour (palette index slice + 1); a slice with
// share 0 owns no pixel.
enum class Face { none, top, wall };

struct Owner {
    Face face = Face::none;
    int slice = -1;
};

Owner classify(int x, int y, const std::vector<double>& bounds);

struct Wrong {
    int x, y, slice, got;
    Face face;
};

struct PieCheck {
    long checked = 0;            // pixels the classifier gave a slice
    std::vector<Wrong> wrong;    // the first few pixels in the wrong colour
    long wrongcount = 0;         // all of them
    std::vector<long> perslice;  // pixels checked per slice
    bool ok() const { return wrongcount == 0; }
    std::string describe() const;  // "12 pixels wrong; first: slice 2 wall at (300, 280) shows 4"
};

// The pie around the start-up's centre on screen (640 x 480 palette indices). With
// leftout >= 0 it is the pie that stays during that slice's pull-out: that slice's pixels
// are not checked, nor any pixel within 2 of where the slice stands at (cx, cy).
PieCheck checkpie(const std::uint8_t* screen, const std::vector<double>& shares, int leftout = -1,
                  int cx = xc, int cy = yc);

// The pulled-out slice k standing on its own around (cx, cy): its top face and the front
// wall it shows, classified as above, must have its colour.
PieCheck checkdetached(const std::uint8_t* screen, const std::vector<double>& shares, int k, int cx,
                       int cy);

// Where the pulled-out slice k stands at pull-out distance i (in radii), as the pull-out
// works it out.
void slicecentre(const std::vector<double>& shares, int k, double i, int* cx, int* cy);

// The screen area of the solid slice from turn position ugol with this share, its top
// face centred on (cx, cy): the top sector and everything up to h below it, kept per
// column as the rows that dense samples of the top sector fall in.
class SliceArea {
  public:
    SliceArea(double ugol, double share, int cx, int cy);
    // Whether (x, y) lies within margin pixels of the area.
    bool near(int x, int y, int margin) const;
    // Whether (x, y) lies more than margin pixels inside the area: every column within
    // margin covers it with more than margin rows to spare above and below.
    bool deep(int x, int y, int margin) const;

  private:
    int x1 = 0;                 // the first column sampled
    std::vector<int> top, bot;  // per column from x1: the top sector's first and last row
};

// ---- Data sets ------------------------------------------------------------------------

// A seeded random data set of 1 to 12 values, drawn from several kinds: plain random
// values, with zeros, with tiny shares (0.01 % to 1 %), one dominant slice, equal slices,
// and power-of-two totals whose boundaries fall exactly on 90, 180 and 270 degrees.
std::vector<double> randomvalues(std::mt19937_64& rng);

// "85 15" and the like, for messages.
std::string valuestext(const std::vector<double>& values);

// ---- The driver -----------------------------------------------------------------------

// What the driver shows the test, in order. The screens are whole (640 x 480).
class Visitor {
  public:
    virtual ~Visitor() = default;
    // The first picture: window, legend and whole pie, before the pointer exists.
    virtual void firstpicture(const std::uint8_t* /*screen*/) {}
    // Animation frame index (0..11) of slice k's pull-out, at distance i radii.
    virtual void frame(int /*k*/, int /*index*/, double /*i*/, const std::uint8_t* /*screen*/) {}
    // The hold: the slice out at 2.5 radii and the legend redrawn; the pointer is shown at
    // the pie's centre (its image covers (318, 237) to (333, 260)).
    virtual void held(int /*k*/, const std::uint8_t* /*screen*/) {}
    // After the pull-out returned and the event loop redrew the legend, pointer hidden.
    virtual void after(int /*k*/, const std::uint8_t* /*screen*/) {}
};

// Draws the data set (values, not shares) the way the start-up and the event loop do:
// frame, legend and pie, then one pull-out of every slice the event loop can press (every
// slice with a share above 0), each sent back at once. The names are empty and the title
// is the one given, drawn with the glyphs beyond the font record when given (glyphset).
// font may be nullptr (the kit's empty font). Returns false, drawing nothing, for values
// the start-up refuses.
bool drawchart(const std::vector<double>& values, Visitor& visitor, const Font* font = nullptr,
               const char* title = "", const std::vector<CellGlyph>& glyphs = {});

// The same with the pull-outs of the slices in the order given (a slice may come again,
// as in a long session; one whose share is 0 is passed over), with no font and no title.
bool drawchart(const std::vector<double>& values, Visitor& visitor, const std::vector<int>& order);

// Checks that hold for every data set (scratch colours, the frame band, the legend, the
// area drawn on, slices with share 0, the geometry of every picture, the screen after each
// pull-out): a visitor that collects what breaks them, one line each.
class PropertyCheck : public Visitor {
  public:
    explicit PropertyCheck(std::vector<double> values);
    void firstpicture(const std::uint8_t* screen) override;
    void frame(int k, int index, double i, const std::uint8_t* screen) override;
    void held(int k, const std::uint8_t* screen) override;
    void after(int k, const std::uint8_t* screen) override;

    std::vector<std::string> faults;  // empty when every check held
    bool geometry = true;             // also run the classifier on the pies

  protected:
    void fault(const std::string& what);  // for checks of a subclass's own

  private:
    void checkband(const std::uint8_t* screen, const std::string& where);
    void checklegend(const std::uint8_t* screen, const std::string& where);
    void checkcolours(const std::uint8_t* screen, int x1, int y1, int x2, int y2,
                      const std::string& where);

    std::vector<double> values, shares;
    Screen first;
    int legendx2 = 0, legendy2 = 0;  // the legend's cells: (25, 23) to these
};

}  // namespace chart
