/*
 * Starts an Xvfb server and works with the windows on it by running xdotool, xwd and convert as
 * child processes. The XServer has to outlive its use by the other functions, which pass its env()
 * or display() to each tool. A window id found by class name leads to a place on the screen or to
 * a picture of the window. A server that does not start is an exception, while a tool that fails
 * gives false, nullopt or an empty image.
 */
#include "tests/platform/sdl/desktop_driver.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

XServer::XServer(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    // Only the read end is closed on exec: the server must inherit the write end, where -displayfd
    // makes it report the display number it chose.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -noreset: a server that resets whenever its last client leaves refuses connections
    // meanwhile, and xdotool's short connections come and go all the time.
    server = Child({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size, "-nolisten",
                    "tcp", "-noreset"},
                   {});
    // With this copy left open, the pipe would never reach end of file if the server died before
    // writing.
    close(fds[1]);
    const std::string number = readfor(fds[0], 10000);
    close(fds[0]);
    // The newline shows that the number is complete: "99\n" gives ":99", while a bare "9" could be
    // the start of a longer one.
    const auto end = number.find('\n');
    if (end == std::string::npos || end == 0) throw std::runtime_error("Xvfb did not start");
    name = ":" + number.substr(0, end);
}

// A server ended by a signal it handles cleans up its lock file and socket.
XServer::~XServer() {
    server.signal(SIGTERM);
    server.waitexit(3000);
}

bool xdotool(const XServer& x, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return runcommand(argv, x.env()).status == 0;
}

// Coordinates may be negative, for a window partly beyond the left or top edge; sizes may not.
std::optional<WindowPlace> placeof(const XServer& x, unsigned long id) {
    const Output out = runcommand({"xdotool", "getwindowgeometry", std::to_string(id)}, x.env());
    std::smatch position, size;
    if (out.status != 0 ||
        !std::regex_search(out.text, position, std::regex(R"(Position: (-?\d+),(-?\d+))")) ||
        !std::regex_search(out.text, size, std::regex(R"(Geometry: (\d+)x(\d+))")))
        return std::nullopt;
    return WindowPlace{id, std::stoi(position[1]), std::stoi(position[2]), std::stoi(size[1]),
                       std::stoi(size[2])};
}

std::optional<WindowPlace> findwindow(const XServer& x, const std::string& program, int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < deadline) {
        const Output out = runcommand(
            {"xdotool", "search", "--onlyvisible", "--classname", "^" + program + "$"}, x.env());
        // With several matches, stoul stops at the first line end and so takes the first id.
        if (out.status == 0 && !out.text.empty()) return placeof(x, std::stoul(out.text));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

Image screenshot(const XServer& x, unsigned long id) {
    const Output out = runcommand({"sh", "-c",
                                   "xwd -silent -display " + x.display() + " -id " +
                                       std::to_string(id) + " | convert xwd:- ppm:-"},
                                  {});
    // P6, width, height, maximum value, one white-space byte, then the RGB bytes; comments
    // from # to the end of the line may stand between the numbers.
    if (out.status != 0 || out.text.compare(0, 2, "P6") != 0) return {};
    std::size_t at = 2;
    std::vector<int> header;
    while (header.size() < 3) {
        for (;;) {
            while (at < out.text.size() && std::isspace(static_cast<unsigned char>(out.text[at])))
                ++at;
            if (at >= out.text.size() || out.text[at] != '#') break;
            // A comment with no line end leaves npos here, which ends both loops, and the missing
            // number then returns an empty image.
            at = out.text.find('\n', at);
        }
        std::size_t end = at;
        while (end < out.text.size() && std::isdigit(static_cast<unsigned char>(out.text[end])))
            ++end;
        if (end == at) return {};
        header.push_back(std::stoi(out.text.substr(at, end - at)));
        at = end;
    }
    // Exactly one byte is skipped, as the first pixel bytes may themselves look like white space.
    // After "P6\n2 1\n255\n" the pixels start at 11, and 17 bytes are needed.
    ++at;
    Image image;
    image.width = header[0];
    image.height = header[1];
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    // A maximum of 255 means one byte a channel, which the factor 3 relies on.
    if (header[2] != 255 || out.text.size() < at + 3 * count) return {};
    image.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(out.text.data() + at + 3 * i);
        image.pixels[i] = {p[0], p[1], p[2]};
    }
    return image;
}
