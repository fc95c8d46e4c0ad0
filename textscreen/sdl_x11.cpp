#include "textscreen/sdl_x11.h"

#include <SDL.h>

#include <cstring>

#include <poll.h>

// Last: they bring Xlib's macros along.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

XErrorHandler previous_x_handler = nullptr;
bool x_errors_guarded = false;
Display* held_server = nullptr;

constexpr int kHoldAttempts = 20;
constexpr Uint32 kHoldRetryMs = 100;

// SDL wakes its own wait by sending the window an event over a second connection, which the X
// server orders freely against the window's destruction on the first: a wake-up that arrives
// after the window closed fails with BadWindow. Xlib's default handler exits on any error, and
// SDL reads this one only as it closes that connection, after the screen has gone. An event sent
// to a window that is gone has nobody to reach, so its failure is of no consequence (so is that
// of a clipboard answer to a program that has closed its requesting window).
int HandleXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0;
    }
    return previous_x_handler != nullptr ? previous_x_handler(display, error) : 0;
}

// SDL's video starts on X11 when a display is named and no driver, or X11 among others, is
// asked for.
bool VideoMayStartOnX11() {
    const char* display = SDL_getenv("DISPLAY");
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return display != nullptr && display[0] != '\0' &&
           (asked == nullptr || asked[0] == '\0' || SDL_strcasestr(asked, "x11") != nullptr);
}

} // namespace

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
    pollfd entry{connection, POLLIN, 0};
    return poll(&entry, 1, timeout_ms) > 0;
}

void SdlGuardXErrors() {
    if (x_errors_guarded) {
        return;
    }
    x_errors_guarded = true;
    previous_x_handler = XSetErrorHandler(HandleXError);
}

void SdlX11HoldServer() {
    if (held_server != nullptr || !VideoMayStartOnX11()) {
        return;
    }
    // SDL's threads (and Mesa's) use Xlib too; this must come before the first connection.
    XInitThreads();
    for (int attempt = 0; attempt < kHoldAttempts && held_server == nullptr; ++attempt) {
        if (attempt > 0) {
            SDL_Delay(kHoldRetryMs);
        }
        held_server = XOpenDisplay(nullptr);
    }
}

void SdlX11ReleaseServer() {
    if (held_server != nullptr) {
        XCloseDisplay(held_server);
        held_server = nullptr;
    }
}
