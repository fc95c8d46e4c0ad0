#include <SDL_main.h>

#include "setup/su_entry.h"

int main(int argc, char** argv) {
    return SU_Entry(argc, argv);
}
