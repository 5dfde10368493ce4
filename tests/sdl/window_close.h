// What a window manager's close button does: a WM_DELETE_WINDOW message to the window.
// Kept apart so that the tests never see Xlib's macros.
#pragma once

#include <string>

// False when the display cannot be opened.
bool askwindowtoclose(const std::string& display, unsigned long window);
