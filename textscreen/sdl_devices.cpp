// SDL's input devices for a screen that is not SDL's: the joystick and game-controller
// subsystems the controller windows start run without video, so such a screen polls them here
// and hands their events to the raw-event hook.
#include <SDL.h>

#include "textscreen/backend.h"

bool TS_SdlDevicesRunning() {
    return SDL_WasInit(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0;
}

bool TS_PollSdlDevices() {
    if (!TS_SdlDevicesRunning()) {
        return false;
    }
    SDL_PumpEvents();
    SDL_Event event;
    bool any = false;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        // The controller windows see their devices through the hook; no event gives a key.
        TS_CallEventHook(&event);
        any = true;
    }
    return any;
}

std::uint32_t TS_SdlTicks() {
    return SDL_GetTicks();
}

void TS_QuitSdl() {
    SDL_Quit();
}
