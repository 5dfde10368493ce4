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

// The screen, pointer included, with the kit's palette: a shot or a frame. Made fast, as
// a run may write thousands of them.
bool writescreen(const std::string& path, std::string* reason) {
    const auto colours = pngcolours(kit::palette());
    return writeindexedpng(path, {kit::screen(), kit::screenwidth, kit::screenheight, colours},
                           PngStyle::fast, reason);
}

}  // namespace

// With gif commands in the script the recording waits for the first of them; without any
// it covers the whole run.
HeadlessBackend::HeadlessBackend(HeadlessOptions options, std::vector<ScriptCommand> script)
    : options_(std::move(options)), script_(std::move(script)), gif_(std::move(options_.gif)) {
    if (gif_) recording_ = std::none_of(script_.begin(), script_.end(), marksgif);
}

// The screen as the program left it, for the GIF. The kit tells whether anything was
// drawn since the last look, so a poll that changes nothing costs no comparison.
void HeadlessBackend::record() {
    if (recording_ && !gif_->picture(kit::screen(), clock_, kit::takechanged()))
        fail(statuswritefailed, gif_->problem());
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
        case Kind::shot: {
            std::string reason;
            if (!writescreen(command.file, &reason)) {
                fail(statuswritefailed, "cannot write " + command.file + ": " + reason);
            }
            break;
        }
        case Kind::gif:
            togglegif();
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
    std::string path = (std::filesystem::path(options_.framesdir) / name).string();
    std::string reason;
    if (!writescreen(path, &reason)) {
        fail(statuswritefailed, "cannot write " + path + ": " + reason);
    }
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
