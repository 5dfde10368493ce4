// What a window manager's close button does: a WM_DELETE_WINDOW message to the window;
// and what a window tells the window manager about itself. Kept apart so that the tests
// never see Xlib's macros.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// False when the display cannot be opened.
bool askwindowtoclose(const std::string& display, unsigned long window);

// The window's icon (_NET_WM_ICON): its size and its pixels as 0xAARRGGBB, row by row.
struct WindowIcon {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};
std::optional<WindowIcon> windowicon(const std::string& display, unsigned long window);

// The minimum size the window asks the window manager for (WM_NORMAL_HINTS).
std::optional<std::pair<int, int>> minimumsize(const std::string& display, unsigned long window);
