// SDL on X wakes its own event wait by sending a message to the window over a second
// connection to the server, also when the event that ended the wait came from the window
// itself (a close button, a key). The server runs each connection's requests in order but
// not the two connections' in any order: when the program leaves right after such an
// event, the window may be destroyed first, the message then fails as BadWindow, and
// Xlib's default handler would end the program with status 1 when SDL closes that second
// connection. A message to a window that is gone asked for nothing that is now missing.
#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

XErrorHandler before = nullptr;

int onerror(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return before != nullptr ? before(display, error) : 0;
}

}  // namespace

void forgivemessagestogonewindows() {
    const XErrorHandler was = XSetErrorHandler(onerror);
    if (was != onerror) before = was;
}
