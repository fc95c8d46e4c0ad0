#include "setup/su_entry.h"

// The screen, the game choice and the desktop loop start here as they are built.
void SU_RunSetup() {}
