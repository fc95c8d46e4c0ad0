// The desktop behind the windows (title line, background, status line) and the program's event
// loop.
#pragma once

// The stack of windows the desktop shows is the window layer's, so it comes along.
#include "textscreen/screen.h"
#include "textscreen/window.h"

void TS_ChangeDesktopTitle(const char* text);

// Called with its user data after every wait of the loop, which waits at most period ms.
// A null function removes it.
using TsTicker = void (*)(void* user_data);
void TS_SetTicker(TsTicker ticker, void* user_data, int period_ms);
// Called by a ticker that changed nothing on the screen: unless input arrives, the round after it
// only presents what is drawn already (a blink phase, an exposed window) and lays out and paints
// no window again.
void TS_TickChangedNothing();
// Called by a window's ticker whose changes all lie in that window: unless input arrives, the
// round after it paints that window alone over what the last full paint left under it, as long
// as it is the top window and no window has opened or closed since.
void TS_TickChangedItsWindowOnly();
// Called by a ticker as it returns: it has nothing to do for delay_ms from now (-1: until input
// or the socket) unless the socket (PL_NO_SOCKET for none) can be read, so the next wait sleeps
// until then instead of for the period (and not at all when that time has passed by then).
// Holds for the next wait only.
void TS_TickerIdleFor(int delay_ms, PlSocket socket);
// A ticker or raw event hook (TS_SetEventHook) that belongs to the window: removed when the
// window leaves the desktop, however it closes, unless another has replaced it since.
void TS_SetWindowTicker(TsWindow* window, TsTicker ticker, void* user_data, int period_ms);
void TS_SetWindowEventHook(TsWindow* window, TsEventHook hook, void* user_data);

// Draws and presents one whole frame.
void TS_PaintDesktop();
// F1, and a left click on the help indicator, open the top window's help page.
void TS_DesktopHelpKey(int key);

// One round of the loop without its wait: a burst of input (up to a mouse move into another
// cell or an empty queue) handed to the top window, then a repaint. 0, without painting, when
// no window is left.
int TS_DesktopStep();
// The loop's wait: until input or the next blink phase, or for the ticker's period, after
// which the ticker runs.
void TS_DesktopWait();
// Runs rounds until the last window is dismissed.
void TS_RunDesktop();
