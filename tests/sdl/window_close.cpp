/*
 * Sends one close request over an X connection of its own; true means the message was sent, not
 * that the window closed.
 */
#include "tests/sdl/window_close.h"

#include <X11/Xlib.h>

bool askwindowtoclose(const std::string& display, unsigned long window) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return false;
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    // Format 32 marks the data as longs, so data.l is filled.
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &message);
    XCloseDisplay(x);  // flushes the message
    return true;
}
