#pragma once

// ramka (frame): the window from (x1, y1) to (x2, y2) with a frame band h pixels wide,
// the title name in the top band and the close box with its X in the top-left corner.
void ramka(int x1, int y1, int x2, int y2, int h, const char* name, const int* color);
