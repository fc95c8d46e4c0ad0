// The 80 x 25 text screen: its cell buffer, clock, palette and input, shown by one of the
// back ends (the SDL window by default).
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/platform.h"
#include "textscreen/keynames.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Surface;
struct TsFont;

inline constexpr int TS_SCREEN_W = 80;
inline constexpr int TS_SCREEN_H = 25;

enum TsInputMode : int {
    TS_KEYS_TRANSLATED = 0,
    TS_KEYS_PHYSICAL = 1,
    TS_KEYS_TEXT = 2,
};

enum TsHeldModifier : int {
    TS_HELD_SHIFT = 0,
    TS_HELD_CTRL = 1,
    TS_HELD_ALT = 2,
};

// Picks the back end the next TS_OpenScreen uses by its name ("sdl", the default): 1 when it is
// known and the screen is closed, 0 otherwise (the choice stays).
int TS_ChooseBackend(const char* name);
const char* TS_BackendName();
// Whether this build has the back end of that name.
bool TS_HasBackend(const char* name);

// 1 on success, 0 when the back end cannot open (for SDL: no video subsystem, window or
// renderer).
int TS_OpenScreen();
// The class the window opened next is given on X11 (WM_CLASS), which a desktop entry's
// StartupWMClass names; empty (the default) leaves SDL's own, the program file's name. A
// class the user set in SDL_VIDEO_X11_WMCLASS wins.
void TS_SetWindowClass(const char* name);
// Why the last TS_OpenScreen failed, in one line (for the SDL window: what SDL said and which
// video driver was tried), or null.
const char* TS_ScreenFailureReason();
void TS_CloseScreen();
int TS_ScreenIsOpen();

// The SDL screen's window, its 8-bit surface and the font it draws with (null when closed).
SDL_Window* TS_ScreenWindow();
SDL_Surface* TS_ScreenSurface();
const TsFont* TS_CurrentFont();
// The size in pixels that mouse positions are mapped over: 80 x 25 cells of the font the
// window was created for.
void TS_PointerMapSize(int* width, int* height);

// Milliseconds since start, which the blink phase follows. Tests install their own clock; a
// null clock restores the back end's.
using TsClock = std::uint32_t (*)();
void TS_SetClock(TsClock clock);
std::uint32_t TS_Now();

// 4000 bytes: 25 rows of 80 cells, each a code page 437 byte then an attribute byte.
std::uint8_t* TS_CellBuffer();

// Renders the cells of the area that changed since they were last shown and presents, unless
// nothing changed and nothing (an expose, a resize, a palette entry, ...) spoiled the picture.
void TS_PresentArea(int x, int y, int w, int h);
void TS_PresentScreen();
// The cell the focus stands on (the selected widget, or an input box's edit position), which
// the back end is told after each frame: a terminal puts its cursor there for screen readers.
// -1, -1 for none.
void TS_SetFocusCell(int column, int row);
void TS_FocusCell(int* column, int* row);
// Around another program run in the screen's display (a game tried from a settings window): a
// terminal is given back to it, then taken back and drawn again whole. A window stays as it is.
void TS_SuspendScreen();
void TS_ResumeScreen();
// One line naming the keys the screen cannot report on their own (Shift, Ctrl or Alt alone, in
// most terminals), or null when it reports them all.
const char* TS_UnreportedKeys();
// 0 selects the plain path, the reference the fast one is held to: every cell of the area
// rendered and a new texture made from the whole surface at every present. 1 (the default) the
// fast one.
void TS_UseFastPresent(int fast);
// Presents since the screen opened, for tests and benchmarks.
unsigned TS_PresentCount();

void TS_SetPaletteEntry(int index, int red, int green, int blue);
// Puts all sixteen colours back to the ones the screen starts with.
void TS_RestoreDefaultPalette();
void TS_ApplyWindowTitle(const char* text);
// Gives the window an icon from width x height RGBA pixels in the memory order of the icon data.
void TS_SetWindowIcon(const std::uint8_t* pixels, int width, int height);

// Next key code, 0 (the mouse moved to another cell, or a key without a code), or -1 when no
// event is pending.
int TS_ReadKey();
// Waits for an event, at most timeout ms (0: no limit), waking for blink phase changes.
void TS_WaitForInput(int timeout);
// The same, waking also when the socket can be read. A screen that cannot watch a socket waits
// at most 1 ms.
void TS_WaitForInputOrSocket(int timeout, PlSocket socket);
// The timeout TS_WaitForInput really waits: shortened to just past the next blink phase change
// while any cell blinks.
int TS_EffectiveTimeout(int timeout);

void TS_KeyName(int key, char* buffer, std::size_t size);
int TS_ModifierHeld(int which);
void TS_PointerCell(int* column, int* row);
void TS_SelectInputMode(TsInputMode mode);
TsInputMode TS_CurrentInputMode();

// The hook sees every platform event first; non-zero means it consumed the event.
using TsEventHook = int (*)(SDL_Event* event, void* user_data);
void TS_SetEventHook(TsEventHook hook, void* user_data);
// The same for a hook that belongs to an owner (the desktop passes a window):
// TS_DropEventHookOf removes it only while the installed hook is still that owner's.
void TS_SetOwnedEventHook(const void* owner, TsEventHook hook, void* user_data);
void TS_DropEventHookOf(const void* owner);
