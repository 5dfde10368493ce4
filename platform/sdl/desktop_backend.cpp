// The desktop backend on SDL2. The program polls the pointer and the keyboard without
// end, as it did on DOS; here every poll also takes the window's events, shows the screen
// when it has changed, and, when nothing new has come in, sleeps until the next event (or
// until a changed picture may be shown), so an idle window does not wake at all.
//
// Closing the window (or SIGINT/SIGTERM, which SDL turns into a quit event) must end the
// program through its own shutdown whatever it is doing. The program only ever leaves on
// Esc, so from the quit on the machine reports Esc waiting and a button held: the hold of
// a pull-out ends at its next poll, and the event loop's next pass reads the Esc first.
// Waits stop holding, so whatever drawing is left runs through at once.
//
// The window's own keys (F11 and Alt+Enter for fullscreen, Ctrl+F5 for a screenshot) are
// taken here and never reach the program's keyboard. The window bears the chart's title;
// where a screenshot went is told in its place for a few seconds, after which an idle
// window wakes once to put the title back.
//
// The picture goes to the window's own surface, scaled here, and only the rectangles that
// changed since the last picture are sent: a pointer move costs a few small copies, where
// a renderer draws and presents the whole window each time, which without a GPU (a virtual
// machine, a remote desktop: OpenGL in software) costs many times more. Where the video
// driver gives windows no surface of their own, or PIECHART_PRESENT=renderer asks for it,
// an SDL renderer shows a texture of the screen instead.
#include "platform/sdl/desktop_backend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/kit/kit_state.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/square_wave.h"
#include "platform/sdl/x11_errors.h"

namespace {

constexpr char untitled[] = "piechart";  // the window's name for a chart without a title
// How long the window's title tells where a screenshot went.
constexpr Uint64 noticems = 3000;
constexpr int frameperiodms = 40;       // how long each pull-out frame stays on screen
constexpr int fallbackrefreshhz = 60;   // when the display does not tell its rate
constexpr int esckey = 27;              // the DOS key code of Esc
constexpr int heldbutton = 1;           // left: what a quit holds down
constexpr int tonerate = 48000;         // samples a second asked of the sound device
constexpr Uint16 tonebuffer = 512;      // about 11 ms: a 40 ms beep keeps its length
constexpr Sint16 toneamplitude = 4000;  // a square wave at full scale is painfully loud
// A sound device keeps a thread awake even when silent, and so does SDL's sound subsystem
// itself (ALSA's looks for new devices ten times a second, with a sound card or without):
// both are up only around tones. They stay this long after one (playing out what the
// device holds, ready for the next tone of a pull-out), and at the end the program waits
// this long for the last tone to play out.
constexpr Uint64 tonelingerms = 1000;
// A window just resized, shown or exposed is painted again at each refresh for this long:
// the window system may take its new size only some presents later, with no event to say
// so, and an idle poll sleeps until the next event.
constexpr Uint64 settlems = 500;
constexpr Uint64 tonetailms = 100;

// The speaker, shared with the sound device's thread: only hz crosses between them.
struct Tone {
    std::atomic<int> hz{0};     // 0: silent
    SquareWave wave{tonerate};  // the sound thread's own
};

void SDLCALL playtone(void* userdata, Uint8* stream, int len) {
    auto& tone = *static_cast<Tone*>(userdata);
    tone.wave.fill(reinterpret_cast<Sint16*>(stream), len / static_cast<int>(sizeof(Sint16)),
                   tone.hz.load(std::memory_order_relaxed), toneamplitude);
}

// The DOS key code of a key that gives no text, or 0 when DOS has no single code for it.
int controlcode(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
            return esckey;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        default:
            return 0;
    }
}

// The scan code DOS's getch gives after a 0 for a key without a character, or 0 when the
// program has no use for it: the arrows, Home and End, and the keypad's with Num Lock off.
int scancode(const SDL_Keysym& key) {
    const bool numlock = (key.mod & KMOD_NUM) != 0;
    switch (key.sym) {
        case SDLK_LEFT:
            return 75;
        case SDLK_RIGHT:
            return 77;
        case SDLK_UP:
            return 72;
        case SDLK_DOWN:
            return 80;
        case SDLK_HOME:
            return 71;
        case SDLK_END:
            return 79;
        case SDLK_KP_4:
            return numlock ? 0 : 75;
        case SDLK_KP_6:
            return numlock ? 0 : 77;
        case SDLK_KP_8:
            return numlock ? 0 : 72;
        case SDLK_KP_2:
            return numlock ? 0 : 80;
        case SDLK_KP_7:
            return numlock ? 0 : 71;
        case SDLK_KP_1:
            return numlock ? 0 : 79;
        default:
            return 0;
    }
}

