// Preloaded into piechart by the desktop tests (LD_PRELOAD): SDL_CreateWindow,
// SDL_GetWindowSurface, SDL_CreateRenderer or SDL_CreateTexture, as PIECHART_FAIL names
// them ("surface,renderer": both), refuses the way a driver does, with NULL and SDL's
// error set; every other call goes through to SDL. SDL's headers stay in the backend: the
// few signatures needed are declared here.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool failing(const char* what) {
    const char* chosen = std::getenv("PIECHART_FAIL");
    return chosen != nullptr &&
           ("," + std::string(chosen) + ",").find("," + std::string(what) + ",") !=
               std::string::npos;
}

template <class Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void* refuse() {
    using SetError = int (*)(const char*, ...);
    if (auto seterror = real<SetError>("SDL_SetError")) seterror("injected failure");
    return nullptr;
}

}  // namespace

extern "C" {

void* SDL_CreateWindow(const char* title, int x, int y, int w, int h, unsigned flags);
void* SDL_GetWindowSurface(void* window);
void* SDL_CreateRenderer(void* window, int index, unsigned flags);
void* SDL_CreateTexture(void* renderer, unsigned format, int access, int w, int h);

void* SDL_CreateWindow(const char* title, int x, int y, int w, int h, unsigned flags) {
    if (failing("window")) return refuse();
    using Create = void* (*)(const char*, int, int, int, int, unsigned);
    return real<Create>("SDL_CreateWindow")(title, x, y, w, h, flags);
}

void* SDL_GetWindowSurface(void* window) {
    if (failing("surface")) return refuse();
    using Get = void* (*)(void*);
    return real<Get>("SDL_GetWindowSurface")(window);
}

void* SDL_CreateRenderer(void* window, int index, unsigned flags) {
    if (failing("renderer")) return refuse();
    using Create = void* (*)(void*, int, unsigned);
    return real<Create>("SDL_CreateRenderer")(window, index, flags);
}

void* SDL_CreateTexture(void* renderer, unsigned format, int access, int w, int h) {
    if (failing("texture")) return refuse();
    using Create = void* (*)(void*, unsigned, int, int, int);
    return real<Create>("SDL_CreateTexture")(renderer, format, access, w, h);
}
}
