// The web backend. The program polls the pointer without end, as it did on DOS; here a
// poll with nothing new since the last one shows the screen and sleeps until the next
// input event (or a second), so an open page costs next to nothing. Input comes in
// through the canvas's event callbacks while the program sleeps; a poll reports it.
//
// A finger on a touch screen is the pointer with its button: it puts the pointer where it
// lands, and the button goes down a poll later, so the program sees the pointer resting
// on the slice (and names it in the bar) before the press, as it would with a mouse.
#include "platform/web/web_backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/kit/kit_state.h"

// The browser side, in web_backend.js.
extern "C" {
// backend: the backend's state, which the page's touch events and its asking for the
// picture go to (piechart_touch, piechart_picture, with it as the first argument).
void piechart_attach(const char* canvas, const std::uint32_t* rgba, void* backend);
// The canvas's place and shown size on the page, in CSS pixels (fractions kept).
void piechart_canvasbox(double* box);
// Puts the picture on the canvas: the part of it x, y, width w, height h has changed.
void piechart_show(int x, int y, int w, int h);
void piechart_toneon(int hz);
void piechart_toneoff();
void piechart_note(const char* line);
void piechart_waitinput(int ms);  // sleeps; piechart_wake ends the sleep early
void piechart_sleep(int ms);      // sleeps, for good once the page has stopped the run
void piechart_wake();
void piechart_detach();
void piechart_finished(int status);
// The chart in words (texts in code page 866, as drwstring draws them), and a slice's
// event (SliceEvent's number).
void piechart_describe(const char* title, const char* const* names, const double* values,
                       const double* shares, int n);
void piechart_announce(int what, int k);
}