int buttonbit(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        case SDL_BUTTON_MIDDLE:
            return 4;
        default:
            return 0;
    }
}

constexpr const char* blinddrivers[] = {"offscreen", "dummy", "evdev"};

bool blind(const char* driver) {
    for (const char* b : blinddrivers)
        if (SDL_strcasecmp(driver, b) == 0) return true;
    return false;
}

// Without XDG_RUNTIME_DIR no Wayland compositor can be reached, and trying one only makes
// the Wayland library print a misleading line of its own: try every other driver that
// shows something, so that SDL's reason for finding none is the display's.
void skipunreachablewayland() {
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr || SDL_getenv("XDG_RUNTIME_DIR") != nullptr)
        return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (SDL_strcasecmp(driver, "wayland") == 0 || blind(driver)) continue;
        drivers += (drivers.empty() ? "" : ",") + std::string(driver);
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// Names the window. Xlib turns the name into the desktop's UTF-8 (_NET_WM_NAME) through the
// C library's character locale, and in the C locale, the program's own, it fails on
// dashes, box drawing and more, leaving the old name or none: the name is given with
// C.UTF-8's, and the locale put back at once (no other thread of the program reads it).
void namewindow(SDL_Window* window, const std::string& name) {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string was = current != nullptr ? current : "C";
    const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    SDL_SetWindowTitle(window, name.c_str());
    if (utf8) std::setlocale(LC_CTYPE, was.c_str());
}

// The window's own keys; none of them reaches the program.
enum class WindowKey { none, fullscreen, screenshot };
WindowKey windowkey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    if (sym == SDLK_F11) return WindowKey::fullscreen;
    if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT) != 0)
        return WindowKey::fullscreen;
    if (sym == SDLK_F5 && (mod & KMOD_CTRL) != 0) return WindowKey::screenshot;
    return WindowKey::none;
}

// Without any display SDL falls back on video drivers that draw into memory only: that is
// no adapter, unless someone asked for one of them by name (SDL_VIDEODRIVER).
bool showsanything(const char* driver) {
    if (driver == nullptr) return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && SDL_strcasecmp(asked, driver) == 0) return true;
    return !blind(driver);
}

}  // namespace

struct DesktopBackend::State {
    DesktopSettings settings;
    int adapter = -1;                 // not yet asked
    std::string problem;              // why there is no adapter
    int minwidth = 0, minheight = 0;  // the window is never smaller (the picture at scale 1)
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // both null: the picture goes to the window's surface
    SDL_Texture* texture = nullptr;
    Uint32 colours[256] = {};  // the palette in the surface's or the texture's pixel format
    Uint32 black = 0;          // the surface's letterbox bars

    // The screen as last shown, to find what changed (the kit tells only that something
    // did); shownvalid false: nothing of it is known to be shown.
    std::vector<std::uint8_t> shownscreen;
    bool shownvalid = false;
    const void* shownpixels = nullptr;  // the window surface's pixels at the last picture
    // Where the picture lies in the window's surface: N times its size, or shrunk (scale 0)
    // to width x height when the window is smaller than the picture.
    struct Place {
        int scale = 1, left = 0, top = 0, width = kit::screenwidth, height = kit::screenheight;
        double factor = 1.0;  // window pixels a screen pixel, the scale or the shrink
    } place;
    Uint32 refreshms = 1000 / fallbackrefreshhz + 1;

    // The kit's screen has changed since it was last shown; the window has lost its
    // picture (exposed, resized, restored); when it was last shown.
    bool stale = false;
    bool damaged = false;
    Uint64 settleuntil = 0;  // painted at each refresh until then (settlems)
    Uint64 shownat = 0;
    int shownwidth = 0, shownheight = 0;  // the surface's or renderer's size at the last picture

    bool pointer = false;  // the pointer services run
    int x = 0, y = 0;      // where the events put the pointer, in screen pixels
    int reportedx = 0, reportedy = 0;
    int reportedbuttons = 0;  // what the kit was last told of them
    int held = 0;             // buttons down now
    int pressed = 0;          // buttons that went down since the last report
    std::deque<int> keys;
    // The program put the pointer itself (mouseplace): the next poll looks at it at once,
    // as it would after a move of the mouse.
    bool placed = false;
    bool quitting = false;

