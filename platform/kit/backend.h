// The one small interface between the kit and whatever stands in for the machine: a
// window, or the headless runner. The kit does all the drawing; a backend only feeds
// input in, switches the tone, waits, and shows or saves the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/kit/kit.h"

namespace kit {

class Backend {
  public:
    virtual ~Backend() = default;

    // The hardware the start-up checks for.
    virtual int adapter() { return 1; }            // whichvga: 0 = no usable adapter
    virtual int videomemorykb() { return 1024; }   // whichmem
    virtual bool pointerdriver() { return true; }  // whichmouse
    virtual int currentmode() { return 3; }        // videomodeget: DOS starts in text mode 3
    // Why adapter() gave 0 or pointerdriver() false, in the backend's own words, for the
    // line the program prints when its start-up check fails; "" when it has none to add.
    virtual const char* adapterproblem() { return ""; }
    virtual const char* pointerproblem() { return ""; }

    // res640 has switched to the graphics mode (the kit has cleared its screen).
    virtual void graphicsmode() {}
    // videomodeset(m): the mode the program started in comes back.
    virtual void setmode(int /*mode*/) {}

    // The pointer services start (placed at x, y) and stop.
    virtual void pointerstart(int /*x*/, int /*y*/) {}
    virtual void pointerstop() {}
    // mousestatus asks for the latest input. A backend reports what it has seen with
    // kit::pointermoved and kit::pointerbuttons before it returns.
    virtual void pollpointer() {}
    // The program has put the pointer at (x, y) itself (mouseplace). The device's own
    // position is left as it is: the pointer follows the device again once it moves.
    virtual void pointerplaced(int /*x*/, int /*y*/) {}

    // The console.
    virtual bool keywaiting() { return false; }
    virtual int readkey() { return 0; }

    // The speaker and the clock.
    virtual void toneon(int /*hz*/) {}
    virtual void toneoff() {}
    virtual void wait(int /*ms*/) {}

    // Memory for a screen block (blockalloc): the machine's heap, unless a backend has
    // none to give and answers nullptr.
    virtual void* blockmemory(std::size_t bytes) { return std::malloc(bytes); }
    // Gives back what blockmemory gave (never nullptr).
    virtual void releaseblock(void* block) { std::free(block); }

    // One animation frame is complete (showframe).
    virtual void frame() {}

    // The chart's title (UTF-8), for a window to be named by (settitle).
    virtual void settitle(const char* /*utf8*/) {}

    // The chart in words and what the program does with a slice (describechart, announce).
    virtual void describechart(const char* /*title*/, const char* const* /*names*/,
                               const double* /*values*/, const double* /*shares*/, int /*n*/) {}
    virtual void announce(SliceEvent /*what*/, int /*k*/) {}

    // The program is about to end with this status.
    virtual void exiting(int /*status*/) {}
};

}  // namespace kit
