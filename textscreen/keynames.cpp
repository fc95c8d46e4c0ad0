/*
 * Turns scan codes into key codes and back through one table, and picks the text a key is shown
 * with. The left and right modifiers lie far beyond the table's end, so a switch handles them and
 * the reverse search cannot find them. A shown name comes from the first source that has one:
 * fixed words for Enter and Escape, the platform's name if it fits, the table of names here, and
 * last the bare code. Nothing is kept between calls.
 */
#include "textscreen/keynames.h"

#include <array>
#include <cstdio>
#include <iterator>

#include "common/m_misc.h"
#include "textscreen/codepage.h"
#include "textscreen/keys.h"
#include "textscreen/utf8.h"

namespace {

// The USB keyboard usage numbers of the keys named below.
enum UsbKey : int {
    USB_A = 4,
    USB_0 = 39,
    USB_F12 = 69,
    USB_PAUSE = 72,
    USB_UP = 82,
    USB_NUMLOCK = 83,
    USB_KP_ENTER = 88,
    USB_KP_0 = 98,
    USB_KP_EQUALS = 103,
    // The codes from here on lie past the table's last index, 103, and serve only the switch in
    // TS_KeyFromScancode; 227 and 231 are not listed and so give 0.
    USB_LCTRL = 224,
    USB_LSHIFT = 225,
    USB_LALT = 226,
    USB_RCTRL = 228,
    USB_RSHIFT = 229,
    USB_RALT = 230,
};

// Key codes of the scan codes 0-103 (the USB keyboard usage numbers).
// clang-format off
constexpr std::array<short, 104> kScancodeKeys = {
    0, 0, 0, 0, 'a', 'b', 'c', 'd', // 0
    'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', // 8
    'm', 'n', 'o', 'p', 'q', 'r', 's', 't', // 16
    'u', 'v', 'w', 'x', 'y', 'z', '1', '2', // 24
    '3', '4', '5', '6', '7', '8', '9', '0', // 32
    TSK_ENTER, TSK_ESCAPE, TSK_BACKSPACE, TSK_TAB, ' ', '-', '=', '[', // 40
    ']', '\\', 0, ';', '\'', '`', ',', '.', // 48
    '/', TSK_CAPSLOCK, TSK_F1, TSK_F2, TSK_F3, TSK_F4, TSK_F5, TSK_F6, // 56
    TSK_F7, TSK_F8, TSK_F9, TSK_F10, TSK_F11, TSK_F12, TSK_PRINTSCREEN, TSK_SCROLLLOCK, // 64
    TSK_PAUSE, TSK_INSERT, TSK_HOME, TSK_PGUP, TSK_DELETE, TSK_END, TSK_PGDN, TSK_RIGHT, // 72
    TSK_LEFT, TSK_DOWN, TSK_UP, TSK_NUMLOCK, '/', '*', '-', '+', // 80
    TSK_ENTER, TSK_END, TSK_DOWN, TSK_PGDN, TSK_LEFT, TSK_KEYPAD5, TSK_RIGHT, TSK_HOME, // 88
    TSK_UP, TSK_PGUP, TSK_INSERT, 0, 0, 0, 0, '=', // 96
};
// clang-format on
static_assert(kScancodeKeys[USB_A] == 'a' && kScancodeKeys[USB_0] == '0');
// The asserts pin landmarks along the table: an entry lost or added before one of them stops the
// build instead of shifting each later key by one.
static_assert(kScancodeKeys[USB_F12] == TSK_F12 && kScancodeKeys[USB_PAUSE] == TSK_PAUSE);
static_assert(kScancodeKeys[USB_UP] == TSK_UP && kScancodeKeys[USB_NUMLOCK] == TSK_NUMLOCK);
static_assert(kScancodeKeys[USB_KP_ENTER] == TSK_ENTER && kScancodeKeys[USB_KP_0] == TSK_INSERT);
static_assert(kScancodeKeys[USB_KP_EQUALS] == '=');

struct KeyName {
    int key;
    const char* name;
};

// Names for keys whose platform name is too long or cannot be shown, first match wins.
constexpr KeyName kKeyNames[] = {
    {TSK_BACKSPACE, "BACKSP"},
    {TSK_TAB, "TAB"},
    {TSK_INSERT, "INS"},
    {TSK_DELETE, "DEL"},
    {TSK_PGUP, "PGUP"},
    {TSK_PGDN, "PGDN"},
    {TSK_ENTER, "ENTER"},
    {TSK_ESCAPE, "ESC"},
    {TSK_F1, "F1"},
    {TSK_F2, "F2"},
    {TSK_F3, "F3"},
    {TSK_F4, "F4"},
    {TSK_F5, "F5"},
    {TSK_F6, "F6"},
    {TSK_F7, "F7"},
    {TSK_F8, "F8"},
    {TSK_F9, "F9"},
    {TSK_F10, "F10"},
    {TSK_F11, "F11"},
    {TSK_F12, "F12"},
    {TSK_HOME, "HOME"},
    {TSK_END, "END"},
    {'-', "-"},
    {'=', "="},
    {TSK_NUMLOCK, "NUMLCK"},
    {TSK_SCROLLLOCK, "SCRLCK"},
    {TSK_PAUSE, "PAUSE"},
    {TSK_PRINTSCREEN, "PRTSC"},
    {TSK_UP, "UP"},
    {TSK_DOWN, "DOWN"},
    {TSK_LEFT, "LEFT"},
    {TSK_RIGHT, "RIGHT"},
    {TSK_ALT, "ALT"},
    {TSK_ALT, "ALT"},
    {TSK_SHIFT, "SHIFT"},
    {TSK_CAPSLOCK, "CAPS"},
    {TSK_CTRL, "CTRL"},
    {TSK_KEYPAD5, "NUM5"},
    {' ', "SPACE"},
    {'a', "A"},
    {'b', "B"},
    {'c', "C"},
    {'d', "D"},
    {'e', "E"},
    {'f', "F"},
    {'g', "G"},
    {'h', "H"},
    {'i', "I"},
    {'j', "J"},
    {'k', "K"},
    {'l', "L"},
    {'m', "M"},
    {'n', "N"},
    {'o', "O"},
    {'p', "P"},
    {'q', "Q"},
    {'r', "R"},
    {'s', "S"},
    {'t', "T"},
    {'u', "U"},
    {'v', "V"},
    {'w', "W"},
    {'x', "X"},
    {'y', "Y"},
    {'z', "Z"},
    {'0', "0"},
    {'1', "1"},
    {'2', "2"},
    {'3', "3"},
    {'4', "4"},
    {'5', "5"},
    {'6', "6"},
    {'7', "7"},
    {'8', "8"},
    {'9', "9"},
    {'[', "["},
    {']', "]"},
    {';', ";"},
    {'`', "`"},
    {',', ","},
    {'.', "."},
    {'/', "/"},
    {'\\', "\\"},
    {'\'', "'"},
};
static_assert(std::size(kKeyNames) == 84);

// Counted in code points, not bytes. The longest names in kKeyNames, such as BACKSP, also have
// six, so only the fallback with the bare code can be longer.
constexpr int kMaxPlatformName = 6;

// A name from the platform is shown only when it is short and every character has a glyph.
bool PlatformNameFits(const char* name) {
    // TS_Utf8Next moves p on, so the loop header advances only the count.
    int count = 0;
    for (const char* p = name; *p != '\0'; ++count) {
        const unsigned cp = TS_Utf8Next(&p);
        if (cp == 0 || TS_CodePageIndex(cp) < 0) {
            return false;
        }
    }
    return count <= kMaxPlatformName;
}

} // namespace