    std::string title = untitled;  // the window's name: the chart's title
    Uint64 noticeuntil = 0;        // a notice stands in the window's title until then; 0: none

    bool speaker = false;   // the graphics mode is set: tones may sound
    bool sound = false;     // the sound subsystem is up
    bool nodevice = false;  // no sound device would open: the tone stays silent from then on
    SDL_AudioDeviceID audio = 0;
    Tone tone;
    Uint64 silentsince = 0;  // when the last tone stopped

    bool openadapter();
    bool openwindow();
    bool openrenderer();
    void closewindow();
    void fitpicture();
    void togglefullscreen();
    void screenshot();
    void notice(const std::string& text);
    void endnotice();
    void opensound();
    void closesound();
    void settlesound();

    void show();
    Uint32 untilshow() const;
    Uint32 idlewait() const;
    void paint();
    void paintsurface();
    void painttexture();
    struct Band {
        int y1, y2, x1, x2;  // rows and columns of the screen, both ends included
    };
    std::vector<Band> changes();
    void keepshown(const std::vector<Band>& bands);
    static Place placefor(int width, int height);
    void topicture(int wx, int wy);

    enum class Took { nothing, input, button };
    Took take(const SDL_Event& event);
    bool drain(bool stopatbutton);
    bool waitforevent(Uint32 timeoutms);
    bool untold() const;
    void hold(int ms);
    void quit();
};

// ---- The window -----------------------------------------------------------------------

// The window and its surface (or its renderer and texture), made when the adapter is asked
// for and shown when the graphics mode is set: one that cannot be made is no adapter.
bool DesktopBackend::State::openwindow() {
    constexpr int w = kit::screenwidth, h = kit::screenheight;
    int scale = settings.scale > 0 ? settings.scale : 2;
    int width = w, height = h;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        while (scale > 1 && (usable.w < scale * w || usable.h < scale * h)) --scale;
        // A desktop smaller than the picture: the window fits it, the picture shrunk to
        // the window's shape.
        if (usable.w < w || usable.h < h) {
            const double shrink =
                std::min(static_cast<double>(usable.w) / w, static_cast<double>(usable.h) / h);
            width = std::max(1, static_cast<int>(w * shrink));
            height = std::max(1, static_cast<int>(h * shrink));
            scale = 1;
        }
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(untitled, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              scale * width, scale * height, flags);
    if (window == nullptr) {
        problem = std::string("SDL cannot make the window: ") + SDL_GetError();
        return false;
    }
    namewindow(window, title);
    minwidth = width;
    minheight = height;
    int iconw = 0, iconh = 0;
    std::string icon = windowiconrgba(&iconw, &iconh);
    if (SDL_Surface* surface =
            icon.empty() ? nullptr
                         : SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), iconw, iconh, 32,
                                                              4 * iconw, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }

    const char* present = SDL_getenv("PIECHART_PRESENT");
    SDL_Surface* surface = nullptr;
    if (present == nullptr || SDL_strcasecmp(present, "renderer") != 0) {
        // The window system's own image of the window (shared memory with a local X
        // server), not a texture that SDL draws with OpenGL in its place; the user may
        // still choose that through SDL's own SDL_FRAMEBUFFER_ACCELERATION.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        surface = SDL_GetWindowSurface(window);
        if (surface != nullptr && surface->format->BytesPerPixel != 4) surface = nullptr;
    }
    if (surface != nullptr) {
        for (int i = 0; i < 256; ++i) {
            const kit::Rgb c = kit::palette()[i];
            colours[i] = SDL_MapRGB(surface->format, c.r, c.g, c.b);
        }
        black = SDL_MapRGB(surface->format, 0, 0, 0);
    } else if (!openrenderer()) {
        return false;
    }

    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        refreshms = static_cast<Uint32>((1000 + mode.refresh_rate - 1) / mode.refresh_rate);
    SDL_ShowCursor(SDL_DISABLE);  // the kit draws its own pointer into the screen
    shownscreen.assign(static_cast<std::size_t>(w) * h, 0);
    shownvalid = false;
    stale = damaged = true;
    return true;
}

