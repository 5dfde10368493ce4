// The desktop program's words to a user without a terminal. Started from a file manager or
// a menu, its standard error goes to a log nobody reads, so a refusal or a failed start-up
// check, said there as anywhere, is also shown in a message box.
#pragma once

#include <string>

// Writes line ("piechart: what went wrong") on standard error; then, when standard error
// is no terminal and the environment names a display (DISPLAY or WAYLAND_DISPLAY), shows
// what went wrong in a message box under the program's name and returns once the user
// has closed it. A box that cannot be shown leaves the line on standard error alone, as
// PIECHART_MESSAGE_BOX=0 does (for scripts that keep standard error on a desktop).
void telldesktop(const std::string& line);

// The message box's text for line: what follows the program's name, broken at spaces
// into lines of at most columns characters (a longer word keeps a line of its own).
std::string messageboxtext(const std::string& line, const std::string& program, int columns);
