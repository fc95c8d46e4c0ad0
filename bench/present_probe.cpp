// Preloaded into a whole program by startup_bench: notes when the program first presents a
// frame, through the renderer or straight from the window's surface, and can end it right there,
// so start-up is timed to the first frame from outside.
//   OST_PROBE_FILE  the first present appends "<width> <height>\n" (the window's size) here
//   OST_PROBE_EXIT  when set, the process exits with 0 straight after that first present
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool presented = false;

// The real function of that name, the next one after this library's.
template <typename Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void NoteFirstPresent(SDL_Window* window) {
    if (presented) {
        return;
    }
    presented = true;
    if (const char* path = std::getenv("OST_PROBE_FILE")) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        if (std::FILE* out = std::fopen(path, "a")) {
            std::fprintf(out, "%d %d\n", width, height);
            std::fclose(out);
        }
    }
    if (std::getenv("OST_PROBE_EXIT") != nullptr) {
        _exit(0);
    }
}

} // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto real = Real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    real(renderer);
    NoteFirstPresent(SDL_RenderGetWindow(renderer));
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    static const auto real = Real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    const int result = real(window);
    NoteFirstPresent(window);
    return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static const auto real =
        Real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    const int result = real(window, rects, count);
    NoteFirstPresent(window);
    return result;
}
