#include <SDL.h>
#include <SDL_main.h>

#include "setup/su_entry.h"

int main(int argc, char** argv) {
    // Before any SDL subsystem starts: the program keeps the system's default handling of
    // signals such as Ctrl+C.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SU_Entry(argc, argv);
}
