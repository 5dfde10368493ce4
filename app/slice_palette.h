// The colours the slices are shown in: the standard VGA palette's, as the original shows
// them, or the contrast palette, for readers with low vision or a colour-vision
// deficiency. Only the colours of palette indices 1 to 12 differ; every index stays where
// the program draws it, so the event loop tells the slices apart as before.
#pragma once

#include <string>

enum class SlicePalette { standard, contrast };

// Loads the palette's slice colours into the kit's palette. The backends take the colours
// when they are made: a program calls it before it makes its backend.
void useslicepalette(SlicePalette palette);

// The palettes by the names the command line and the page give them: "default" and
// "contrast". False for any other name.
bool slicepalettenamed(const std::string& name, SlicePalette* palette);
