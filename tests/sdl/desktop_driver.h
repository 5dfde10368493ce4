// What the desktop tests drive the real program with: child processes, a virtual X server
// of their own, xdotool, and screenshots read back as RGB.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Environment changes for a child: a value sets the variable, nullopt removes it.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A child process; the destructor kills it if it still runs.
class Child {
  public:
    Child() = default;
    Child(const std::vector<std::string>& argv, const EnvChanges& env, const std::string& cwd = {},
          int stdoutfd = -1, int stderrfd = -1);
    Child(Child&& other) noexcept : pid(std::exchange(other.pid, -1)), status(other.status) {}
    Child& operator=(Child&& other) noexcept;
    ~Child();

    // The exit status (128 + the signal when a signal ended it), or nullopt if it still runs
    // after ms milliseconds.
    std::optional<int> waitexit(int ms);
    bool running() { return !waitexit(0).has_value(); }
    void signal(int sig);

  private:
    void kill();
    pid_t pid = -1;
    std::optional<int> status;
};

// Runs a command to its end (killed after ms) and returns its status and standard output.
struct Output {
    int status = -1;
    std::string text;
};
Output runcommand(const std::vector<std::string>& argv, const EnvChanges& env, int ms = 10000);

// A file that a child writes its stdout or stderr into, read back once it has ended; it
// is removed with the object.
class Capture {
  public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    int fd() const { return fd_; }
    std::string text() const;

  private:
    std::string path_;
    int fd_ = -1;
};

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

// The window named title once it is shown, or nullopt after ms.
std::optional<WindowPlace> findwindow(const XServer& x, const std::string& title, int ms);
std::optional<WindowPlace> placeof(const XServer& x, unsigned long id);

// The window's pixels as the X server has them (xwd | convert); empty on failure.
Image screenshot(const XServer& x, unsigned long id);

// xdotool with these arguments; true when it succeeded.
bool xdotool(const XServer& x, const std::vector<std::string>& args);