bool DesktopBackend::State::openrenderer() {
    constexpr int w = kit::screenwidth, h = kit::screenheight;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        problem = std::string("SDL cannot make a renderer for the window: ") + SDL_GetError();
        return false;
    }
    SDL_RenderSetLogicalSize(renderer, w, h);
    fitpicture();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);  // the letterbox bars
    texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (texture == nullptr) {
        problem = std::string("SDL cannot make the window's texture: ") + SDL_GetError();
        return false;
    }
    SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
    const auto& palette = kit::palette();
    for (int i = 0; i < 256; ++i)
        colours[i] = SDL_MapRGB(format, palette[i].r, palette[i].g, palette[i].b);
    SDL_FreeFormat(format);
    return true;
}

// The picture is scaled by a whole number and letterboxed, in a window or fullscreen; only
// a window smaller than the picture (a desktop smaller than 640 x 480, or a window manager
// that forces the size) shrinks it by what fits, so that nothing of it is cut off.
void DesktopBackend::State::fitpicture() {
    int width = 0, height = 0;
    if (renderer == nullptr || SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return;
    const bool fits = width >= kit::screenwidth && height >= kit::screenheight;
    SDL_RenderSetIntegerScale(renderer, fits ? SDL_TRUE : SDL_FALSE);
}

// The same placing for a surface of width x height pixels, centred as the renderer
// centres its logical picture.
DesktopBackend::State::Place DesktopBackend::State::placefor(int width, int height) {
    constexpr int w = kit::screenwidth, h = kit::screenheight;
    Place p;
    if (width >= w && height >= h) {
        p.scale = std::min(width / w, height / h);
        p.factor = p.scale;
        p.width = p.scale * w;
        p.height = p.scale * h;
    } else {
        const double shrink =
            std::min(static_cast<double>(width) / w, static_cast<double>(height) / h);
        p.scale = 0;
        p.factor = shrink;
        p.width = std::max(1, static_cast<int>(w * shrink));
        p.height = std::max(1, static_cast<int>(h * shrink));
    }
    p.left = (width - p.width) / 2;
    p.top = (height - p.height) / 2;
    return p;
}

void DesktopBackend::State::togglefullscreen() {
    if (window == nullptr) return;
    const bool on = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0;
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    fitpicture();
    damaged = true;
}

// The picture as the program has drawn it, pointer included: the kit's screen, not the
// window's scaled copy.
void DesktopBackend::State::screenshot() {
    std::string saved, why;
    if (savescreenshot(picturesfolder(), &saved, &why)) {
        std::printf("piechart: saved the screen as %s\n", saved.c_str());
        notice("Saved " + homeshortened(saved));
    } else {
        std::fprintf(stderr, "piechart: %s\n", why.c_str());
        notice("Not saved: " + why);
    }
    std::fflush(stdout);
}

// The window's title tells text before the chart's title for noticems; a notice cut short
// by the next takes its place and its time.
void DesktopBackend::State::notice(const std::string& text) {
    if (window == nullptr) return;
    namewindow(window, text + " \u2014 " + title);
    noticeuntil = std::max<Uint64>(SDL_GetTicks64() + noticems, 1);
}

// The chart's title back once the notice's time is up.
void DesktopBackend::State::endnotice() {
    if (noticeuntil == 0 || SDL_GetTicks64() < noticeuntil) return;
    noticeuntil = 0;
    if (window != nullptr) namewindow(window, title);
}

void DesktopBackend::State::closewindow() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);  // its surface with it
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    noticeuntil = 0;
}

// Shows the screen if it changed or the window lost its picture, at most once a refresh.
void DesktopBackend::State::show() {
    endnotice();
    if (kit::takechanged()) stale = true;
    if (window == nullptr || (!stale && !damaged) || untilshow() > 0) return;
    paint();
}

// Milliseconds until the next picture may be shown.
Uint32 DesktopBackend::State::untilshow() const {
    const Uint64 since = SDL_GetTicks64() - shownat;
    return since >= refreshms ? 0 : static_cast<Uint32>(refreshms - since);
}

// How long a poll that found nothing new may sleep: until the waiting picture may be
// shown, until the sound device is due to close, until a notice is due to leave the
// window's title, or else as long as no event comes.
Uint32 DesktopBackend::State::idlewait() const {
    if (stale || damaged) return std::max<Uint32>(untilshow(), 1);
    Uint32 wait = 0x7fffffff;  // about 25 days: until the next event
    const Uint64 now = SDL_GetTicks64();
    if (tone.hz.load() != 0) {
        wait = refreshms;
    } else if (audio != 0) {
        const Uint64 since = now - silentsince;
        wait = since >= tonelingerms ? 1 : static_cast<Uint32>(tonelingerms - since);
    }
    if (noticeuntil != 0)
        wait = std::min(wait, noticeuntil <= now ? 1 : static_cast<Uint32>(noticeuntil - now));
    return wait;
}

