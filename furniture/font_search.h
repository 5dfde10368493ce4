// Where the screen font is looked for: the file the user named, or else 8x16.rk in the
// current folder, as the original read it, and then in the installed data folder, so an
// installed program finds its font from any folder.
#pragma once

#include <string>
#include <vector>

#include "platform/kit/kit.h"

inline constexpr char fontfilename[] = "8x16.rk";

// The places to look, in order: chosen alone when it is given; else 8x16.rk in the current
// folder and then, when datafolder is given, in that folder.
std::vector<std::string> fontplaces(const std::string& chosen, const std::string& datafolder);

// Reads the font record from the first of places that exists (a single place is read
// whether it exists or not). False with one line in problem: the file found and why it is
// refused, or, when no place has one, the folders looked in.
bool findfont(const std::vector<std::string>& places, Font* font, std::string* problem);
