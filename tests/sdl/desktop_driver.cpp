/*
 * Runs outside programs and turns their output into values. Child forks and reaps one process, and
 * runcommand joins it to a pipe that readall drains up to a deadline. The window helpers pass
 * runcommand the DISPLAY of an XServer, which must therefore outlive their calls, and parse the
 * text that comes back. Failures in those helpers come back as false, nullopt or an empty image,
 * while a failed fork, temporary file or server start throws.
 */
#include "tests/sdl/desktop_driver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 128 + 9 = 137.
int decode(int raw) {
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// Reads fd to its end or until the deadline.
std::string readall(int fd, Clock::time_point deadline) {
    std::string text;
    char buffer[65536];
    for (;;) {
        // The time left is worked out anew on each pass, so a writer that trickles bytes can't
        // push the deadline back. Whatever arrived by then is returned.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

}  // namespace

// argv needs at least the program's name, which execvp looks up in PATH. A negative descriptor
// leaves the parent's stream in place. A failure in the child shows only as exit status 126
// (directory) or 127 (exec).
Child::Child(const std::vector<std::string>& argv, const EnvChanges& env, const std::string& cwd,
             int stdoutfd, int stderrfd) {
    pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        if (stdoutfd >= 0) dup2(stdoutfd, STDOUT_FILENO);
        if (stderrfd >= 0) dup2(stderrfd, STDERR_FILENO);
        for (const auto& [name, value] : env) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // _exit, unlike exit, skips the exit handlers and stdio buffers copied from the parent,
        // which would otherwise run or be flushed twice.
        _exit(127);
    }
}

// The process held so far is killed first. The source is left with pid -1, so its destructor can't
// kill the process handed over.
Child& Child::operator=(Child&& other) noexcept {
    if (this != &other) {
        kill();
        pid = std::exchange(other.pid, -1);
        status = other.status;
    }
    return *this;
}

Child::~Child() {
    kill();
}

void Child::kill() {
    // Once status is set the process has been reaped and its pid may belong to another one, so it
    // must not be signalled.
    if (pid > 0 && !status) {
        ::kill(pid, SIGKILL);
        int raw = 0;
        // Reaps the killed child, which would otherwise stay behind as a zombie.
        waitpid(pid, &raw, 0);
    }
    pid = -1;
}

std::optional<int> Child::waitexit(int ms) {
    // A process can be reaped only once, so later calls answer from the stored status.
    if (status || pid <= 0) return status;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int raw = 0;
        if (waitpid(pid, &raw, WNOHANG) == pid) {
            status = decode(raw);
            return status;
        }
        // The deadline is tested after the check, so ms = 0 still looks once, which running()
        // relies on.
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void Child::signal(int sig) {
    if (pid > 0 && !status) ::kill(pid, sig);
}

Output runcommand(const std::vector<std::string>& argv, const EnvChanges& env, int ms) {
    int fds[2];
    // Both ends close on exec, but dup2 in the child makes a standard output without that flag.
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    Child child(argv, env, {}, fds[1]);
    // The pipe reports its end only when no writer is left, so the parent's copy has to go before
    // reading.
    close(fds[1]);
    Output out;
    out.text = readall(fds[0], Clock::now() + std::chrono::milliseconds(ms));
    close(fds[0]);
    out.status = child.waitexit(ms).value_or(-1);
    return out;
}

Capture::Capture() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "piechart-capture-XXXXXX").string();
    fd_ = mkstemp(pattern.data());
    if (fd_ < 0) throw std::runtime_error("mkstemp failed");
    path_ = pattern;
}

Capture::~Capture() {
    close(fd_);
    unlink(path_.c_str());
}

std::string Capture::text() const {
    // A descriptor of its own starts reading at offset 0; fd_ shares its offset with the child
    // that writes through it.
    const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const std::string all = readall(fd, Clock::now() + std::chrono::seconds(2));
    close(fd);
    return all;
}

XServer::XServer(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    // Only the read end closes on exec. The server must inherit the write end, whose number it
    // gets on its command line.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -noreset: a server that resets whenever its last client leaves refuses connections
    // meanwhile, and xdotool's short connections come and go all the time.
    server = Child({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size, "-nolisten",
                    "tcp", "-noreset"},
                   {});
    close(fds[1]);
    const std::string number = readall(fds[0], Clock::now() + std::chrono::seconds(10));
    close(fds[0]);
    const auto end = number.find('\n');
    // The newline shows that the number arrived whole: "99" and a newline become ":99".
    if (end == std::string::npos || end == 0) throw std::runtime_error("Xvfb did not start");
    name = ":" + number.substr(0, end);
}

// A server ended by a signal it handles cleans up its lock file and socket.
XServer::~XServer() {
    server.signal(SIGTERM);
    // If it still runs after three seconds, the destructor of server kills it.
    server.waitexit(3000);
}

bool xdotool(const XServer& x, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return runcommand(argv, x.env()).status == 0;
}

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

std::optional<WindowPlace> findwindow(const XServer& x, const std::string& title, int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < deadline) {
        // The title is matched as a regular expression, anchored at both ends; stoul then takes
        // the first id printed.
        const Output out = runcommand(
            {"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, x.env());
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
            // Without a newline this gives npos, which ends the loop and leaves no digits to find,
            // so the image comes back empty.
            at = out.text.find('\n', at);
        }
        std::size_t end = at;
        while (end < out.text.size() && std::isdigit(static_cast<unsigned char>(out.text[end])))
            ++end;
        if (end == at) return {};
        header.push_back(std::stoi(out.text.substr(at, end - at)));
        at = end;
    }
    // Steps over the single white-space byte; skipping more could swallow pixel bytes that look
    // like spaces.
    ++at;
    Image image;
    image.width = header[0];
    image.height = header[1];
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    if (header[2] != 255 || out.text.size() < at + 3 * count) return {};
    image.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(out.text.data() + at + 3 * i);
        image.pixels[i] = {p[0], p[1], p[2]};
    }
    return image;
}
