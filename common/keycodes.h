// Key codes: the one int every input of the program is read as (keys, typed text, mouse
// buttons, the wheel). The toolkit reads them, key settings hold them, and the configuration
// files store them as scan codes.
#pragma once

enum : int {
    TSK_TAB = 9,
    TSK_ENTER = 13,
    TSK_ESCAPE = 27,
    TSK_BACKSPACE = 127,
    TSK_CTRL = 157,
    TSK_LEFT = 172,
    TSK_UP = 173,
    TSK_RIGHT = 174,
    TSK_DOWN = 175,
    TSK_SHIFT = 182,
    TSK_ALT = 184,
    TSK_CAPSLOCK = 186,
    TSK_F1 = 187,
    TSK_F2 = 188,
    TSK_F3 = 189,
    TSK_F4 = 190,
    TSK_F5 = 191,
    TSK_F6 = 192,
    TSK_F7 = 193,
    TSK_F8 = 194,
    TSK_F9 = 195,
    TSK_F10 = 196,
    TSK_NUMLOCK = 197,
    TSK_SCROLLLOCK = 198,
    TSK_HOME = 199,
    TSK_PGUP = 201,
    TSK_KEYPAD5 = 204,
    TSK_END = 207,
    TSK_PGDN = 209,
    TSK_INSERT = 210,
    TSK_DELETE = 211,
    TSK_F11 = 215,
    TSK_F12 = 216,
    TSK_PRINTSCREEN = 217,
    TSK_PAUSE = 255,
    TSK_MOUSE_LEFT = 256,
    TSK_MOUSE_RIGHT = 257,
    TSK_MOUSE_MIDDLE = 258,
    TSK_WHEEL_UP = 259,
    TSK_WHEEL_DOWN = 260,
    // Mouse buttons 4-15 are button number + 257 (261-272).
    TSK_MOUSE_BUTTON_BASE = 257,
    // In text mode a typed character of code point c >= 128 arrives as c + 384.
    TSK_TEXT_BASE = 384,
};

// Mouse button number (1-15) to its key code.
constexpr int TS_MouseButtonKey(int button) {
    return button == 1   ? TSK_MOUSE_LEFT
           : button == 2 ? TSK_MOUSE_MIDDLE
           : button == 3 ? TSK_MOUSE_RIGHT
                         : button + TSK_MOUSE_BUTTON_BASE;
}

// 1 for the key codes of mouse buttons and the wheel.
constexpr bool TS_IsMouseKey(int key) {
    return key >= TSK_MOUSE_LEFT && key <= 272;
}
