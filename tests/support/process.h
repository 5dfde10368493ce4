// Child processes for the tests: a program run with its own working folder, environment
// and output files, or a part of the test program itself run in a forked copy (for code
// that reads its files from the folder it runs in, or ends the process). Tests never
// change their own working folder: the child gets one.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Environment changes for a child: a value sets the variable, nullopt removes it.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct ChildOptions {
    EnvChanges env;
    std::string cwd;            // the child's working folder; empty keeps the test's
    int stdoutfd = -1;          // standard output goes to this descriptor when set,
    std::string stdoutfile;     // or to this file when named
    std::string stderrfile;     // standard error goes to this file when named
    std::string stdinfile;      // standard input comes from this file when named
    unsigned alarmseconds = 0;  // a child still running after this long is ended (0: never)
    long filesizelimit = 0;     // bytes a file may grow to (0: no limit); writes past it fail
};

// A child process; the destructor kills it if it still runs. A child that cannot be set
// up as asked ends with status 126, a program that cannot be started with 127.
class Child {
  public:
    Child() = default;
    Child(const std::vector<std::string>& argv, const EnvChanges& env, const std::string& cwd = {},
          int stdoutfd = -1);
    // The program argv[0] (looked up in PATH when it names no folder) with these arguments.
    static Child start(const std::vector<std::string>& argv, const ChildOptions& options);
    // Runs body in a forked copy of the test program, which ends with status 0 when body
    // returns (125 when it throws) and passes through a status body exits with.
    static Child run(const std::function<void()>& body, const ChildOptions& options);
    Child(Child&& other) noexcept : pid(std::exchange(other.pid, -1)), status(other.status) {}
    Child& operator=(Child&& other) noexcept;
    ~Child();

    // The exit status (128 + the signal when a signal ended it), or nullopt if it still runs
    // after ms milliseconds.
    std::optional<int> waitexit(int ms);
    // The exit status, waiting as long as it takes (-1 when there is no child).
    int wait();
    bool running() { return !waitexit(0).has_value(); }
    void signal(int sig);
    pid_t id() const { return pid; }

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

// Reads fd to its end, or for ms milliseconds at most.
std::string readfor(int fd, int ms);

// A new empty folder for one run. One folder per test program holds them all; it is
// removed when the test program ends (kept when PIECHART_KEEP_RUNS is set).
std::string newrunfolder();

// The whole text of a file; empty when it cannot be read.
std::string readwholefile(const std::string& path);
