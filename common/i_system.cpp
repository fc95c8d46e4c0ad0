/*
 * Ends the program on a fatal error and wraps realloc. What the screen and the command line
 * contribute is installed through the setters as function pointers, and a null pointer skips its
 * step, except that a null "-nogui" query lets the box appear. I_Error runs them in a fixed order:
 * release the terminal, print, show the box, shut down, exit.
 */
#include "common/i_system.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "common/build_config.h"

namespace {

int g_in_error;
ErrorBoxHook g_box_hook;
ErrorBoxHook g_system_box;
void (*g_shut_down)();
void (*g_release)();
NoGuiQuery g_no_gui;

void ShowErrorBox(const char* text) {
    if (g_box_hook != nullptr) {
        g_box_hook(OST_VERSION_BANNER, text);
    } else if (g_system_box != nullptr) {
        g_system_box(OST_VERSION_BANNER, text);
    }
}

} // namespace

void I_Error(const char* format, ...) {
    if (g_in_error) {
        std::fputs("Warning: recursive call to I_Error detected.\n", stderr);
        std::exit(-1);
    }
    // Set before the first hook runs, so that a hook which itself calls I_Error ends in the branch
    // above instead of looping.
    g_in_error = 1;
    if (g_release != nullptr) {
        g_release();
    }

    va_list args;
    va_start(args, format);
    // vfprintf uses up args, so the box text needs a copy of its own.
    va_list again;
    va_copy(again, args);
    std::vfprintf(stderr, format, args);
    std::fputs("\n\n", stderr);
    std::fflush(stderr);
    va_end(args);

    char text[512];
    std::vsnprintf(text, sizeof text, format, again);
    va_end(again);

    if (g_no_gui == nullptr || g_no_gui() == 0) {
        ShowErrorBox(text);
    }
    if (g_shut_down != nullptr) {
        g_shut_down();
    }
    std::exit(-1);
}

void* I_Realloc(void* block, std::size_t size) {
    void* resized = std::realloc(block, size);
    if (resized == nullptr && size != 0) {
        I_Error("I_Realloc: failed on reallocation of %zu bytes", size);
    }
    return resized;
}

void I_SetNoGuiQuery(NoGuiQuery query) {
    g_no_gui = query;
}

void I_SetErrorBoxHook(ErrorBoxHook hook) {
    g_box_hook = hook;
}

void I_SetSystemErrorBox(ErrorBoxHook box, void (*shut_down)()) {
    g_system_box = box;
    g_shut_down = shut_down;
}

void I_SetMessageRelease(void (*release)()) {
    g_release = release;
}
