// A long session through piechart-headless: pull-outs of every slice in turn with hovers
// over other slices between them. It checks that every frame of every pull-out is free of
// the scratch colours, and that the runner's resident memory does not grow.
//
//   soak_run [--pullouts N] [--rss-slack-kb KB] [--no-rss-check] [--keep] [--runner PATH]
//
// The memory is read while the program stands still: at a mark the script writes two
// shots into two named pipes. The first shot tells that the mark is reached; the second
// keeps the program blocked in opening its pipe while /proc/PID/status is read, and
// lets it go on once the reading is done. The runner checks every frame in its memory
// (--frames-without) and says in its log which show a scratch colour; with --keep the
// frames are written as pictures too, checked as the run goes on and kept.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/builtin_chart.h"
#include "tests/support/headless_run.h"
#include "tests/support/png_image.h"
#include "tests/support/process.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int framesperpullout = 12;  // six out, six back
constexpr int measuredafter = 10;     // the reference mark: after the first ten pull-outs

struct Options {
    int pullouts = 2000;
    long rssslackkb = 1024;
    bool rsscheck = true;
    bool keep = false;
    std::string runner = PIECHART_HEADLESS;
};

// Halfway out along slice k's middle on its top face, as a hot spot whose sample point
// (x - 2, y - 2) lands there.
std::string moveonto(int k) {
    return chart::moveto(chart::sampling(chart::facepoint(k)));
}
const std::string tobackground = "move 100 300\n";

// Pull-outs after which the memory is read: the reference, a few on the way, the last.
std::vector<int> markpoints(int pullouts) {
    std::vector<int> out;
    for (int at : {measuredafter, 50, 100, 250, 500, 1000, 1500})
        if (at < pullouts) out.push_back(at);
    out.push_back(pullouts);
    return out;
}

std::string makescript(int pullouts, const std::vector<int>& marks) {
    std::string s = tobackground + "polls 1\n";
    std::size_t nextmark = 0;
    for (int i = 1; i <= pullouts; ++i) {
        const int k = (i - 1) % 8;
        // Hovers: two other slices, each long enough for the bar, then the background.
        s += moveonto((k + 3) % 8) + "polls 2\n" + moveonto((k + 5) % 8) + "polls 2\n";
        s += tobackground + "polls 1\n";
        // The pull-out, its hold, a press anywhere to send it back.
        s += moveonto(k) + "polls 1\npress\npolls 1\n";
        s += "release\npolls 3\npress 2\npolls 1\nrelease\n" + tobackground + "polls 1\n";
        if (nextmark < marks.size() && marks[nextmark] == i) {
            s += "shot arrived.pipe\nshot held.pipe\n";
            ++nextmark;
        }
    }
    return s + "key 27\npolls 1\n";
}

struct Memory {
    long rsskb = -1, hwmkb = -1;
};

Memory readmemory(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    Memory m;
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("VmRSS:")) m.rsskb = std::atol(line.c_str() + 6);
        if (line.starts_with("VmHWM:")) m.hwmkb = std::atol(line.c_str() + 6);
    }
    return m;
}

// The state letter of /proc/PID/stat: 'S' while it sleeps, which the runner only does
// when it waits for a reader of a pipe it shoots into.
char processstate(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto paren = text.rfind(')');
    return paren == std::string::npos || paren + 2 >= text.size() ? '?' : text[paren + 2];
}

// Reads one shot from the named pipe at path to its end, into file; false when the
// runner ends first.
bool takeshot(const fs::path& pipe, const fs::path& file, Child& runner) {
    const int fd = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    std::string bytes;
    bool done = false;
    while (!done) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) == 0) {
            if (!runner.running()) break;
            continue;
        }
        char buffer[65536];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) bytes.append(buffer, static_cast<std::size_t>(n));
        // A pipe reports hang-up only once a writer has come and gone.
        else if ((p.revents & POLLHUP) && n == 0)
            done = true;
    }
    close(fd);
    std::ofstream(file, std::ios::binary) << bytes;
    return done;
}

int scratchpixels(const IndexedImage& image) {
    int n = 0;
    for (std::uint8_t c : image.pixels) n += c == 20 || c == 21;
    return n;
}

// Checks frames in order while the runner writes them: frame n is whole once frame
// n + 1 exists or the runner has ended.
struct FrameCheck {
    int checked = 0, unreadable = 0, withscratch = 0, firstwithscratch = 0;
};

fs::path framepath(const fs::path& dir, int n) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", n);
    return dir / name;
}

