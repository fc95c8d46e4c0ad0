/*
 * Holds the font table and picks from it in two steps. TS_ChooseFont works from the display facts
 * before drawing starts, and TS_CorrectFont then replaces the "normal-highdpi" entry, which has no
 * bits, with one that can be drawn.
 */
#include "textscreen/fonts.h"

#include <array>
#include <cstring>

#include "data/font_data.h"

namespace {

constexpr std::array<TsFont, TS_FONT_COUNT> kFonts = {{
    {"small", ost_font_small_bits, 4, 8},
    {"normal", ost_font_normal_bits, 8, 16},
    {"large", ost_font_large_bits, 16, 32},
    {"normal-highdpi", nullptr, 8, 16},
}};

// Positions in kFonts; reordering the table means changing these too.
constexpr int kSmall = 0;
constexpr int kNormal = 1;
constexpr int kLarge = 2;
constexpr int kNormalHighDpi = 3;

constexpr float kLargeDpi = 144;
constexpr int kLargeOutputWidth = 1280;
constexpr int kLargeOutputHeight = 800;

} // namespace

const TsFont* TS_FontAt(int index) {
    return index >= 0 && index < TS_FONT_COUNT ? &kFonts[index] : nullptr;
}

const TsFont* TS_FindFont(const char* name) {
    for (const TsFont& font : kFonts) {
        if (name != nullptr && std::strcmp(font.name, name) == 0) {
            return &font;
        }
    }
    return nullptr;
}

const TsFont* TS_ChooseFont(const TsDisplayFacts& facts) {
    // A name that matches no font, like an unset one, falls through to the display facts.
    if (const TsFont* named = TS_FindFont(facts.font_env)) {
        return named;
    }
    if (!facts.mode_known) {
        return &kFonts[kNormalHighDpi];
    }
    if (facts.mode_width < 640 || facts.mode_height < 480) {
        return &kFonts[kSmall];
    }
    if (!facts.dpi_known || facts.dpi < kLargeDpi) {
        return &kFonts[kNormalHighDpi];
    }
    return &kFonts[kLarge];
}

const TsFont* TS_CorrectFont(const TsFont* chosen, bool output_known, int output_width,
                             int output_height) {
    // Compared by address, so the argument must be a pointer into the table, not a copy of an
    // entry.
    if (chosen != &kFonts[kNormalHighDpi]) {
        return chosen;
    }
    // Both sides must reach the limit: 1280 x 800 gives "large", 1280 x 799 gives "normal".
    if (output_known && output_width >= kLargeOutputWidth && output_height >= kLargeOutputHeight) {
        return &kFonts[kLarge];
    }
    return &kFonts[kNormal];
}
