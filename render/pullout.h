// The pull-out's drawing, in the phases the app's movingleft2 calls around its hold: the
// slice slides out, the app waits for a button, the slice slides back. Nothing here reads
// input or draws the legend.
#pragma once

#include "platform/kit/kit.h"
#include "render/chart.h"
#include "render/geometry.h"

// A pull-out under way: slice k, and the block that holds the pie without it (the pie's
// box with a margin of a pixel, saved at (xc - rx - 1, yc - ry - 1)), which every frame
// puts back.
struct Pullout {
    int k = -1;
    RasterBlock* rest = nullptr;
};

// The out-phase: clears the pie's area, draws the pie again without slice k, saves it in
// a block and slides the slice out along its middle angle in six frames, the last with it
// 2.5 radii out. False when the machine has no memory for the block: the pie without the
// slice stays drawn and nothing more happens. Not animated, only the last frame is drawn.
bool slideout(const Chart& chart, int k, Pullout* pullout, bool animated = true);

// The back-phase: six frames back to where the slice started, then the pie's box cleared
// for the whole pie to be drawn again. Not animated, only the last frame is drawn, with
// the slice at home.
void slideback(const Chart& chart, const Pullout& pullout, bool animated = true);

// Where the slice held out lies between the phases: the box of its top face's ellipse
// and the rim below, with a pixel's margin, 2.5 radii out. Its outlines stay inside it and
// its fills are never let out of it, so whatever keeps out of the box leaves it whole.
pie::Box heldbox(const Chart& chart, const Pullout& pullout);

// Gives the block back.
void endpullout(Pullout* pullout);
