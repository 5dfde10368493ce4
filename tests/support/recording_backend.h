// A backend for in-process tests: it writes down, in order, what the kit asks of it,
// feeds scripted pointer and key input, and keeps the screen at the moments a test asks
// about. The entries: "graphicsmode", "setmode M", "pointerstart X Y", "pointerstop",
// "poll", "toneon HZ", "toneoff", "wait MS", "frame", "exiting STATUS". What the chart in
// words tells has a list of its own (told).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/kit/backend.h"
#include "platform/kit/kit_state.h"

class RecordingBackend : public kit::Backend {
  public:
    using Screen = std::vector<std::uint8_t>;

    std::vector<std::string> log;
    // Called with each entry once it is written, before the kit goes on: a test acts
    // between two polls, or a death test's child tells on stderr what happened.
    std::function<void(const std::string&)> onevent;

    // The hardware the start-up checks for.
    int adaptervalue = 1, memory = 1024;
    bool mouse = true;

    // Every poll reports the motion to (movex, movey) when move is set, then the button
    // bits: none for the first idlepolls polls, buttons from then on.
    bool move = false;
    int movex = 0, movey = 0, buttons = 0;
    int idlepolls = 0;
    int pollcount = 0;

    // describechart's "chart TITLE: NAME VALUE SHARE, ..." (the share to four decimals) and
    // announce's "named K", "pulledout K", "back K", in order.
    std::vector<std::string> told;

    // Keys waiting, read from the front.
    std::deque<int> keys;

    // Where screen blocks' memory comes from.
    void* (*allocator)(std::size_t) = std::malloc;
    std::vector<void*> held;  // blocks given out and not given back

    // The screen at every poll, tone and frame, while keepscreens is set.
    bool keepscreens = false;
    std::vector<Screen> polls, tones, frames;

    int adapter() override { return adaptervalue; }
    int videomemorykb() override { return memory; }
    bool pointerdriver() override { return mouse; }
    void graphicsmode() override { note("graphicsmode"); }
    void setmode(int m) override { note("setmode " + std::to_string(m)); }
    void pointerstart(int x, int y) override {
        note("pointerstart " + std::to_string(x) + " " + std::to_string(y));
    }
    void pointerstop() override { note("pointerstop"); }
    void pollpointer() override {
        ++pollcount;
        note("poll");
        keep(polls);
        if (move) kit::pointermoved(movex, movey);
        kit::pointerbuttons(pollcount > idlepolls ? buttons : 0);
    }
    bool keywaiting() override { return !keys.empty(); }
    int readkey() override {
        if (keys.empty()) return 0;
        const int key = keys.front();
        keys.pop_front();
        return key;
    }
    void toneon(int hz) override {
        note("toneon " + std::to_string(hz));
        keep(tones);
    }
    void toneoff() override { note("toneoff"); }
    void wait(int ms) override { note("wait " + std::to_string(ms)); }
    void* blockmemory(std::size_t bytes) override {
        void* block = allocator(bytes);
        if (block != nullptr) held.push_back(block);
        return block;
    }
    void releaseblock(void* block) override {
        std::erase(held, block);
        std::free(block);
    }
    void frame() override {
        note("frame");
        keep(frames);
    }
    void exiting(int status) override { note("exiting " + std::to_string(status)); }
    void describechart(const char* title, const char* const* names, const double* values,
                       const double* shares, int n) override {
        std::string words = std::string("chart ") + title + ":";
        for (int i = 0; i < n; ++i) {
            char share[32];
            std::snprintf(share, sizeof share, "%.4f", shares[i]);
            words += std::string(i == 0 ? " " : ", ") + names[i] + " " +
                     std::to_string(static_cast<int>(values[i])) + " " + share;
        }
        told.push_back(words);
    }
    void announce(SliceEvent what, int k) override {
        const char* kind = what == SliceEvent::named       ? "named "
                           : what == SliceEvent::pulledout ? "pulledout "
                                                           : "back ";
        told.push_back(kind + std::to_string(k));
    }

    // The log with runs of one entry written once with their count: "frame x6".
    std::vector<std::string> runs() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < log.size();) {
            std::size_t j = i;
            while (j < log.size() && log[j] == log[i]) ++j;
            out.push_back(j - i == 1 ? log[i] : log[i] + " x" + std::to_string(j - i));
            i = j;
        }
        return out;
    }

  private:
    void note(const std::string& entry) {
        log.push_back(entry);
        if (onevent) onevent(entry);
    }
    void keep(std::vector<Screen>& into) const {
        if (keepscreens)
            into.emplace_back(kit::screen(), kit::screen() + kit::screenwidth * kit::screenheight);
    }
};
