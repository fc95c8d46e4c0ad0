// Shows every glyph of the screen's font, with lines, frames and shades laid edge to edge so
// that their joins can be looked at, then idles until the window is closed (or a key is
// pressed). The font comes from TEXTSCREEN_FONT as in the program.
//
//   font_chart [--blink]
//
// On exit it prints how often it woke up and the CPU time it used, for idle measurements.
#include <sys/resource.h>

#include <cstdio>
#include <cstring>

#include "textscreen/draw.h"
#include "textscreen/fonts.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void DrawChart(bool blink) {
    const TsFont* font = TS_CurrentFont();
    char title[80];
    std::snprintf(title, sizeof(title), "Font \"%s\", %d x %d", font->name, font->cell_width,
                  font->cell_height);
    TS_ResetClip();
    TS_SetBackground(TS_COLOR_BLACK, 0);
    TS_SetForeground(TS_COLOR_GREY);
    TS_MoveCursor(2, 0);
    TS_DrawText(title);

    // 16 x 16 table, one space between glyphs.
    for (int i = 0; i < 16; ++i) {
        TS_SetForeground(TS_COLOR_YELLOW);
        TS_MoveCursor(4 + i * 2, 1);
        TS_EmitGlyph(static_cast<std::uint8_t>(kHex[i]));
        TS_MoveCursor(1, 2 + i);
        TS_EmitGlyph(static_cast<std::uint8_t>(kHex[i]));
        TS_SetForeground(TS_COLOR_BRIGHT_WHITE);
        for (int j = 0; j < 16; ++j) {
            TS_MoveCursor(4 + j * 2, 2 + i);
            TS_EmitGlyph(static_cast<std::uint8_t>(i * 16 + j));
        }
    }
    // The same glyphs without gaps, to see whether neighbours join.
    TS_SetForeground(TS_COLOR_BRIGHT_CYAN);
    for (int i = 0; i < 16; ++i) {
        TS_MoveCursor(38, 2 + i);
        for (int j = 0; j < 16; ++j) {
            TS_EmitGlyph(static_cast<std::uint8_t>(i * 16 + j));
        }
    }
    // Line characters built into grids, single, double and mixed.
    const char* grids[] = {
        "┌─┬─┐ ╔═╦═╗ ╓─╥─╖ ╒═╤═╕", "│ │ │ ║ ║ ║ ║ ║ ║ │ │ │", "├─┼─┤ ╠═╬═╣ ╟─╫─╢ ╞═╪═╡",
        "│ │ │ ║ ║ ║ ║ ║ ║ │ │ │", "└─┴─┘ ╚═╩═╝ ╙─╨─╜ ╘═╧═╛",
    };
    TS_SetForeground(TS_COLOR_BRIGHT_WHITE);
    for (int i = 0; i < 5; ++i) {
        TS_MoveCursor(56, 2 + i);
        TS_DrawText(grids[i]);
    }
    TS_MoveCursor(56, 8);
    TS_DrawText("░░▒▒▓▓██▀▀▄▄▌▐");
    TS_MoveCursor(56, 9);
    TS_DrawText("☺☻♥♦♣♠•◘○◙♂♀♪♫☼");
    TS_MoveCursor(56, 10);
    TS_DrawText("αßΓπΣσµτΦΘΩδ∞φε∩");

    TS_SetBackground(TS_COLOR_BLUE, 0);
    TS_DrawFrame("Frame title", 2, 19, 30, 5);
    TS_SetForeground(TS_COLOR_GREY);
    TS_MoveCursor(4, 22);
    TS_DrawText("Déjà vu: ½ £ ÿ ü Ñ ¿¡ «»");
    TS_DrawHScroll(40, 20, 20, 5, 10);
    TS_DrawVScroll(62, 18, 6, 1, 4);
    TS_SetBackground(TS_COLOR_BLACK, blink ? 1 : 0);
    TS_SetForeground(TS_COLOR_YELLOW);
    TS_MoveCursor(66, 20);
    TS_DrawText(blink ? "blinking" : "steady");
}

} // namespace

int main(int argc, char** argv) {
    const bool blink = argc > 1 && std::strcmp(argv[1], "--blink") == 0;
    if (!TS_OpenScreen()) {
        std::fprintf(stderr, "Failed to initialize GUI\n");
        return 1;
    }
    TS_ApplyWindowTitle("Font chart");
    DrawChart(blink);
    TS_PresentScreen();
    long wakeups = 0;
    bool done = false;
    while (!done) {
        TS_WaitForInput(0);
        ++wakeups;
        for (int key = TS_ReadKey(); key != -1; key = TS_ReadKey()) {
            done = done || (key != 0 && !TS_IsMouseKey(key));
        }
        TS_PresentScreen();
    }
    TS_CloseScreen();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("wakeups %ld, cpu %ld ms\n", wakeups,
                (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000L +
                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000L);
    return 0;
}
