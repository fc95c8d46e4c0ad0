// The real text screen on SDL's dummy video driver, read back as text, and driven by real SDL
// events pushed into SDL's queue.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct TsWindow;

namespace ost_test {

// Opens the screen before each test (asserting the dummy driver), drains pending events and
// puts the drawing state back to its start (base clip only, grey on black, cursor at 0, 0,
// translated input, no hook, SDL's clock). Afterwards it leaves an empty desktop (no window,
// ticker or title, no modifier held, the desktop's own help handler) and closes the screen.
class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// The 25 rows as UTF-8: code page 437 bytes mapped back to Unicode, byte 0 shown as a space.
std::vector<std::string> ScreenLines();
std::string ScreenRow(int row);
// Rows y to y + h - 1, columns x to x + w - 1, joined by '\n'.
std::string ScreenRect(int x, int y, int w, int h);
int CellChar(int x, int y);
int CellAttr(int x, int y);
// Attributes as two hex digits a cell: background (8 and up: blinking) then foreground, so a
// bright white on blue cell reads "1f".
std::string AttrRow(int row);
std::string AttrRect(int x, int y, int w, int h);
// A window's whole frame, as of its last layout.
std::string FrameText(const TsWindow* window);
std::string FrameAttrs(const TsWindow* window);

// Key down with the scan code; the key symbol comes from the current layout unless given.
// The modifiers only travel with the event: to hold Shift for the state queries, call
// SDL_SetModState.
void PushKey(SDL_Scancode scancode, SDL_Keycode sym = SDLK_UNKNOWN, Uint16 mod = 0);
void PushText(const char* utf8);
// Each code point of the text as its own text event, as a keyboard types them.
void PushTypedText(const char* utf8);
// Warps the mouse to window pixel (px, py), which moves SDL's mouse state and queues the motion.
void PushMouseMotion(int px, int py);
// Warps to the centre pixel of the cell, then pushes a press of the button there. Reading keys
// afterwards gives a 0 first when the mouse came from another cell.
void PushCellClick(int column, int row, int button = SDL_BUTTON_LEFT);
// A press of the button where the mouse is.
void PushMouseButton(int button);
void PushWheel(int dx, int dy);
// The window's close request.
void PushQuit();
// Removes every queued event without reading it.
void DrainEvents();

// TS_ReadKey until it gives -1.
std::vector<int> ReadAllKeys();

// Dismisses the windows from the top down, while the variables their widgets edit still live: a
// box still editing stores its text when its window goes.
void DismissAllWindows();

// Window pixel of the centre of a cell, for the window's current size.
SDL_Point CellCentre(int column, int row);

} // namespace ost_test
