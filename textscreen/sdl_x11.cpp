#include "textscreen/sdl_x11.h"

#include <SDL.h>

#include <cstring>

#include "common/platform.h"

// Last: with the X11 driver it brings Xlib's macros along.
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(_WIN32)
#include <SDL_syswm.h>
#define OST_X11 1
#endif

#if defined(OST_X11)

int SdlX11Connection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        return ConnectionNumber(info.info.x11.display);
    }
    return -1;
}

bool SdlRendersOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if ((asked != nullptr && asked[0] != '\0') || SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned name);
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name =
        get_string != nullptr ? reinterpret_cast<const char*>(get_string(kGlRenderer)) : nullptr;
    return name != nullptr &&
           (std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
            std::strstr(name, "Software Rasterizer") != nullptr);
}

bool SdlWaitOnConnection(int connection, int timeout_ms) {
    return PL_WaitReadable(connection, timeout_ms);
}

#else

int SdlX11Connection(SDL_Window*) {
    return -1;
}

bool SdlRendersOnTheProcessor(SDL_Renderer*) {
    return false;
}

bool SdlWaitOnConnection(int, int) {
    return false;
}

#endif