void checkframes(const fs::path& dir, const std::atomic<bool>& ended, bool keep, FrameCheck* out) {
    for (int n = 1;; ++n) {
        const fs::path path = framepath(dir, n);
        for (;;) {
            const bool over = ended.load();  // read before looking: no frame comes after it
            if (fs::exists(framepath(dir, n + 1)) || (over && fs::exists(path))) break;
            if (over) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        IndexedImage frame;
        if (!readindexedpng(path.string(), &frame) || frame.width != 640 || frame.height != 480) {
            ++out->unreadable;
        } else if (scratchpixels(frame) > 0) {
            if (out->withscratch++ == 0) out->firstwithscratch = n;
        }
        ++out->checked;
        if (!keep) fs::remove(path);
    }
}

// The same check made by the runner in memory (--frames-without 20,21), read from its
// log: a "frame N" line for each frame, and a "frame N shows colour C" line after it for
// each scratch colour the frame holds.
FrameCheck checklog(const fs::path& log) {
    FrameCheck out;
    std::ifstream in(log);
    std::string line;
    int last = 0;
    while (std::getline(in, line)) {
        int n = 0;
        char rest = 0;
        if (std::sscanf(line.c_str(), "frame %d%c", &n, &rest) == 1) {
            ++out.checked;
        } else if (line.find(" shows colour ") != std::string::npos && n != last) {
            if (out.withscratch++ == 0) out.firstwithscratch = n;
            last = n;
        }
    }
    return out;
}

bool parse(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasvalue = i + 1 < argc;
        if (arg == "--pullouts" && hasvalue)
            o->pullouts = std::atoi(argv[++i]);
        else if (arg == "--rss-slack-kb" && hasvalue)
            o->rssslackkb = std::atol(argv[++i]);
        else if (arg == "--no-rss-check")
            o->rsscheck = false;
        else if (arg == "--keep")
            o->keep = true;
        else if (arg == "--runner" && hasvalue)
            o->runner = argv[++i];
        else
            return false;
    }
    return o->pullouts >= 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: soak_run [--pullouts N] [--rss-slack-kb KB] [--no-rss-check] [--keep] "
                     "[--runner PATH]\n");
        return 2;
    }
    std::string pattern = (fs::temp_directory_path() / "piechart-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    const fs::path dir = pattern;
    const fs::path frames = dir / "frames";
    fs::create_directory(frames);
    fs::copy_file(fontfilepath(), dir / "8x16.rk");
    if (mkfifo((dir / "arrived.pipe").c_str(), 0600) != 0 ||
        mkfifo((dir / "held.pipe").c_str(), 0600) != 0) {
        std::perror("mkfifo");
        return 2;
    }
    const std::vector<int> marks = markpoints(options.pullouts);
    std::ofstream(dir / "soak.script") << makescript(options.pullouts, marks);

    const auto started = Clock::now();
    ChildOptions inrunfolder;
    inrunfolder.cwd = dir.string();
    // The frames are checked in the runner's memory; kept, they are written and read back.
    std::vector<std::string> command = {options.runner, "--log", "soak.log"};
    if (options.keep)
        command.insert(command.end(), {"--frames", "frames"});
    else
        command.insert(command.end(), {"--frames-without", "20,21"});
    command.push_back("soak.script");
    Child runner = Child::start(command, inrunfolder);
    std::atomic<bool> ended{false};
    FrameCheck framecheck;
    std::thread checker;
    if (options.keep)
        checker = std::thread(checkframes, frames, std::cref(ended), true, &framecheck);

    bool ok = true;
    std::vector<Memory> measured;
    int shotswithscratch = 0;
    for (int at : marks) {
        const fs::path shotfile = dir / ("after" + std::to_string(at) + ".png");
        if (!takeshot(dir / "arrived.pipe", shotfile, runner)) {
            std::fprintf(stderr, "soak: the runner ended before pull-out %d\n", at);
            ok = false;
            break;
        }
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (processstate(runner.id()) != 'S' && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        measured.push_back(readmemory(runner.id()));
        if (!takeshot(dir / "held.pipe", dir / "held.png", runner)) {
            ok = false;
            break;
        }
        IndexedImage still;
        shotswithscratch += !readindexedpng(shotfile.string(), &still) || scratchpixels(still) > 0;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    std::optional<int> status = runner.waitexit(static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    if (!status) {
        runner.signal(SIGKILL);
        status = runner.wait();
    }
    ended = true;
    if (checker.joinable()) checker.join();
    if (!options.keep) framecheck = checklog(dir / "soak.log");
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

    std::printf("pull-outs %d, runner status %d, %.1f s\n", options.pullouts, status.value_or(-1),
                seconds);
    for (std::size_t i = 0; i < measured.size(); ++i)
        std::printf("after %5d pull-outs: VmRSS %6ld kB  VmHWM %6ld kB\n", marks[i],
                    measured[i].rsskb, measured[i].hwmkb);
    std::printf("frames checked %d of %d, unreadable %d, with colour 20 or 21: %d",
                framecheck.checked, framesperpullout * options.pullouts, framecheck.unreadable,
                framecheck.withscratch);
    if (framecheck.withscratch) std::printf(" (first: frame %d)", framecheck.firstwithscratch);
    std::printf("\nscreens at the marks with colour 20 or 21 (or unreadable): %d\n",
                shotswithscratch);

    ok = ok && status == 0 && measured.size() == marks.size();
    ok = ok && framecheck.checked == framesperpullout * options.pullouts;
    ok = ok && framecheck.unreadable == 0 && framecheck.withscratch == 0 && shotswithscratch == 0;
    if (ok && measured.size() >= 2) {
        const long growth = measured.back().rsskb - measured.front().rsskb;
        std::printf("VmRSS growth from pull-out %d to %d: %ld kB (allowed %ld kB%s)\n",
                    marks.front(), marks.back(), growth, options.rssslackkb,
                    options.rsscheck ? "" : ", not checked");
        ok = ok && (!options.rsscheck || growth <= options.rssslackkb);
    }
    if (options.keep)
        std::printf("kept %s\n", dir.c_str());
    else
        fs::remove_all(dir);
    std::printf("%s\n", ok ? "soak passed" : "soak FAILED");
    return ok ? 0 : 1;
}
