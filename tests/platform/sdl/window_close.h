// What a window manager's close button does: a WM_DELETE_WINDOW message to the window;
// and what a window tells the window manager about itself: its icon, its minimum size,
// its name. Kept apart so that the tests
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

// The window's name as a window manager shows it (_NET_WM_NAME, UTF-8).
std::optional<std::string> windowname(const std::string& display, unsigned long window);

// The shown top-level windows named name (_NET_WM_NAME): a message box too, which has no
// class for xdotool to find it by, nor a name that xdotool can read.
std::vector<unsigned long> windowsnamed(const std::string& display, const std::string& name);
