// The window icon, made by make_icon.py: 128 x 128 pixels, rows from the top, each pixel a
// little-endian 32-bit word with red in bits 24-31, green 16-23, blue 8-15 and alpha 0-7.
#pragma once

#include <cstdint>

inline constexpr int OST_ICON_SIZE = 128;
extern const std::uint8_t ost_icon_pixels[OST_ICON_SIZE * OST_ICON_SIZE * 4];
