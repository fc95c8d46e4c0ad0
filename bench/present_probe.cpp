// Preloaded into a whole program by startup_bench: notes when the program first presents a
// frame, and can end it right there, so start-up is timed to the first frame from outside.
//   OST_PROBE_FILE  the first present appends "<width> <height>\n" (the window's size) here
//   OST_PROBE_EXIT  when set, the process exits with 0 straight after that first present
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using PresentFunction = void (*)(SDL_Renderer*);
bool presented = false;

} // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto real =
        reinterpret_cast<PresentFunction>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    real(renderer);
    if (presented) {
        return;
    }
    presented = true;
    if (const char* path = std::getenv("OST_PROBE_FILE")) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(SDL_RenderGetWindow(renderer), &width, &height);
        if (std::FILE* out = std::fopen(path, "a")) {
            std::fprintf(out, "%d %d\n", width, height);
            std::fclose(out);
        }
    }
    if (std::getenv("OST_PROBE_EXIT") != nullptr) {
        _exit(0);
    }
}
