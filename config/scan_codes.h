// Key settings are stored in the files as PC keyboard scan codes; this is the key code each scan
// code stands for (0: no key).
#pragma once

#include <array>
#include <cstdint>

inline constexpr std::array<std::int32_t, 128> CFG_ScanCodeTable = {
    0,   27,  49,  50,  51,  52,  53,  54,  55,  56,  57,  48,  45,  61,  127, 9,   // 0-15
    113, 119, 101, 114, 116, 121, 117, 105, 111, 112, 91,  93,  13,  157, 97,  115, // 16-31
    100, 102, 103, 104, 106, 107, 108, 59,  39,  96,  182, 92,  122, 120, 99,  118, // 32-47
    98,  110, 109, 44,  46,  47,  182, 42,  184, 32,  186, 187, 188, 189, 190, 191, // 48-63
    192, 193, 194, 195, 196, 255, 198, 199, 173, 201, 45,  172, 204, 174, 43,  207, // 64-79
    175, 209, 210, 211, 0,   0,   0,   215, 216, 0,   0,   0,   0,   0,   0,   0,   // 80-95
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   // 96-111
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   217, 0,   // 112-127
};

// Shift is written as the right shift's scan code, whichever shift key was read.
inline constexpr std::int32_t CFG_SHIFT_KEY = 182;
inline constexpr std::int32_t CFG_SHIFT_SCAN_CODE = 54;
static_assert(CFG_ScanCodeTable[42] == CFG_SHIFT_KEY && CFG_ScanCodeTable[54] == CFG_SHIFT_KEY);
static_assert(CFG_ScanCodeTable[126] == 217 && CFG_ScanCodeTable[87] == 215);
