// Code page 437, the screen's character set, and its Unicode values.
#pragma once

#include <cstdint>

// The code page 437 byte showing the code point, or -1.
int TS_CodePageIndex(unsigned code_point);
// The Unicode value of code page 437 byte b.
unsigned TS_CodePageUnicode(std::uint8_t byte);
