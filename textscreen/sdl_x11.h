// What the SDL screen knows of X11 and of Mesa's OpenGL: the display connection a short wait
// sleeps on, and whether SDL's OpenGL renderer draws on the processor. Elsewhere (another
// system or video driver) the answers are the null ones: no connection, not on the processor.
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