// The runs of screen rows that differ from the screen as last shown, each with the
// columns that differ in any of its rows.
std::vector<DesktopBackend::State::Band> DesktopBackend::State::changes() {
    constexpr int w = kit::screenwidth;
    std::vector<Band> bands;
    if (!shownvalid) {
        bands.push_back({0, kit::screenheight - 1, 0, w - 1});
        return bands;
    }
    const std::uint8_t* now = kit::screen();
    const std::uint8_t* was = shownscreen.data();
    for (int y = 0; y < kit::screenheight; ++y) {
        const std::uint8_t* a = now + static_cast<std::ptrdiff_t>(y) * w;
        const std::uint8_t* b = was + static_cast<std::ptrdiff_t>(y) * w;
        if (std::memcmp(a, b, w) == 0) continue;
        int x1 = 0, x2 = w - 1;
        while (a[x1] == b[x1]) ++x1;
        while (a[x2] == b[x2]) --x2;
        if (!bands.empty() && bands.back().y2 == y - 1) {
            Band& band = bands.back();
            band.y2 = y;
            band.x1 = std::min(band.x1, x1);
            band.x2 = std::max(band.x2, x2);
        } else {
            bands.push_back({y, y, x1, x2});
        }
    }
    return bands;
}

void DesktopBackend::State::keepshown(const std::vector<Band>& bands) {
    constexpr int w = kit::screenwidth;
    for (const Band& band : bands) {
        const std::ptrdiff_t from = static_cast<std::ptrdiff_t>(band.y1) * w;
        std::memcpy(shownscreen.data() + from, kit::screen() + from,
                    static_cast<std::size_t>(band.y2 - band.y1 + 1) * w);
    }
    shownvalid = true;
}

void DesktopBackend::State::paint() {
    if (renderer != nullptr)
        painttexture();
    else
        paintsurface();
    shownat = SDL_GetTicks64();
    stale = damaged = false;
    // A window system may take a window's new size only at the picture after a resize
    // (a GL drawable at its present): the first picture at a new size is shown once more,
    // so that it is placed for that size.
    int width = 0, height = 0;
    if (renderer != nullptr)
        SDL_GetRendererOutputSize(renderer, &width, &height);
    else if (const SDL_Surface* surface = SDL_GetWindowSurface(window))
        width = surface->w, height = surface->h;
    if (width != shownwidth || height != shownheight || shownat < settleuntil) damaged = true;
    shownwidth = width;
    shownheight = height;
}

// The texture takes the changed rows; the renderer draws the whole window from it (its
// back buffer holds nothing after a present).
void DesktopBackend::State::painttexture() {
    constexpr int w = kit::screenwidth;
    const std::vector<Band> bands = stale ? changes() : std::vector<Band>{};
    for (const Band& band : bands) {
        const SDL_Rect rows{0, band.y1, w, band.y2 - band.y1 + 1};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, &rows, &pixels, &pitch) != 0) continue;
        const std::uint8_t* source = kit::screen() + static_cast<std::ptrdiff_t>(band.y1) * w;
        for (int row = 0; row < rows.h; ++row) {
            auto* line = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + row * pitch);
            for (int col = 0; col < w; ++col) line[col] = colours[*source++];
        }
        SDL_UnlockTexture(texture);
    }
    keepshown(bands);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

