// The runner's stand-in for the machine: the hardware the start-up checks, input fed
// from the script at each mousestatus call, the platform events written to a log and
// the shown frames saved as pictures. No window and no waiting.
#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/gif_recorder.h"
#include "platform/headless/script.h"
#include "platform/kit/backend.h"

struct HeadlessOptions {
    bool adapter = true;       // --adapter none clears it
    int videomemorykb = 1024;  // --video-memory KB
    bool mouse = true;         // --no-mouse clears it
    std::string framesdir;     // --frames DIR, empty: frames are not kept
    std::FILE* log = nullptr;  // --log FILE, nullptr: no log
    std::string logpath;       // its name, for the message when it cannot be written
    std::string gifpath;       // --gif FILE, empty: no animation kept
    bool blockmemory = true;   // --no-block-memory clears it: every block request fails
    std::vector<int> without;  // --frames-without C,C...: colours each frame is checked for
    int scale = 1;             // --scale N: each picture written N times as wide and high
    bool pointer = true;       // false: the pictures (shots, the GIF) leave the pointer out

    // The recording of gifpath, opened by main before the run.
    std::unique_ptr<GifRecorder> gif;
};

class HeadlessBackend : public kit::Backend {
  public:
    HeadlessBackend(HeadlessOptions options, std::vector<ScriptCommand> script);

    int adapter() override { return options_.adapter ? 1 : 0; }
    int videomemorykb() override { return options_.adapter ? options_.videomemorykb : 0; }
    bool pointerdriver() override { return options_.mouse; }
    const char* adapterproblem() override { return "--adapter none was given"; }
    const char* pointerproblem() override { return "--no-mouse was given"; }

    void graphicsmode() override { note("res640"); }
    void setmode(int mode) override { note("videomodeset " + std::to_string(mode)); }
    void pointerstart(int, int) override { note("mouseenter"); }
    void pointerstop() override { note("mouseexit"); }
    void pollpointer() override;
    void pointerplaced(int x, int y) override {
        note("mouseplace " + std::to_string(x) + " " + std::to_string(y));
    }

    bool keywaiting() override { return !keys_.empty(); }
    int readkey() override;

    void toneon(int hz) override { note("sound " + std::to_string(hz)); }
    void toneoff() override { note("nosound"); }
    void wait(int ms) override;

    void* blockmemory(std::size_t bytes) override {
        return options_.blockmemory ? Backend::blockmemory(bytes) : nullptr;
    }

    void frame() override;
    void exiting(int status) override;

  private:
    void note(const std::string& line);
    [[noreturn]] void logfailed(int error);
    void run(const ScriptCommand& command);
    [[noreturn]] void fail(int status, const std::string& message);
    void record();
    void togglegif();
    const std::uint8_t* view();
    void writepicture(const std::string& path);
    void onto(int colour);

    HeadlessOptions options_;
    std::vector<ScriptCommand> script_;
    std::size_t next_ = 0;  // the next script command
    int held_ = 0;          // further mousestatus calls a polls command still holds
    long calls_ = 0;        // mousestatus calls so far
    int frames_ = 0;
    std::deque<int> keys_;
    std::vector<std::uint8_t> view_;    // the screen without the pointer, when pictures are so
    std::vector<std::uint8_t> larger_;  // a picture enlarged by the scale

    // The run's own clock, for the GIF's delays: nothing waits, but a frame is held as long
    // as on the desktop, a delay as long as it asks, and a poll one GIF tick.
    long clock_ = 0;
    std::unique_ptr<GifRecorder> gif_;
    bool recording_ = false;
    bool exiting_ = false;
};

// Exit statuses of the runner's own, beside the program's 0 and 1.
inline constexpr int statusbadscript = 2;    // malformed script or arguments
inline constexpr int statusranout = 3;       // the script ran out while the program polls
inline constexpr int statuswritefailed = 4;  // a shot, frame, the GIF or the log failed