namespace {

constexpr int frameperiodms = 40;  // how long each pull-out frame stays on screen
constexpr int idlewaitms = 1000;   // the longest sleep of a poll that waits for input
constexpr int esckey = 27;         // the DOS key code of Esc

// The DOS key code of a key, or 0 when the program has no use for it. Tab is left to the
// browser, which moves the focus with it.
int doscode(const EmscriptenKeyboardEvent& e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return 0;
    if (std::strcmp(e.key, "Escape") == 0) return esckey;
    if (std::strcmp(e.key, "Enter") == 0) return 13;
    if (std::strcmp(e.key, "Backspace") == 0) return 8;
    const auto first = static_cast<unsigned char>(e.key[0]);
    if (e.key[1] == '\0' && first >= 0x20 && first < 0x7f) return first;  // ASCII as on DOS
    return 0;
}

// The scan code DOS's getch gives after a 0 for a key without a character, or 0 when the
// program has no use for it: the arrows, Home and End (the keypad's too, with Num Lock off).
int scancode(const EmscriptenKeyboardEvent& e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return 0;
    struct Scan {
        const char* key;
        int code;
    };
    static constexpr Scan scans[] = {{"ArrowLeft", 75}, {"ArrowRight", 77}, {"ArrowUp", 72},
                                     {"ArrowDown", 80}, {"Home", 71},       {"End", 79}};
    for (const Scan& scan : scans)
        if (std::strcmp(e.key, scan.key) == 0) return scan.code;
    return 0;
}

// The DOM's button numbers (0 left, 1 middle, 2 right) as the pointer's button bits.
int buttonbit(unsigned short button) {
    switch (button) {
        case 0:
            return 1;
        case 1:
            return 4;
        case 2:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

// The page's touch events: what is 0 for a finger put down, 1 for one moved and 2 for one
// lifted (or taken by the browser), at a place in the window in CSS pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void piechart_touch(void* touches, int what, double clientx,
                                                    double clienty);

// The screen without the pointer as the canvas's RGBA, for the page to save or copy; null
// when the machine has no memory for it.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint32_t* piechart_picture(void* backend);

struct WebBackend::State {
    std::string canvas;
    // The picture on the canvas, and the screen it was made from, eight pixels to a word:
    // a picture converts and hands over only the words that changed since the last one.
    // The first converts them all, so both start uncleared.
    static constexpr int wordsperrow = kit::screenwidth / 8;
    std::unique_ptr<std::uint32_t[]> rgba{new std::uint32_t[kit::screenwidth * kit::screenheight]};
    std::unique_ptr<std::uint64_t[]> shown{new std::uint64_t[wordsperrow * kit::screenheight]};
    bool whole = true;
    std::uint32_t colours[256] = {};  // the palette as the canvas's RGBA bytes
    bool attached = false;

    bool pointer = false;  // the pointer services run
    int x = 0, y = 0;      // where the events put the pointer, in screen pixels
    int reportedx = 0, reportedy = 0;
    int held = 0;            // buttons down now
    int pressed = 0;         // buttons that went down since the last report
    bool finger = false;     // a finger is on the canvas
    bool fingerdue = false;  // its press waits for a poll that has reported its place
    std::vector<int> keys;   // the keys not yet read, from keys[nextkey] on
    std::size_t nextkey = 0;
    bool fresh = false;  // input came in since the last poll
    int frames = 0;
    // The picture without the pointer, made when the page first asks for it: its RGBA,
    // then the palette indices it was made from.
    std::unique_ptr<std::uint32_t[]> picture;

    void note(const std::string& line) { piechart_note(line.c_str()); }
    void show();
    void listen();

    // What the input events feed in; a touch screen can feed the same.
    void moveto(double clientx, double clienty);
    void buttondown(int bit);
    void buttonup(int bit);
    void key(int code);
    void arrived();
    // A finger's place comes as a mouse's does; its press is reported a poll after it.
    void fingerdown(double clientx, double clienty);
    void fingermove(double clientx, double clienty);
    void fingerup();
};

// A pull-out's frame changes a part of the screen; the browser is given that part alone.
// Words of eight pixels are compared and converted, a few operations each, since the page
// runs this before its code is optimised.
void WebBackend::State::show() {
    static_assert(kit::screenwidth % 8 == 0);
    if (!attached || !kit::takechanged()) return;
    const std::uint8_t* screen = kit::screen();
    constexpr int words = wordsperrow * kit::screenheight;
    const auto convert = [&](int at, std::uint64_t now) {
        shown[at] = now;
        const std::uint8_t* from = screen + at * 8;
        std::uint32_t* to = &rgba[static_cast<std::size_t>(at) * 8];
        to[0] = colours[from[0]];
        to[1] = colours[from[1]];
        to[2] = colours[from[2]];
        to[3] = colours[from[3]];
        to[4] = colours[from[4]];
        to[5] = colours[from[5]];
        to[6] = colours[from[6]];
        to[7] = colours[from[7]];
    };
    if (whole) {
        whole = false;
        for (int at = 0; at < words; ++at) {
            std::uint64_t now;
            std::memcpy(&now, screen + at * 8, sizeof now);
            convert(at, now);
        }
        piechart_show(0, 0, kit::screenwidth, kit::screenheight);
        return;
    }
    int left = wordsperrow, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < kit::screenheight; ++y) {
        for (int w = 0; w < wordsperrow; ++w) {
            const int at = y * wordsperrow + w;
            std::uint64_t now;
            std::memcpy(&now, screen + at * 8, sizeof now);
            if (now == shown[at]) continue;
            convert(at, now);
            if (w < left) left = w;
            if (w > right) right = w;
            if (top < 0) top = y;
            bottom = y;
        }
    }
    if (top < 0) {
        piechart_show(0, 0, 0, 0);  // the same picture again
    } else {
        piechart_show(left * 8, top, (right - left + 1) * 8, bottom - top + 1);
    }
}

// A place in the window (CSS pixels, as the events give it) becomes a screen pixel through
// the canvas's place and shown size, so a page that scales the canvas still hits the
// pixel under the pointer. The canvas may stand at a fraction of a CSS pixel: that is kept.
void WebBackend::State::moveto(double clientx, double clienty) {
    double box[4];  // left, top, width, height
    piechart_canvasbox(box);
    if (box[2] <= 0 || box[3] <= 0) return;
    x = std::clamp(static_cast<int>(std::floor((clientx - box[0]) * kit::screenwidth / box[2])), 0,
                   kit::screenwidth - 1);
    y = std::clamp(static_cast<int>(std::floor((clienty - box[1]) * kit::screenheight / box[3])), 0,
                   kit::screenheight - 1);
    arrived();
}

void WebBackend::State::buttondown(int bit) {
    held |= bit;
    pressed |= bit;
    arrived();
}

void WebBackend::State::buttonup(int bit) {
    held &= ~bit;
    arrived();
}

void WebBackend::State::key(int code) {
    keys.push_back(code);
    arrived();
}

// A sleeping poll wakes for it.
void WebBackend::State::arrived() {
    fresh = true;
    piechart_wake();
}

// Only one finger is the pointer: the page hands on the first finger down, and a second
// one that comes through all the same is let be.
void WebBackend::State::fingerdown(double clientx, double clienty) {
    if (finger) return;
    finger = true;
    fingerdue = true;
    moveto(clientx, clienty);
}

void WebBackend::State::fingermove(double clientx, double clienty) {
    if (finger) moveto(clientx, clienty);
}

// A finger lifted before its press was reported still gives the press, for one poll.
void WebBackend::State::fingerup() {
    if (!finger) return;
    finger = false;
    if (fingerdue) {
        arrived();
    } else {
        buttonup(1);
    }
}

void WebBackend::State::listen() {
    const char* target = canvas.c_str();
    emscripten_set_mousemove_callback(
        target, this, false, [](int, const EmscriptenMouseEvent* e, void* data) -> EM_BOOL {
            auto& s = *static_cast<State*>(data);
            s.held = e->buttons & 7;  // a release outside the page is seen here
            s.moveto(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
            return false;
        });
    // The default of a press is kept: it gives the canvas the focus.
    emscripten_set_mousedown_callback(
        target, this, false, [](int, const EmscriptenMouseEvent* e, void* data) -> EM_BOOL {
            auto& s = *static_cast<State*>(data);
            s.moveto(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
            s.buttondown(buttonbit(e->button));
            return false;
        });
    // A release counts wherever the pointer is by then.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false,
                                    [](int, const EmscriptenMouseEvent* e, void* data) -> EM_BOOL {
                                        static_cast<State*>(data)->buttonup(buttonbit(e->button));
                                        return false;
                                    });
    emscripten_set_keydown_callback(
        target, this, false, [](int, const EmscriptenKeyboardEvent* e, void* data) -> EM_BOOL {
            auto& s = *static_cast<State*>(data);
            if (const int code = doscode(*e); code != 0) {
                s.key(code);
                return true;  // taken: the page does nothing more with it
            }
            if (const int scan = scancode(*e); scan != 0) {
                s.key(0);
                s.key(scan);
                return true;  // nor scrolls with it
            }
            return false;
        });
}

extern "C" void piechart_touch(void* touches, int what, double clientx, double clienty) {
    auto& s = *static_cast<WebBackend::State*>(touches);
    switch (what) {
        case 0:
            s.fingerdown(clientx, clienty);
            break;
        case 1:
            s.fingermove(clientx, clienty);
            break;
        default:
            s.fingerup();
            break;
    }
}

extern "C" const std::uint32_t* piechart_picture(void* backend) {
    auto& s = *static_cast<WebBackend::State*>(backend);
    constexpr std::size_t pixels = std::size_t{kit::screenwidth} * kit::screenheight;
    if (!s.picture) s.picture.reset(new (std::nothrow) std::uint32_t[pixels + pixels / 4]);
    if (!s.picture) return nullptr;
    auto* indices = reinterpret_cast<std::uint8_t*>(s.picture.get() + pixels);
    kit::screenwithoutpointer(indices);
    for (std::size_t i = 0; i < pixels; ++i) s.picture[i] = s.colours[indices[i]];
    return s.picture.get();
}

WebBackend::WebBackend(const char* canvas) : state(std::make_unique<State>()) {
    state->canvas = canvas;
    const auto& palette = kit::palette();
    for (int i = 0; i < 256; ++i) {
        state->colours[i] = static_cast<std::uint32_t>(palette[i].r) |
                            static_cast<std::uint32_t>(palette[i].g) << 8 |
                            static_cast<std::uint32_t>(palette[i].b) << 16 | 0xff000000u;
    }
}

WebBackend::~WebBackend() = default;

void WebBackend::graphicsmode() {
    state->note("res640");
    if (state->attached) return;
    piechart_attach(state->canvas.c_str(), state->rgba.get(), state.get());
    state->listen();
    state->attached = true;
}

void WebBackend::setmode(int mode) {
    state->note("videomodeset " + std::to_string(mode));
}

void WebBackend::pointerstart(int x, int y) {
    auto& s = *state;
    s.note("mouseenter");
    s.pointer = true;
    s.x = s.reportedx = x;
    s.y = s.reportedy = y;
}

void WebBackend::pointerstop() {
    state->note("mouseexit");
    state->pointer = false;
}

// The pointer the program put itself is looked at by the next poll at once, as after a
// move of the mouse.
void WebBackend::pointerplaced(int x, int y) {
    state->note("mouseplace " + std::to_string(x) + " " + std::to_string(y));
    state->fresh = true;
}

// A key still waiting is input not yet taken (a key without a character gives two codes,
// read a pass each): the poll does not sleep on it.
void WebBackend::pollpointer() {
    auto& s = *state;
    if (!s.fresh && s.nextkey == s.keys.size()) {
        s.show();
        piechart_waitinput(idlewaitms);
    }
    s.fresh = false;
    if (s.pointer) {
        if (s.x != s.reportedx || s.y != s.reportedy) {
            kit::pointermoved(s.x, s.y);  // redraws the pointer: shown just below
            s.reportedx = s.x;
            s.reportedy = s.y;
        }
        kit::pointerbuttons(s.held | s.pressed);
        s.pressed = 0;
        // The finger's place is reported now; its press goes to the next poll, which
        // does not wait for it.
        if (s.fingerdue) {
            s.fingerdue = false;
            s.pressed |= 1;
            if (s.finger) s.held |= 1;
            s.fresh = true;
        }
    }
    s.show();
}

bool WebBackend::keywaiting() {
    return state->nextkey < state->keys.size();
}

// getch waits for a key, as DOS does; the program asks only when one is waiting.
int WebBackend::readkey() {
    auto& s = *state;
    while (s.nextkey == s.keys.size()) {
        s.show();
        piechart_waitinput(idlewaitms);
    }
    const int key = s.keys[s.nextkey++];
    if (s.nextkey == s.keys.size()) {
        s.keys.clear();
        s.nextkey = 0;
    }
    s.note("getch " + std::to_string(key));
    return key;
}

void WebBackend::toneon(int hz) {
    state->note("sound " + std::to_string(hz));
    piechart_toneon(hz);
}

void WebBackend::toneoff() {
    state->note("nosound");
    piechart_toneoff();
}

void WebBackend::wait(int ms) {
    state->note("delay " + std::to_string(ms));
    state->show();
    piechart_sleep(std::max(ms, 0));
}

void WebBackend::frame() {
    state->note("frame " + std::to_string(++state->frames));
    state->show();
    piechart_sleep(frameperiodms);
}

void WebBackend::describechart(const char* title, const char* const* names, const double* values,
                               const double* shares, int n) {
    piechart_describe(title, names, values, shares, n);
}

void WebBackend::announce(SliceEvent what, int k) {
    piechart_announce(static_cast<int>(what), k);
}

// The page can start a fresh run on the same canvas: this one lets go of it first.
void WebBackend::exiting(int status) {
    auto& s = *state;
    s.show();
    s.note("exit " + std::to_string(status));
    if (s.attached) emscripten_html5_remove_all_event_listeners();
    piechart_detach();
    s.attached = false;
    piechart_finished(status);
}
