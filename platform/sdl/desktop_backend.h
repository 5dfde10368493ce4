// The desktop machine: the kit's screen in an SDL window, the pointer and keyboard from
// the window's events, the speaker as a square wave on the sound device. This header
// keeps SDL out of whoever includes it; only desktop_backend.cpp sees SDL.
#pragma once

#include <memory>

#include "platform/kit/backend.h"

// What the command line may choose about the window.
struct DesktopSettings {
    bool fullscreen = false;  // start in fullscreen
    int scale = 0;            // the window N times the picture; 0: 2 when it fits, else 1
};

class DesktopBackend final : public kit::Backend {
  public:
    explicit DesktopBackend(DesktopSettings settings = {});
    ~DesktopBackend() override;
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    int adapter() override;  // 0 when SDL can open no display or make no window
    const char* adapterproblem() override;
    int videomemorykb() override { return 1024; }
    bool pointerdriver() override { return true; }
    int currentmode() override { return 3; }

    void graphicsmode() override;
    void setmode(int mode) override;

    void pointerstart(int x, int y) override;
    void pointerstop() override;
    void pollpointer() override;
    void pointerplaced(int x, int y) override;

    bool keywaiting() override;
    int readkey() override;

    void toneon(int hz) override;
    void toneoff() override;
    void wait(int ms) override;

    void frame() override;

    // The window is named after the chart; a notice (a screenshot saved) takes the name's
    // place for a few seconds.
    void settitle(const char* utf8) override;

    void exiting(int status) override;

  private:
    struct State;
    std::unique_ptr<State> state;
};
