// What the SDL screen knows of X11 and of Mesa's OpenGL: the display connection a short wait
// sleeps on, whether SDL's OpenGL renderer draws on the processor, which X errors must not end
// the program, and an X server held up while SDL connects. Elsewhere (another system or video
// driver) the answers are the null ones (sdl_x11_null.cpp): no connection, not on the processor,
// no errors to guard against, nothing to hold.
#pragma once

struct SDL_Window;
struct SDL_Renderer;

// The window's X11 connection as a descriptor, or -1.
int SdlX11Connection(SDL_Window* window);
// An OpenGL renderer that SDL picked by itself, whose OpenGL draws on the processor (Mesa's
// llvmpipe and softpipe, as under Xvfb or without a graphics driver).
bool SdlRendersOnTheProcessor(SDL_Renderer* renderer);
// Sleeps until the connection can be read or timeout_ms have passed: true when it can be read.
bool SdlWaitOnConnection(int connection, int timeout_ms);
// Called before SDL starts its video, so that SDL takes this handler for the one it chains to
// and puts back before it closes its connections: an X error about a window that is already gone
// when an event sent to it arrives is dropped instead of ending the program, and every other
// error goes on to the handler that was there before.
void SdlGuardXErrors();
// Before SDL starts its video on X11 (its own choice or the one asked for, with a display named):
// opens a connection of the screen's own and keeps it until SdlX11ReleaseServer. An X server
// resets when its last client leaves, and a connection made during the reset is dropped, which
// makes SDL give up its X11 driver; while this one is open the server cannot reset. A server
// that does not answer (resetting, or not up yet) is asked again for about two seconds.
void SdlX11HoldServer();
void SdlX11ReleaseServer();
