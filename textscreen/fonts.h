// The built-in bitmap fonts and the choice between them.
#pragma once

#include <cstdint>

// 256 code page 437 glyphs of cell_width x cell_height bits each, least significant bit first,
// row after row, each row left to right; bits is null for "normal-highdpi", which stands for
// "normal" in a high-DPI window.
struct TsFont {
    const char* name;
    const std::uint8_t* bits;
    int cell_width;
    int cell_height;
};

// "small", "normal", "large", "normal-highdpi", in this search order.
inline constexpr int TS_FONT_COUNT = 4;
const TsFont* TS_FontAt(int index);
// The font with exactly this name, or null.
const TsFont* TS_FindFont(const char* name);

// What is known about the display when the font is chosen.
struct TsDisplayFacts {
    const char* font_env = nullptr; // "TEXTSCREEN_FONT", or null when unset
    bool mode_known = false;        // the current display mode of display 0
    int mode_width = 0;
    int mode_height = 0;
    bool dpi_known = false; // the horizontal DPI of the screen
    float dpi = 0;
};

// The font the window is sized for.
const TsFont* TS_ChooseFont(const TsDisplayFacts& facts);

// The font the screen draws with once the renderer exists: a high-DPI window whose renderer
// output is at least 1280 x 800 gets "large"; "normal-highdpi" otherwise draws as "normal".
// output_known is false when the output size cannot be read.
const TsFont* TS_CorrectFont(const TsFont* chosen, bool output_known, int output_width,
                             int output_height);

// 1 when the glyph's pixel (x, y) is foreground.
inline int TS_GlyphBit(const TsFont& font, int glyph, int x, int y) {
    const int bit = (glyph * font.cell_height + y) * font.cell_width + x;
    return (font.bits[bit >> 3] >> (bit & 7)) & 1;
}
