// Glyph bits of the built-in fonts, made by make_fonts.py from Debian's console fonts.
#pragma once

#include <cstdint>

extern const std::uint8_t ost_font_small_bits[1024];  // 4 x 8
extern const std::uint8_t ost_font_normal_bits[4096]; // 8 x 16
extern const std::uint8_t ost_font_large_bits[16384]; // 16 x 32
