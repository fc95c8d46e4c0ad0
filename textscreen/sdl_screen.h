// The SDL back end's state, shared by its window (sdl_window.cpp), render (sdl_render.cpp) and
// input (sdl_input.cpp) files. Internal to the back end.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "textscreen/backend.h"
#include "textscreen/screen.h"

struct TsFont;

struct SdlScreen {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    const TsFont* font = nullptr;
    std::array<SDL_Color, 16> palette = {};
    // 256 glyphs of cell_width x cell_height bytes, 0xFF for foreground, 0 for background.
    std::vector<std::uint8_t> glyph_masks;
    int map_width = 0;
    int map_height = 0;
    // The fast path's texture, kept between presents, and the colours in its format.
    SDL_Texture* texture = nullptr;
    Uint32 texture_format = SDL_PIXELFORMAT_UNKNOWN;
    std::array<std::uint32_t, 16> colors = {};
    bool lock_keeps_pixels = false;
    // SDL's software renderer draws into the window's own surface: changed cells are rendered
    // straight there, no texture between them. The surface last drawn whole and the colours'
    // format.
    bool renders_to_window = false;
    SDL_Surface* window_surface = nullptr;
    Uint32 colors_format = SDL_PIXELFORMAT_UNKNOWN;
    bool texture_opaque = false;
    // Remade before the next present (a plain present or a lost device changed it).
    bool texture_stale = false;
    // A palette entry changed since the colours were mapped.
    bool colors_stale = true;
    // The picture may be spoiled or changed without a cell changing: present again.
    bool spoiled = true;
    int output_width = 0;
    int output_height = 0;
    // The X11 connection, for the short waits; -1 with any other driver.
    int display_fd = -1;
    // Set by whatever may have written to the connection, or read events from it, since the
    // last pump of a short wait: the next one pumps before it sleeps.
    bool display_touched = true;
    std::uint32_t last_pump = 0;
    // The event queue holds what the system had sent when the last wait ended, so reading it
    // need not pump the system's events again until it has once been read empty.
    bool queue_current = false;
    // The system's names of keys asked for so far (every frame names a window's action keys),
    // forgotten when the keyboard layout changes.
    std::unordered_map<int, std::string> key_names;
};

// Zeroed (as SdlScreen{}) whenever the screen closes.
extern SdlScreen sdl_screen;

// sdl_render.cpp
void SdlExpandGlyphs(const TsFont& font);
bool SdlPictureIntact();
bool SdlPresent(const TsCellChanges& changes, bool plain);

// sdl_input.cpp
int SdlWatchEvents(void* user_data, SDL_Event* event);
int SdlReadKey();
void SdlWait(int timeout);
// As SdlWait, and until the socket (a PlSocket) can be read.
void SdlWaitOrReadable(int timeout, std::intptr_t socket);
void SdlSelectInputMode(TsInputMode mode);
void SdlPointerCell(int* column, int* row);
int SdlModifierHeld(int which);
bool SdlPlatformKeyName(int key, char* buffer, std::size_t size);
