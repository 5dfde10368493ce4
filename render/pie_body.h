#pragma once

#include "render/chart.h"

// diagrammawithoutpart1 (diagramma = chart): the solid pie of the chart's first count
// slices, slice i in color[i] with outlines in coloroflines. Slices run counter-clockwise from the
// rightmost point, so the first lie at the back and the later ones at the front, where
// the side wall shows. The first pass outlines everything in the scratch colour 20 and
// fills the wall pieces inside those lines; the cut face at the end of the drawn part is
// filled next when it turns towards the viewer; the second pass draws the top faces again
// and every outline in coloroflines, which covers each line of 20.
void diagrammawithoutpart1(const Chart& chart, int count);
