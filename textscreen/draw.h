// Drawing into the cell buffer: colours, cursor, text, frames, rules, shades, scroll bars and
// the clip stack. The text routines below it come along, since every text passes through them.
#pragma once

#include <cstdint>

#include "textscreen/codepage.h"
#include "textscreen/utf8.h"

enum TsColor : int {
    TS_COLOR_BLACK = 0,
    TS_COLOR_BLUE = 1,
    TS_COLOR_GREEN = 2,
    TS_COLOR_CYAN = 3,
    TS_COLOR_RED = 4,
    TS_COLOR_MAGENTA = 5,
    TS_COLOR_BROWN = 6,
    TS_COLOR_GREY = 7,
    TS_COLOR_DARK_GREY = 8,
    TS_COLOR_BRIGHT_BLUE = 9,
    TS_COLOR_BRIGHT_GREEN = 10,
    TS_COLOR_BRIGHT_CYAN = 11,
    TS_COLOR_BRIGHT_RED = 12,
    TS_COLOR_BRIGHT_MAGENTA = 13,
    TS_COLOR_YELLOW = 14,
    TS_COLOR_BRIGHT_WHITE = 15,
};

struct TsColorPair {
    int background;
    int foreground;
};

void TS_SetForeground(int color);
void TS_SetBackground(int color, int blinking);
void TS_GetColors(TsColorPair* pair);
void TS_SetColors(const TsColorPair* pair);
void TS_MoveCursor(int column, int row);
void TS_CursorPosition(int* column, int* row);

// Unclipped; the cursor must be on the screen.
void TS_EmitChar(std::uint8_t byte);
void TS_EmitGlyph(std::uint8_t byte);
void TS_NewLine();
void TS_PrintLine(const char* bytes);

// Clipped; start at the cursor and leave it after the string.
void TS_DrawBytes(const char* bytes);
void TS_DrawText(const char* utf8);

// Clipped shapes; they leave the current colours as they found them.
void TS_DrawFrame(const char* title, int x, int y, int w, int h);
void TS_DrawRule(int x, int y, int w);
void TS_DrawShade(int x, int y, int w, int h);
void TS_DrawHScroll(int x, int y, int w, int offset, int range);
void TS_DrawVScroll(int x, int y, int h, int offset, int range);

// A cell (c, r) is inside when left <= c < right and top <= r < bottom.
struct TsClipArea {
    int left;
    int right;
    int top;
    int bottom;
};

// Makes the base entry (the whole screen) when the stack is empty.
void TS_ResetClip();
// Pushes the intersection of the top entry and the rectangle.
void TS_PushClip(int left, int right, int top, int bottom);
// Removes the top entry unless it is the base entry.
void TS_PopClip();
// The top entry; the whole screen while the stack is empty.
TsClipArea TS_TopClip();
// Pops everything above the base entry (a clean state for tests).
void TS_PopAllClips();
