#include "tests/support/headless_run.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A run that outlives this is stuck in a loop that never polls; the alarm ends it.
constexpr unsigned runseconds = 20;

std::string readfile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One folder per test program holds every run's folder. Only the process that made it
// removes it: a death-test child that exits through the same static destructors must not.
class RunFolders {
  public:
    ~RunFolders() {
        if (root_.empty() || getpid() != owner_ || std::getenv("PIECHART_KEEP_RUNS")) return;
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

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

RunFolders& runfolders() {
    static RunFolders folders;
    return folders;
}

int runprogram(const std::vector<std::string>& argv, const fs::path& dir, long filesizelimit) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::string out = (dir / "stdout.txt").string(), err = (dir / "stderr.txt").string();
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (chdir(dir.c_str()) != 0 || !std::freopen(out.c_str(), "w", stdout) ||
            !std::freopen(err.c_str(), "w", stderr)) {
            _exit(126);
        }
        if (filesizelimit > 0) {
            // Writes past the limit fail with EFBIG instead of raising SIGXFSZ.
            const rlimit limit = {static_cast<rlim_t>(filesizelimit),
                                  static_cast<rlim_t>(filesizelimit)};
            if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                _exit(126);
            }
        }
        alarm(runseconds);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

HeadlessRun runheadless(const std::string& script, const std::vector<std::string>& args,
                        bool withfont) {
    RunSetup setup;
    setup.withfont = withfont;
    setup.prepare = [&setup, &args](const std::string& dir) {
        setup.args = {"--log", (fs::path(dir) / "log.txt").string(), "--frames",
                      (fs::path(dir) / "frames").string()};
        setup.args.insert(setup.args.end(), args.begin(), args.end());
        return true;
    };
    return runheadless(script, setup);
}

HeadlessRun runheadless(const std::string& script, const RunSetup& setup) {
    HeadlessRun run;
    fs::path dir = runfolders().next();
    if (dir.empty()) {
        ADD_FAILURE() << "cannot make a temporary folder for the run";
        return run;
    }
    run.dir = dir.string();
    std::ofstream(dir / "script.txt", std::ios::binary) << script;
    if (setup.withfont) fs::copy_file(PIECHART_FONT_FILE, dir / "8x16.rk");
    if (setup.prepare && !setup.prepare(run.dir)) return run;

    std::vector<std::string> argv = {PIECHART_HEADLESS};
    argv.insert(argv.end(), setup.args.begin(), setup.args.end());
    argv.push_back(setup.scriptarg.empty() ? (dir / "script.txt").string() : setup.scriptarg);
    run.status = runprogram(argv, dir, setup.filesizelimit);

    run.log = readfile(dir / "log.txt");
    run.errors = readfile(dir / "stderr.txt");
    std::error_code missing;
    for (const fs::directory_entry& e : fs::directory_iterator(dir / "frames", missing)) {
        run.frames.push_back(e.path().string());
    }
    std::sort(run.frames.begin(), run.frames.end());
    return run;
}

IndexedImage shot(const HeadlessRun& run, const std::string& name) {
    IndexedImage image;
    if (!readindexedpng((fs::path(run.dir) / name).string(), &image)) {
        ADD_FAILURE() << "no readable picture " << name << " in " << run.dir
                      << "\nstderr: " << run.errors;
    }
    return image;
}

std::vector<std::string> loglines(const HeadlessRun& run) {
    std::vector<std::string> lines;
    std::istringstream in(run.log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

const char* fontfilepath() {
    return PIECHART_FONT_FILE;
}
