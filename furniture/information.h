#pragma once

// information: shows (show != 0) or erases (show = 0) the information bar along the
// bottom of the window, the slice's name text in black on the slice's colour.
void information(const char* text, int color, int bkcolor, int x1, int x2, int y2, int show);
