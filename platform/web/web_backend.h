// The machine in a web page: the kit's screen on a <canvas>, the pointer, buttons and keys
// from the canvas's events, the speaker as a square wave through WebAudio, and the waits
// as sleeps that hand the browser its turn. The program keeps its own loop: built with
// ASYNCIFY, every wait returns to the browser and comes back where it left off.
//
// The page (see web_backend.js) gives the canvas and may listen: Module.note(line) hears
// the platform events in the headless runner's log words, Module.attaching() the run
// taking the canvas over with its first picture (false refuses it: the run is stopped),
// Module.finished(status) the end of the program, Module.describe({title, slices: [{name,
// value, share}]}) the chart in words once it is laid out, and Module.announce(what, k)
// what the program did with slice k ('named', 'pulledout', 'back'); Module.stop() stops
// the run, and Module.picture() gives the screen without the pointer as an ImageData
// (null once the run has let go of the canvas).
#pragma once

#include <memory>

#include "platform/kit/backend.h"

class WebBackend final : public kit::Backend {
  public:
    // canvas: the CSS selector of the page's 640 x 480 canvas.
    explicit WebBackend(const char* canvas);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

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
    void describechart(const char* title, const char* const* names, const double* values,
                       const double* shares, int n) override;
    void announce(SliceEvent what, int k) override;
    void exiting(int status) override;

    struct State;

  private:
    std::unique_ptr<State> state;
};
