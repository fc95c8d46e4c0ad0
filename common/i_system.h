// Fatal errors and checked reallocation.
#pragma once

#include <cstddef>

#include "common/platform.h"

// Prints the message and a blank line on standard error, shows it in a message box unless
// "-nogui" was given, shuts the screen's system down and exits with status -1.
[[noreturn]] void I_Error(const char* format, ...) OST_PRINTF(1, 2);

// Asked when a fatal error happens: non-zero keeps the message box away. The command line
// installs its "-nogui" test when its arguments are set; until then the box is shown.
using NoGuiQuery = int (*)();
void I_SetNoGuiQuery(NoGuiQuery query);

// realloc that never returns a null block for a non-zero size.
void* I_Realloc(void* block, std::size_t size);

// For tests: shows the fatal-error box instead of the system's (title, text at most 511 bytes),
// so a test can see whether and with what text the box would have appeared. Null restores the
// system's.
using ErrorBoxHook = void (*)(const char* title, const char* text);
void I_SetErrorBoxHook(ErrorBoxHook hook);

// The system's fatal-error box and what to shut down before the exit, installed by the screen
// (which knows the system's windows); without them a fatal error only prints.
void I_SetSystemErrorBox(ErrorBoxHook box, void (*shut_down)());
// Called first by a fatal error, before its message is printed: gives back a terminal the screen
// holds, so that the message stays readable where the program ran. Null for none.
void I_SetMessageRelease(void (*release)());