// Left and right modifiers share one key code, so a caller cannot tell the sides apart from the
// result.
int TS_KeyFromScancode(int scancode) {
    switch (scancode) {
    case USB_LCTRL:
    case USB_RCTRL:
        return TSK_CTRL;
    case USB_LSHIFT:
    case USB_RSHIFT:
        return TSK_SHIFT;
    case USB_LALT:
    case USB_RALT:
        return TSK_ALT;
    default:
        return scancode >= 0 && scancode < static_cast<int>(kScancodeKeys.size())
                   ? kScancodeKeys[scancode]
                   : 0;
    }
}

// Searches upwards, so a key on both the main block and the keypad gives the main one: TSK_ENTER
// gives 40, not 88. Key 0 matches the empty first entry and gives 0 rather than -1.
int TS_ScancodeOfKey(int key) {
    for (int scancode = 0; scancode < static_cast<int>(kScancodeKeys.size()); ++scancode) {
        if (kScancodeKeys[scancode] == key) {
            return scancode;
        }
    }
    return -1;
}

void TS_FormatKeyName(int key, const char* platform_name, char* buffer, std::size_t size) {
    const char* name = nullptr;
    // Enter and Escape are settled before the platform is considered: SDL calls them "Return" and
    // "Escape", six characters each, which would pass the length test.
    if (key == TSK_ENTER) {
        name = "ENTER";
    } else if (key == TSK_ESCAPE) {
        name = "ESC";
    } else {
        if (platform_name != nullptr && PlatformNameFits(platform_name)) {
            name = platform_name;
        }
        // The null test lets a fitting platform name win over the table and an earlier row win
        // over a later one. "Backspace" has nine characters, fails the test and becomes "BACKSP".
        for (const KeyName& entry : kKeyNames) {
            if (name == nullptr && entry.key == key) {
                name = entry.name;
            }
        }
    }
    if (name == nullptr) {
        if (size > 0) {
            std::snprintf(buffer, size, "??%i", key);
        }
        return;
    }
    M_CopyBounded(buffer, name, size);
    // Works on the copy, so the platform's string stays as it was. The index is tested first, so a
    // size of 0 reads nothing.
    for (std::size_t i = 0; i < size && buffer[i] != '\0'; ++i) {
        buffer[i] = M_UpperAscii(buffer[i]);
    }
}
