#include "app/slice_palette.h"

#include "platform/kit/kit_state.h"

namespace {

// Slice i's colour is palette index i + 1, as DAC values (6 bits a channel, so the
// original adapter could load them too). Light colours on the even slices and dark ones on
// the odd: every colour is at least 4.5:1 against black (the legend's background, the
// bar's text, the pie's outlines), each slice at least 3:1 against the next and slice 0
// against every odd one (the last of an even number of slices), and any two at least 12
// apart in CIEDE2000 with typical vision and under simulated protanopia, deuteranopia and
// tritanopia. tools/palette_search.cpp found them (it tells how).
constexpr unsigned char contrastdac[12][3] = {
    {63, 63, 52},  // 1: #ffffd3, cream
    {46, 32, 23},  // 2: #ba825d, tan
    {52, 63, 63},  // 3: #d3ffff, pale cyan
    {11, 32, 29},  // 4: #2c8275, teal
    {51, 51, 63},  // 5: #cfcfff, lavender
    {49, 17, 27},  // 6: #c7456d, rose
    {52, 63, 11},  // 7: #d3ff2c, lime
    {46, 2, 62},   // 8: #ba08fb, violet
    {56, 50, 48},  // 9: #e3cbc3, pale pink
    {27, 28, 39},  // 10: #6d719e, slate blue
    {30, 57, 33},  // 11: #79e786, light green
    {29, 30, 5},   // 12: #757914, olive
};

}  // namespace

void useslicepalette(SlicePalette palette) {
    kit::standardpalette();
    if (palette != SlicePalette::contrast) return;
    for (int i = 0; i < 12; ++i)
        kit::setdaccolour(i + 1, contrastdac[i][0], contrastdac[i][1], contrastdac[i][2]);
}

bool slicepalettenamed(const std::string& name, SlicePalette* palette) {
    if (name == "default") {
        *palette = SlicePalette::standard;
    } else if (name == "contrast") {
        *palette = SlicePalette::contrast;
    } else {
        return false;
    }
    return true;
}