// The window's surface takes the picture, scaled here; only the changed rectangles are
// sent to the window system, unless the window lost its picture or changed its size.
void DesktopBackend::State::paintsurface() {
    constexpr int w = kit::screenwidth, h = kit::screenheight;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    const Place now = placefor(surface->w, surface->h);
    // A surface made anew (SDL makes one after a resize) holds nothing yet; a shrunk
    // picture is drawn whole: no screen pixel has a rectangle of its own.
    const bool whole = damaged || !shownvalid || surface->pixels != shownpixels ||
                       surface->w != shownwidth || surface->h != shownheight || now.scale == 0 ||
                       now.left != place.left || now.top != place.top;
    place = now;
    shownpixels = surface->pixels;
    if (whole) shownvalid = false;
    const std::vector<Band> bands = changes();
    if (bands.empty()) return;
    if (whole) SDL_FillRect(surface, nullptr, black);  // the letterbox bars
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    auto* base = static_cast<Uint8*>(surface->pixels);
    const auto line = [&](int y) {
        return reinterpret_cast<Uint32*>(base + static_cast<std::ptrdiff_t>(y) * surface->pitch);
    };
    const std::uint8_t* screen = kit::screen();
    std::vector<SDL_Rect> rects;
    if (place.scale == 0) {
        // Each window pixel shows the screen pixel under its centre, as a renderer's
        // nearest sampling does (a GL driver's rounding may choose the neighbour where
        // the centre lies on the line between two).
        const auto under = [](int d, int most, int size) {
            return std::min((2 * d + 1) * most / (2 * size), most - 1);
        };
        std::vector<int> column(static_cast<std::size_t>(place.width));
        for (int dx = 0; dx < place.width; ++dx) column[dx] = under(dx, w, place.width);
        for (int dy = 0; dy < place.height; ++dy) {
            const std::uint8_t* source =
                screen + static_cast<std::ptrdiff_t>(under(dy, h, place.height)) * w;
            Uint32* out = line(place.top + dy) + place.left;
            for (int dx = 0; dx < place.width; ++dx) out[dx] = colours[source[column[dx]]];
        }
    } else {
        const int s = place.scale;
        for (const Band& band : bands) {
            const int cols = band.x2 - band.x1 + 1;
            for (int y = band.y1; y <= band.y2; ++y) {
                const std::uint8_t* source = screen + static_cast<std::ptrdiff_t>(y) * w + band.x1;
                const int top = place.top + y * s;
                Uint32* out = line(top) + place.left + band.x1 * s;
                for (int x = 0; x < cols; ++x)
                    for (int k = 0; k < s; ++k) *out++ = colours[source[x]];
                for (int k = 1; k < s; ++k)
                    std::memcpy(line(top + k) + place.left + band.x1 * s,
                                line(top) + place.left + band.x1 * s,
                                static_cast<std::size_t>(cols) * s * sizeof(Uint32));
            }
            rects.push_back({place.left + band.x1 * s, place.top + band.y1 * s, cols * s,
                             (band.y2 - band.y1 + 1) * s});
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    keepshown(bands);
    if (whole)
        SDL_UpdateWindowSurface(window);
    else
        SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
}

// A window position as the screen pixel under it. The renderer has already turned
// positions into its logical 640 x 480; the letterbox bars lie outside it.
void DesktopBackend::State::topicture(int wx, int wy) {
    if (renderer == nullptr && window != nullptr) {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetWindowSizeInPixels(window, &pw, &ph);
        if (ww > 0 && wh > 0) {
            wx = wx * pw / ww;
            wy = wy * ph / wh;
        }
        // Placed for the window's size now: the event may come before its first picture.
        const Place now = placefor(pw, ph);
        wx = static_cast<int>((wx - now.left) / now.factor);
        wy = static_cast<int>((wy - now.top) / now.factor);
    }
    x = std::clamp(wx, 0, kit::screenwidth - 1);
    y = std::clamp(wy, 0, kit::screenheight - 1);
}

// ---- The tone ---------------------------------------------------------------------------

// The sound subsystem and its device, for a tone. A device that will not open is not
// asked again: the sound library may complain on every attempt.
void DesktopBackend::State::opensound() {
    if (!speaker || audio != 0 || nodevice) return;
    if (!sound) sound = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!sound) {
        nodevice = true;
        return;
    }
    SDL_AudioSpec want{};
    want.freq = tonerate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = tonebuffer;
    want.callback = playtone;
    want.userdata = &tone;
    SDL_AudioSpec have{};
    audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audio == 0) {
        nodevice = true;
        closesound();
        return;
    }
    tone.wave.rate = have.freq;
    SDL_PauseAudioDevice(audio, 0);
}

void DesktopBackend::State::closesound() {
    if (audio != 0) SDL_CloseAudioDevice(audio);
    audio = 0;
    if (sound) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sound = false;
}

// Closes the device and the subsystem once they have been silent for a while.
void DesktopBackend::State::settlesound() {
    if (audio != 0 && tone.hz.load() == 0 && SDL_GetTicks64() - silentsince >= tonelingerms)
        closesound();
}

// ---- Events -----------------------------------------------------------------------------

// Once a quit is asked for, the program is steered to its own way out (see the top).
void DesktopBackend::State::quit() {
    quitting = true;
    keys.clear();
}

