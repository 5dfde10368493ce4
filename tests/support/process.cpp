/*
 * Starts child processes by fork, either to exec a program or to run a function in the copy, and
 * collects how they end. Both ways prepare the child through setup before its own work and hand
 * the parent a Child that owns the pid. Once a status is stored, the pid is not waited for or
 * signalled again, since the system may give it to another process. Command output comes back
 * through a pipe read against a deadline.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Folds both kinds of ending into one number as shells do: exit 3 gives 3, a SIGKILL (9) gives
// 137.
int decode(int raw) {
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// Reads fd to its end or until the deadline.
std::string readall(int fd, Clock::time_point deadline) {
    std::string text;
    char buffer[65536];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Less than a millisecond left rounds down to 0 and ends the loop; what was read so far is
        // still returned.
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// In the forked child: everything the options ask for before the child's own work.
bool setup(const ChildOptions& o) {
    // The folder changes first, so relative names of the files below are resolved inside it.
    if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0) return false;
    if (o.stdoutfd >= 0 && dup2(o.stdoutfd, STDOUT_FILENO) < 0) return false;
    if (!o.stdoutfile.empty() && !std::freopen(o.stdoutfile.c_str(), "w", stdout)) return false;
    if (!o.stderrfile.empty() && !std::freopen(o.stderrfile.c_str(), "w", stderr)) return false;
    if (!o.stdinfile.empty() && !std::freopen(o.stdinfile.c_str(), "r", stdin)) return false;
    for (const auto& [name, value] : o.env) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    if (o.filesizelimit > 0) {
        // Writes past the limit fail with EFBIG instead of raising SIGXFSZ.
        const rlimit limit = {static_cast<rlim_t>(o.filesizelimit),
                              static_cast<rlim_t>(o.filesizelimit)};
        // An ignored signal and the limit both outlast exec, so they hold for the started program
        // too.
        if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return false;
        }
    }
    // A pending alarm also survives exec; unless the program handles SIGALRM (14), it ends with
    // status 142.
    if (o.alarmseconds > 0) alarm(o.alarmseconds);
    return true;
}

// One folder per test program holds every run's folder. Only the process that made it
// removes it: a forked child that exits through the same static destructors must not.
class RunFolders {
  public:
    ~RunFolders() {
        if (root_.empty() || getpid() != owner_ || std::getenv("PIECHART_KEEP_RUNS")) return;
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // The root is made on the first call, and later calls only count up: run1, run2. An empty path
    // means the root could not be made; the next call tries again.
    fs::path next() {
        if (root_.empty()) {
            std::string pattern = (fs::temp_directory_path() / "piechart-runs-XXXXXX").string();
            if (!mkdtemp(pattern.data())) return {};
            root_ = pattern;
            owner_ = getpid();
        }
        fs::path dir = root_ / ("run" + std::to_string(++count_));
        fs::create_directory(dir);
        return dir;
    }

  private:
    fs::path root_;
    pid_t owner_ = 0;
    int count_ = 0;
};

}  // namespace

Child Child::start(const std::vector<std::string>& argv, const ChildOptions& options) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::fflush(nullptr);  // nothing buffered is written twice
    Child child;
    child.pid = fork();
    if (child.pid < 0) throw std::runtime_error("fork failed");
    if (child.pid == 0) {
        // _exit skips the static destructors and stdio buffers copied from the test program.
        if (!setup(options)) _exit(126);
        execvp(args[0], args.data());
        _exit(127);
    }
    return child;
}

Child::Child(const std::vector<std::string>& argv, const EnvChanges& env, const std::string& cwd,
             int stdoutfd) {
    ChildOptions options;
    options.env = env;
    options.cwd = cwd;
    options.stdoutfd = stdoutfd;
    *this = start(argv, options);
}

Child Child::run(const std::function<void()>& body, const ChildOptions& options) {
    std::fflush(nullptr);
    Child child;
    child.pid = fork();
    if (child.pid < 0) throw std::runtime_error("fork failed");
    if (child.pid == 0) {
        if (!setup(options)) _exit(126);
        try {
            body();
        } catch (...) {
            std::fflush(nullptr);
            _exit(125);
        }
        // _exit does not flush, so what body printed is written out here first.
        std::fflush(nullptr);
        _exit(0);
    }
    return child;
}

Child& Child::operator=(Child&& other) noexcept {
    if (this != &other) {
        // The child held so far is ended before its pid is overwritten, or nothing would reap it.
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
    if (pid > 0 && !status) {
        ::kill(pid, SIGKILL);
        int raw = 0;
        // Reaps the killed child, which would otherwise stay a zombie.
        waitpid(pid, &raw, 0);
    }
    pid = -1;
}

std::optional<int> Child::waitexit(int ms) {
    if (status || pid <= 0) return status;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int raw = 0;
        // Tried before the deadline check, so ms of 0 still sees a child that has already ended.
        if (waitpid(pid, &raw, WNOHANG) == pid) {
            status = decode(raw);
            return status;
        }
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int Child::wait() {
    if (status || pid <= 0) return status.value_or(-1);
    int raw = 0;
    while (waitpid(pid, &raw, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    status = decode(raw);
    return *status;
}

void Child::signal(int sig) {
    if (pid > 0 && !status) ::kill(pid, sig);
}

Output runcommand(const std::vector<std::string>& argv, const EnvChanges& env, int ms) {
    int fds[2];
    // The flag keeps both pipe ends out of the program; the copy dup2 makes on its standard output
    // does not carry it.
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    Child child(argv, env, {}, fds[1]);
    // The read end reaches its end only when every write end is closed, the parent's included.
    close(fds[1]);
    Output out;
    out.text = readall(fds[0], Clock::now() + std::chrono::milliseconds(ms));
    close(fds[0]);
    // The wait gets ms of its own after the reading. A child still running gives -1 and is killed
    // as child goes out of scope.
    out.status = child.waitexit(ms).value_or(-1);
    return out;
}

std::string readfor(int fd, int ms) {
    return readall(fd, Clock::now() + std::chrono::milliseconds(ms));
}

std::string newrunfolder() {
    static RunFolders folders;
    return folders.next().string();
}

std::string readwholefile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
