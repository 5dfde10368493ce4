#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/files/indexed_png.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"

namespace {

constexpr long frameheldms = 40;  // as long as the desktop shows each pull-out frame
constexpr long pollms = 10;       // a poll with nothing new: one GIF tick

bool marksgif(const ScriptCommand& command) {
    return command.kind == ScriptCommand::Kind::gif;
}

}  // namespace

// With gif commands in the script the recording waits for the first of them; without any
// it covers the whole run.
HeadlessBackend::HeadlessBackend(HeadlessOptions options, std::vector<ScriptCommand> script)
    : options_(std::move(options)), script_(std::move(script)), gif_(std::move(options_.gif)) {
    if (gif_) recording_ = std::none_of(script_.begin(), script_.end(), marksgif);
}

// The screen as the program left it, for the GIF. The kit tells whether anything was
// drawn since the last look, so a poll that changes nothing costs no comparison (nor a
// new copy without the pointer: the one made at the last look still stands).
void HeadlessBackend::record() {
    if (!recording_) return;
    const bool changed = kit::takechanged();
    const std::uint8_t* screen =
        options_.pointer ? kit::screen() : (changed || view_.empty() ? view() : view_.data());
    if (!gif_->picture(screen, clock_, changed)) fail(statuswritefailed, gif_->problem());
}

// The screen as the pictures show it: as it stands, or without the pointer.
const std::uint8_t* HeadlessBackend::view() {
    if (options_.pointer) return kit::screen();
    view_.resize(std::size_t(kit::screenwidth) * kit::screenheight);
    kit::screenwithoutpointer(view_.data());
    return view_.data();
}

// A shot or a frame: the screen as the pictures show it, each pixel scale x scale.
void HeadlessBackend::writepicture(const std::string& path) {
    const std::uint8_t* picture = view();
    const int s = options_.scale, w = kit::screenwidth * s, h = kit::screenheight * s;
    if (s > 1) {
        larger_.resize(std::size_t(w) * h);
        std::uint8_t* out = larger_.data();
        for (int y = 0; y < kit::screenheight; ++y, out += std::size_t(w) * s) {
            const std::uint8_t* row = picture + std::size_t(y) * kit::screenwidth;
            for (int x = 0; x < kit::screenwidth; ++x) std::memset(out + x * s, row[x], s);
            for (int copy = 1; copy < s; ++copy) std::memcpy(out + std::size_t(copy) * w, out, w);
        }
        picture = larger_.data();
    }
    // With the kit's palette, made fast, as a run may write thousands of them.
    const auto colours = pngcolours(kit::palette());
    std::string reason;
    if (!writeindexedpng(path, {picture, w, h, colours}, PngStyle::fast, &reason))
        fail(statuswritefailed, "cannot write " + path + ": " + reason);
}

// The pointer goes onto the pixel of this colour that lies deepest inside its colour
// (the most steps of eight neighbours away from any other), the first such in reading
// order: well inside a slice's face where it has one, on its legend label where it is too
// thin to show in the pie. The event loop reads the pixel two left of and two above the
// hot spot, which no image of the pointer covers.
void HeadlessBackend::onto(int colour) {
    const int w = kit::screenwidth, h = kit::screenheight;
    view_.resize(std::size_t(w) * h);
    kit::screenwithoutpointer(view_.data());
    std::vector<std::uint16_t> depth(std::size_t(w) * h, 0);  // at most 320
    const auto at = [&](int x, int y) -> int {
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : depth[std::size_t(y) * w + x];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (view_[std::size_t(y) * w + x] == colour)
                depth[std::size_t(y) * w + x] = static_cast<std::uint16_t>(
                    1 + std::min({at(x - 1, y), at(x - 1, y - 1), at(x, y - 1), at(x + 1, y - 1)}));
    int best = 0, bestx = 0, besty = 0;
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            std::uint16_t& d = depth[std::size_t(y) * w + x];
            if (d == 0) continue;
            d = static_cast<std::uint16_t>(std::min<int>(
                d, 1 + std::min({at(x + 1, y), at(x + 1, y + 1), at(x, y + 1), at(x - 1, y + 1)})));
            if (d >= best) best = d, bestx = x, besty = y;
        }
    if (best == 0)
        fail(statuswritefailed, "no pixel of colour " + std::to_string(colour) + " to press");
    kit::pointermoved(bestx + 2, besty + 2);
}

