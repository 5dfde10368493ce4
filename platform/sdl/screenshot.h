// The desktop's screenshot: the kit's screen, pointer included, as an 8-bit indexed PNG
// with the palette, in the user's pictures folder under a name that is never taken twice.
#pragma once

#include <string>

// The folder pictures go to: XDG_PICTURES_DIR (from the environment or the user's
// user-dirs.dirs), else the home folder, else the current folder.
std::string picturesfolder();

// path as a person reads it: ~/... for a path in the home folder (HOME), else as it is.
std::string homeshortened(const std::string& path);

// Writes the screen into folder as piechart-YYYY-MM-DD-HHMMSS.png (-2, -3, ... when that
// name is taken): under a temporary name first, then moved to a name no file has, never
// over one (platform/files/output_file.h). True with the path in saved, or false with one
// line in problem; no file is left on failure.
bool savescreenshot(const std::string& folder, std::string* saved, std::string* problem);

// The embedded window icon (docs/icon.png) as 128 x 128 RGBA pixels, row by row; empty
// if it cannot be decoded.
std::string windowiconrgba(int* width, int* height);
