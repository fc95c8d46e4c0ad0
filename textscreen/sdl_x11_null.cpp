/*
 * Answers each X11 question with a fixed null result at once, so even the wait returns without
 * sleeping.
 */
#include "textscreen/sdl_x11.h"

int SdlX11Connection(SDL_Window*) {
    return -1;
}

bool SdlRendersOnTheProcessor(SDL_Renderer*) {
    return false;
}

bool SdlWaitOnConnection(int, int) {
    return false;
}

void SdlGuardXErrors() {}

void SdlX11HoldServer() {}

void SdlX11ReleaseServer() {}