void HeadlessBackend::togglegif() {
    if (!gif_) return;
    if (recording_ && !gif_->stop(clock_)) fail(statuswritefailed, gif_->problem());
    recording_ = !recording_;
    record();
}

void HeadlessBackend::wait(int ms) {
    note("delay " + std::to_string(ms));
    clock_ += std::max(ms, 0);
}

void HeadlessBackend::note(const std::string& line) {
    if (!options_.log) return;
    // Flushed at each line, so a run cut short still leaves its events and a log that
    // cannot be written shows at the event that did not reach it.
    if (std::fprintf(options_.log, "%s\n", line.c_str()) < 0 || std::fflush(options_.log) != 0) {
        logfailed(errno);
    }
}

// The run ends like one whose picture cannot be written; the log is given up first, so
// the exit is not noted into it.
void HeadlessBackend::logfailed(int error) {
    std::fclose(options_.log);
    options_.log = nullptr;
    fail(statuswritefailed, "cannot write " + options_.logpath + ": " + std::strerror(error));
}

void HeadlessBackend::fail(int status, const std::string& message) {
    std::fprintf(stderr, "piechart-headless: %s\n", message.c_str());
    exitprogram(status);
}

// Every command but polls takes effect inside the call that reaches it; polls lets this
// call and the next N - 1 return, and the script goes on after them.
void HeadlessBackend::pollpointer() {
    ++calls_;
    clock_ += pollms;
    record();  // what the program drew since the last poll
    if (held_ > 0) {
        --held_;
        return;
    }
    if (next_ == script_.size()) {
        fail(statusranout, "the script ran out at mousestatus call " + std::to_string(calls_) +
                               " while the program still polls");
    }
    while (next_ < script_.size()) {
        const ScriptCommand& command = script_[next_++];
        if (command.kind == ScriptCommand::Kind::polls) {
            held_ = command.a - 1;
            break;
        }
        run(command);
    }
    record();  // what the commands changed, a moved pointer, shows from now on
}

void HeadlessBackend::run(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::move:
            kit::pointermoved(std::clamp(command.a, 0, kit::screenwidth - 1),
                              std::clamp(command.b, 0, kit::screenheight - 1));
            break;
        case Kind::press:
            kit::pointerbuttons(command.a);
            break;
        case Kind::release:
            kit::pointerbuttons(0);
            break;
        case Kind::key:
            keys_.push_back(command.a);
            if (command.b >= 0) keys_.push_back(command.b);
            break;
        case Kind::shot:
            writepicture(command.file);
            break;
        case Kind::gif:
            togglegif();
            break;
        case Kind::onto:
            onto(command.a);
            break;
        case Kind::polls:
            break;
    }
}

int HeadlessBackend::readkey() {
    if (keys_.empty()) return 0;  // the program reads a key only after kbhit said one waits
    int code = keys_.front();
    keys_.pop_front();
    note("getch " + std::to_string(code));
    return code;
}

void HeadlessBackend::frame() {
    ++frames_;
    note("frame " + std::to_string(frames_));
    // Checked in memory, so a long run needs no picture written and read back.
    const std::uint8_t* screen = kit::screen();
    const std::size_t bytes = std::size_t(kit::screenwidth) * kit::screenheight;
    for (int c : options_.without) {
        const void* at = std::memchr(screen, c, bytes);
        if (at == nullptr) continue;
        const auto i = static_cast<const std::uint8_t*>(at) - screen;
        note("frame " + std::to_string(frames_) + " shows colour " + std::to_string(c) + " at " +
             std::to_string(i % kit::screenwidth) + " " + std::to_string(i / kit::screenwidth));
    }
    record();
    clock_ += frameheldms;
    if (options_.framesdir.empty()) return;
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", frames_);
    writepicture((std::filesystem::path(options_.framesdir) / name).string());
}

// A GIF that cannot be finished turns the run's status into a failed write.
void HeadlessBackend::exiting(int status) {
    if (exiting_) return;
    exiting_ = true;
    if (gif_ && status != statuswritefailed && !gif_->finish(clock_)) {
        std::fprintf(stderr, "piechart-headless: %s\n", gif_->problem().c_str());
        status = statuswritefailed;
    }
    gif_.reset();
    note("exit " + std::to_string(status));
    if (options_.log) {
        std::FILE* log = std::exchange(options_.log, nullptr);
        if (std::fclose(log) != 0) {
            fail(statuswritefailed,
                 "cannot write " + options_.logpath + ": " + std::strerror(errno));
        }
    }
    if (status == statuswritefailed) std::exit(status);
}
