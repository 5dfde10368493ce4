/*
 * Lets the tests act on and read windows through Xlib as a client of their own, apart from the
 * program that owns the windows. Each public function opens its own connection to the named
 * display and closes it before returning, so no state is kept between calls. What Xlib allocates
 * is copied into standard types and freed before the connection closes. A display that cannot be
 * opened gives false, nullopt or an empty list.
 */
#include "tests/platform/sdl/window_close.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// True means the request was sent, not that the window has closed: the caller has to wait for
// that.
bool askwindowtoclose(const std::string& display, unsigned long window) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return false;
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the event to the client that created the
    // window.
    XSendEvent(x, window, False, NoEventMask, &message);
    XCloseDisplay(x);  // flushes the message
    return true;
}

std::optional<WindowIcon> windowicon(const std::string& display, unsigned long window) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<WindowIcon> icon;
    // The length limit counts 32-bit units, so 1 << 20 allows 4 MiB. A missing property also
    // returns Success, but with format 0, which the format test turns away.
    if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_ICON", False), 0, 1 << 20, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32 && count >= 2) {
        // Format 32 comes back as longs, whatever their width.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        // Width and height come first, then the pixels: a 16 by 16 icon gives a count of 258.
        WindowIcon found;
        found.width = static_cast<int>(values[0]);
        found.height = static_cast<int>(values[1]);
        for (unsigned long i = 2; i < count; ++i)
            found.pixels.push_back(static_cast<std::uint32_t>(values[i]));
        icon = found;
    }
    if (data != nullptr) XFree(data);
    XCloseDisplay(x);
    return icon;
}

std::optional<std::pair<int, int>> minimumsize(const std::string& display, unsigned long window) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return std::nullopt;
    XSizeHints hints{};
    long supplied = 0;
    std::optional<std::pair<int, int>> size;
    // Hints can be set without a minimum size, so the flag decides whether the two fields mean
    // anything.
    if (XGetWMNormalHints(x, window, &hints, &supplied) != 0 && (hints.flags & PMinSize) != 0)
        size = std::make_pair(hints.min_width, hints.min_height);
    XCloseDisplay(x);
    return size;
}

namespace {

// Borrows the caller's connection, so windowsnamed can check many windows over one. An empty name
// is a value; a missing one is nullopt.
std::optional<std::string> nameof(Display* x, unsigned long window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<std::string> name;
    if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_NAME", False), 0, 1 << 16, False,
                           XInternAtom(x, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && format == 8)
        name = std::string(reinterpret_cast<const char*>(data), count);
    if (data != nullptr) XFree(data);
    return name;
}

}  // namespace

std::optional<std::string> windowname(const std::string& display, unsigned long window) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return std::nullopt;
    std::optional<std::string> name = nameof(x, window);
    XCloseDisplay(x);
    return name;
}

std::vector<unsigned long> windowsnamed(const std::string& display, const std::string& name) {
    std::vector<unsigned long> found;
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return found;
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) != 0) {
        // Only direct children of the root are checked, and a nameless window equals no name, not
        // even an empty one.
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(x, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable && nameof(x, children[i]) == name)
                found.push_back(children[i]);
        }
        if (children != nullptr) XFree(children);
    }
    XCloseDisplay(x);
    return found;
}
