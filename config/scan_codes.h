// Key settings are stored in the files as PC keyboard scan codes; this is the key code each scan
// code stands for (0: no key).
#pragma once

#include <array>
#include <cstdint>

#include "common/keycodes.h"

// clang-format off
inline constexpr std::array<std::int32_t, 128> CFG_ScanCodeTable = {
    0, TSK_ESCAPE, '1', '2', '3', '4', '5', '6', // 0
    '7', '8', '9', '0', '-', '=', TSK_BACKSPACE, TSK_TAB, // 8
    'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', // 16
    'o', 'p', '[', ']', TSK_ENTER, TSK_CTRL, 'a', 's', // 24
    'd', 'f', 'g', 'h', 'j', 'k', 'l', ';', // 32
    '\'', '`', TSK_SHIFT, '\\', 'z', 'x', 'c', 'v', // 40
    'b', 'n', 'm', ',', '.', '/', TSK_SHIFT, '*', // 48
    TSK_ALT, ' ', TSK_CAPSLOCK, TSK_F1, TSK_F2, TSK_F3, TSK_F4, TSK_F5, // 56
    TSK_F6, TSK_F7, TSK_F8, TSK_F9, TSK_F10, TSK_PAUSE, TSK_SCROLLLOCK, TSK_HOME, // 64
    TSK_UP, TSK_PGUP, '-', TSK_LEFT, TSK_KEYPAD5, TSK_RIGHT, '+', TSK_END, // 72
    TSK_DOWN, TSK_PGDN, TSK_INSERT, TSK_DELETE, 0, 0, 0, TSK_F11, // 80
    TSK_F12, 0, 0, 0, 0, 0, 0, 0, // 88
    0, 0, 0, 0, 0, 0, 0, 0, // 96
    0, 0, 0, 0, 0, 0, 0, 0, // 104
    0, 0, 0, 0, 0, 0, 0, 0, // 112
    0, 0, 0, 0, 0, 0, TSK_PRINTSCREEN, 0, // 120
};
// clang-format on

// Shift is written as the right shift's scan code, whichever shift key was read.
inline constexpr std::int32_t CFG_SHIFT_KEY = TSK_SHIFT;
inline constexpr std::int32_t CFG_SHIFT_SCAN_CODE = 54;
static_assert(CFG_ScanCodeTable[42] == CFG_SHIFT_KEY && CFG_ScanCodeTable[54] == CFG_SHIFT_KEY);
static_assert(CFG_ScanCodeTable[126] == TSK_PRINTSCREEN && CFG_ScanCodeTable[87] == TSK_F11);