DesktopBackend::State::Took DesktopBackend::State::take(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quit();
            return Took::input;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quit();
                    return Took::input;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    fitpicture();
                    damaged = true;
                    settleuntil = SDL_GetTicks64() + settlems;
                    return Took::nothing;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    damaged = true;
                    return Took::nothing;
                default:
                    return Took::nothing;
            }
        case SDL_MOUSEMOTION:
            topicture(event.motion.x, event.motion.y);
            return Took::input;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            topicture(event.button.x, event.button.y);
            const int bit = buttonbit(event.button.button);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                held |= bit;
                pressed |= bit;
            } else {
                held &= ~bit;
            }
            return Took::button;
        }
        case SDL_KEYDOWN:
            if (const WindowKey own = windowkey(event.key); own != WindowKey::none) {
                if (event.key.repeat != 0) return Took::nothing;
                if (own == WindowKey::fullscreen) togglefullscreen();
                if (own == WindowKey::screenshot) screenshot();
                return Took::nothing;
            }
            if (const int code = controlcode(event.key.keysym.sym); code != 0 && !quitting) {
                keys.push_back(code);
                return Took::input;
            }
            if (const int scan = scancode(event.key.keysym); scan != 0 && !quitting) {
                keys.push_back(0);
                keys.push_back(scan);
                return Took::input;
            }
            return Took::nothing;
        case SDL_TEXTINPUT: {
            bool any = false;
            for (const char* c = event.text.text; *c != '\0'; ++c) {
                const auto byte = static_cast<unsigned char>(*c);
                if (byte >= 0x20 && byte < 0x7f && !quitting) {  // ASCII: DOS gives the same code
                    keys.push_back(byte);
                    any = true;
                }
            }
            return any ? Took::input : Took::nothing;
        }
        default:
            return Took::nothing;
    }
}

// Takes the waiting events; with stopatbutton it stops after a button change, so that the
// next report gives the position and buttons of that moment. True if any was input.
bool DesktopBackend::State::drain(bool stopatbutton) {
    SDL_PumpEvents();
    SDL_Event event;
    bool input = false;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        const Took took = take(event);
        if (took != Took::nothing) input = true;
        if (took == Took::button && stopatbutton) break;
    }
    return input;
}

// Sleeps until an event comes or the time is up, and takes that event. True if one came.
bool DesktopBackend::State::waitforevent(Uint32 timeoutms) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeoutms)) != 1) return false;
    take(event);
    return true;
}

// The events have moved the pointer or changed a button since the kit was last told:
// those taken between its polls too (the key check of each pass, a hold).
bool DesktopBackend::State::untold() const {
    return pointer && (x != reportedx || y != reportedy || (held | pressed) != reportedbuttons);
}

// Waits ms milliseconds with the window alive: events taken, the screen shown.
void DesktopBackend::State::hold(int ms) {
    const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(std::max(ms, 0));
    for (;;) {
        drain(false);
        show();
        const Uint64 now = SDL_GetTicks64();
        if (quitting || now >= until) return;
        Uint32 timeout = static_cast<Uint32>(until - now);
        if (stale || damaged) timeout = std::min(timeout, std::max<Uint32>(untilshow(), 1));
        waitforevent(timeout);
    }
}

// ---- The machine ------------------------------------------------------------------------

DesktopBackend::DesktopBackend(DesktopSettings settings) : state(std::make_unique<State>()) {
    state->settings = settings;
}

DesktopBackend::~DesktopBackend() {
    exiting(0);
}

int DesktopBackend::adapter() {
    if (state->adapter < 0) state->adapter = state->openadapter() ? 1 : 0;
    return state->adapter;
}

const char* DesktopBackend::adapterproblem() {
    return state->problem.c_str();
}

bool DesktopBackend::State::openadapter() {
    // A chart viewer, not a game: let the screensaver come and keep the compositor.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    skipunreachablewayland();
    forgivemessagestogonewindows();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        problem = std::string("SDL found none (") + SDL_GetError() +
                  "); start it on a desktop, with DISPLAY or WAYLAND_DISPLAY set";
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!showsanything(driver)) {
        problem = std::string("SDL found only its '") + (driver ? driver : "") +
                  "' video driver, which shows nothing; start it on a desktop, with DISPLAY "
                  "or WAYLAND_DISPLAY set";
        SDL_Quit();
        return false;
    }
    if (!openwindow()) {
        closewindow();
        SDL_Quit();
        return false;
    }
    return true;
}

