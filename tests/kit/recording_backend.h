// A backend that writes down what the kit asks of it and feeds scripted pointer input.
#pragma once

#include <string>
#include <vector>

#include "platform/kit/backend.h"
#include "platform/kit/kit_state.h"

// Each command lands in one shared log as a word plus its arguments, so a test can compare the
// calls and their order. Questions about the adapter, video memory and keys are answered from
// fields or constants and leave no entry. No time passes here: wait only notes the milliseconds.
class RecordingBackend : public kit::Backend {
  public:
    std::vector<std::string> log;
    int adaptervalue = 1, memory = 1024;
    // Reported on the next pollpointer, when set.
    bool move = false;
    int movex = 0, movey = 0, buttons = 0;

    int adapter() override { return adaptervalue; }
    int videomemorykb() override { return memory; }
    void graphicsmode() override { log.push_back("graphicsmode"); }
    void setmode(int m) override { log.push_back("setmode " + std::to_string(m)); }
    void pointerstart(int x, int y) override {
        log.push_back("pointerstart " + std::to_string(x) + " " + std::to_string(y));
    }
    void pointerstop() override { log.push_back("pointerstop"); }
    // Polling does not clear move, so the same position is reported again until the test resets
    // it; the buttons follow on every poll, 0 included.
    void pollpointer() override {
        log.push_back("poll");
        if (move) kit::pointermoved(movex, movey);
        kit::pointerbuttons(buttons);
    }
    bool keywaiting() override { return true; }
    int readkey() override { return 27; }
    void toneon(int hz) override { log.push_back("toneon " + std::to_string(hz)); }
    void toneoff() override { log.push_back("toneoff"); }
    void wait(int ms) override { log.push_back("wait " + std::to_string(ms)); }
    void frame() override { log.push_back("frame"); }
};
