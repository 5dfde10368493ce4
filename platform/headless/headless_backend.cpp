#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/headless/png_writer.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_state.h"

HeadlessBackend::HeadlessBackend(HeadlessOptions options, std::vector<ScriptCommand> script)
    : options_(std::move(options)), script_(std::move(script)) {}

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
            return;
        }
        run(command);
    }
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
            break;
        case Kind::shot: {
            std::string reason;
            if (!writeindexedpng(command.file, kit::screen(), kit::screenwidth, kit::screenheight,
                                 &reason)) {
                fail(statuswritefailed, "cannot write " + command.file + ": " + reason);
            }
            break;
        }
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
    if (options_.framesdir.empty()) return;
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", frames_);
    std::string path = (std::filesystem::path(options_.framesdir) / name).string();
    std::string reason;
    if (!writeindexedpng(path, kit::screen(), kit::screenwidth, kit::screenheight, &reason)) {
        fail(statuswritefailed, "cannot write " + path + ": " + reason);
    }
}

void HeadlessBackend::exiting(int status) {
    note("exit " + std::to_string(status));
    if (!options_.log) return;
    std::FILE* log = std::exchange(options_.log, nullptr);
    if (std::fclose(log) != 0) {
        fail(statuswritefailed, "cannot write " + options_.logpath + ": " + std::strerror(errno));
    }
}