void DesktopBackend::graphicsmode() {
    if (adapter() == 0) return;
    if (state->window == nullptr && !state->openwindow()) state->closewindow();
    if (state->window != nullptr) {
        SDL_ShowWindow(state->window);
        SDL_SetWindowMinimumSize(state->window, state->minwidth, state->minheight);
        // Fullscreen once the window is shown, the way F11 makes it: a window made
        // fullscreen before it is shown keeps the picture placed for its first size.
        if (state->settings.fullscreen) state->togglefullscreen();
    }
    state->speaker = true;
}

// Every mode but the graphics one is a text mode here: the window goes.
void DesktopBackend::setmode(int /*mode*/) {
    state->closewindow();
}

void DesktopBackend::pointerstart(int x, int y) {
    auto& s = *state;
    s.pointer = true;
    s.x = s.reportedx = x;
    s.y = s.reportedy = y;
}

void DesktopBackend::pointerstop() {
    state->pointer = false;
}

void DesktopBackend::pointerplaced(int /*x*/, int /*y*/) {
    state->placed = true;
}

// A key still waiting is input not yet taken (a key without a character gives two codes,
// read a pass each): the poll does not sleep on it.
void DesktopBackend::pollpointer() {
    auto& s = *state;
    const bool due = s.placed || !s.keys.empty() || s.untold();
    s.placed = false;
    if (s.adapter == 1 && !s.drain(true) && !s.quitting && !due) {
        // Nothing new, and nothing the kit has yet to hear of (a move that the key check
        // took would otherwise wait for the next event to be drawn): sleep until
        // something comes. A picture the program has drawn is shown within a refresh, and
        // an open sound device is closed when its time is up; with neither due, nothing
        // can change before the next event. Closing the sound takes a while (SDL joins its
        // threads), so it waits for a sleep that nothing ended: a pointer still moving
        // keeps it open until it rests.
        if (kit::takechanged()) s.stale = true;
        if (s.waitforevent(s.idlewait()))
            s.drain(true);
        else
            s.settlesound();
    }
    if (s.pointer) {
        if (s.x != s.reportedx || s.y != s.reportedy) {
            kit::pointermoved(s.x, s.y);  // redraws the pointer: shown just below
            s.reportedx = s.x;
            s.reportedy = s.y;
        }
        s.reportedbuttons = s.quitting ? heldbutton : s.held | s.pressed;
        kit::pointerbuttons(s.reportedbuttons);
        s.pressed = 0;
    }
    s.show();
}

bool DesktopBackend::keywaiting() {
    auto& s = *state;
    if (s.adapter == 1) {
        s.drain(true);
        s.show();
    }
    return s.quitting || !s.keys.empty();
}

// getch waits for a key, as DOS does; the program asks only when one is waiting.
int DesktopBackend::readkey() {
    auto& s = *state;
    while (s.adapter == 1 && !s.quitting && s.keys.empty()) {
        s.drain(false);
        s.show();
        if (!s.quitting && s.keys.empty()) s.waitforevent(s.refreshms);
    }
    if (s.quitting || s.keys.empty()) return esckey;
    const int key = s.keys.front();
    s.keys.pop_front();
    return key;
}

void DesktopBackend::toneon(int hz) {
    if (hz > 0) state->opensound();
    state->tone.hz.store(std::max(hz, 0));
}

void DesktopBackend::toneoff() {
    state->tone.hz.store(0);
    state->silentsince = SDL_GetTicks64();
}

void DesktopBackend::wait(int ms) {
    if (state->adapter == 1)
        state->hold(ms);
    else
        SDL_Delay(static_cast<Uint32>(std::max(ms, 0)));
}

void DesktopBackend::frame() {
    if (state->adapter == 1) state->hold(frameperiodms);
}

void DesktopBackend::settitle(const char* utf8) {
    auto& s = *state;
    s.title = *utf8 != '\0' ? utf8 : untitled;
    if (s.window != nullptr && s.noticeuntil == 0) namewindow(s.window, s.title);
}

void DesktopBackend::exiting(int /*status*/) {
    auto& s = *state;
    if (s.adapter < 0) return;
    if (s.audio != 0 && !s.quitting) {
        const Uint64 since = SDL_GetTicks64() - s.silentsince;
        if (since < tonetailms) SDL_Delay(static_cast<Uint32>(tonetailms - since));
    }
    s.closesound();
    s.closewindow();
    SDL_Quit();
    s.adapter = -1;
}
