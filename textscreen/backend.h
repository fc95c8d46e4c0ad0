// The table of operations a screen back end fills (the SDL window, the terminal), and the few
// services of the portable screen it calls. Internal to the toolkit.
#pragma once

#include <cstddef>
#include <cstdint>

union SDL_Event;
enum TsInputMode : int;

struct TsRgb {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

// A cell that shows something else than when it was last shown: its index (row * 80 + column),
// its character, and its attribute after the blink rule (hidden blinking text has its
// background as foreground; bit 7 clear).
struct TsShownCell {
    std::uint16_t index;
    std::uint8_t glyph;
    std::uint8_t shown;
};

struct TsCellChanges {
    // In row order.
    const TsShownCell* cells;
    int count;
    // The area they cover, in cells; empty when x0 >= x1.
    int x0;
    int y0;
    int x1;
    int y1;
    // What all 2000 cells show: the character, and the shown attribute in the high byte.
    const std::uint16_t* shown;
};

struct TsScreenBackend {
    const char* name;
    // 1 on success, 0 with nothing left open. The palette is the sixteen current colours.
    int (*open)(const TsRgb* palette);
    void (*close)();
    // False when something besides the cells (an expose, a resize, a palette entry, a lost
    // device, the first frame) means the next present must show the picture even if no cell
    // changed.
    bool (*picture_intact)();
    // Shows the changed cells. plain: the reference path, every cell of the area listed and
    // no kept state trusted. True when a frame went out.
    bool (*present)(const TsCellChanges& changes, bool plain);
    // Next key code, 0, or -1 when no input is pending.
    int (*read_key)();
    // Until input arrives or timeout ms pass (0: no limit); the blink rule is already applied.
    void (*wait)(int timeout);
    void (*set_palette_entry)(int index, TsRgb color);
    void (*set_title)(const char* text);
    // May be null.
    void (*set_icon)(const std::uint8_t* pixels, int width, int height);
    void (*select_input_mode)(TsInputMode mode);
    void (*pointer_cell)(int* column, int* row);
    int (*modifier_held)(int which);
    // The platform's own name of the key, or false when it has none; the toolkit decides how
    // it is shown.
    bool (*platform_key_name)(int key, char* buffer, std::size_t size);
    // Milliseconds since start, for TS_Now when no test clock is set.
    std::uint32_t (*ticks)();
    // The fatal-error box and what to shut down before a fatal exit; may be null.
    void (*show_error_box)(const char* title, const char* text);
    void (*shut_down)();
    // The cell the focus stands on after a frame (-1, -1: none); may be null.
    void (*set_cursor)(int column, int row);
    // Gives the display back while another program runs in it, and takes it back, drawing the
    // whole picture again; may be null (a window stays).
    void (*suspend)();
    void (*resume)();
    // One line naming the keys this screen cannot report on their own, or null when it reports
    // every key; may be null.
    const char* (*unreported_keys)();
    // What must be undone before a fatal error's message is printed, so that it is read where
    // the program ran; may be null.
    void (*release_for_message)();
    // As wait, and until the socket (a PlSocket) can be read; may be null (the toolkit then
    // waits at most 1 ms at a time).
    void (*wait_or_readable)(int timeout, std::intptr_t socket);
    // Why the last open failed, in one line, or null when it did not or cannot tell; may be null.
    const char* (*failure_reason)();
};

// The installed raw-event hook's answer for one platform event: non-zero when it consumed it
// (0 without a hook).
int TS_CallEventHook(SDL_Event* event);

// How long a wait that ends as the millisecond clock turns to its end, left ms (at least 1) from
// the clock's last reading, may sleep before it reads the clock again. The reading tells nothing
// of how much of its millisecond is gone, so the sleep aims half a millisecond short of the end
// and the wait reads the clock again: it ends within half a millisecond after the clock turns,
// never in the millisecond after, mostly after two sleeps.
long long TS_SleepBeforeUs(std::uint32_t left);

// The clock SDL keeps, which the network's search clock reads too, so that a search's deadline
// ends a wait as the search sees it come due.
std::uint32_t TS_SdlTicks();

// For a back end that is not SDL's (textscreen/sdl_devices.cpp): whether SDL's joystick or
// game-controller subsystem runs; one poll of their devices, whose events go to the raw-event
// hook (true when there were any); and SDL's shutdown at a fatal exit.
bool TS_SdlDevicesRunning();
bool TS_PollSdlDevices();
void TS_QuitSdl();

// The window class the program asked for (TS_SetWindowClass); empty for the back end's own.
const char* TS_WindowClass();
