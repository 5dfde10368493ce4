// What the desktop tests drive the real program with: child processes, a virtual X server
// of their own, xdotool, and screenshots read back as RGB.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/process.h"

// Xvfb on a display number it chooses itself (-displayfd), for one test, with one screen
// of this size.
class XServer {
  public:
    XServer(int width, int height);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& display() const { return name; }
    EnvChanges env() const { return {{"DISPLAY", name}}; }

  private:
    Child server;
    std::string name;
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A top-level window: its X id, its place on the screen and its size.
struct WindowPlace {
    unsigned long id = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// The window of the program named program (its class, WM_CLASS: the window's title is the
// chart's) once it is shown, or nullopt after ms.
std::optional<WindowPlace> findwindow(const XServer& x, const std::string& program, int ms);
std::optional<WindowPlace> placeof(const XServer& x, unsigned long id);

// The window's pixels as the X server has them (xwd | convert); empty on failure.
Image screenshot(const XServer& x, unsigned long id);

// xdotool with these arguments; true when it succeeded.
bool xdotool(const XServer& x, const std::vector<std::string>& args);
