// What a terminal's input means as key codes: characters, curses function keys and the kitty
// keyboard protocol's reports, each read as the key code the SDL screen gives for the same
// key, with the modifiers that came with it. Pure tables, so the terminal screen only reads.
#pragma once

#include <cstddef>
#include <string_view>

#include "textscreen/screen.h"

struct TermKey {
    // The key code, or -1 when the input gives none in this mode.
    int key = -1;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// A character as the terminal sends it (a control character for Ctrl and the editing keys).
TermKey TERM_KeyForChar(unsigned character, TsInputMode mode);
// A curses function key (KEY_UP, KEY_F(13), ...); name is its terminfo name (keyname()), which
// names the keys curses numbers at run time ("kUP5" is Ctrl+Up). Null when unknown.
TermKey TERM_KeyForCursesKey(int code, const char* name, TsInputMode mode);

// The keypad in application mode, which terminals send as ESC O and one byte ("\033Ou" is the
// keypad's 5) and whose terminfo entries often leave most of it out.
TermKey TERM_KeyForKeypadByte(unsigned char byte, TsInputMode mode);

// One report of the kitty keyboard protocol: the bytes after ESC [ up to and including the final
// byte ("57441u", "97;5u", "1;2A", "3~", "97;1:3u").
struct KittyReport {
    TermKey key;
    bool release = false;
    // The answer to the protocol query ("?1u"): the flags the terminal has on.
    bool flags_answer = false;
};
// False when the bytes are not such a report.
bool TERM_ParseKittyReport(std::string_view body, KittyReport* report);

// The bytes of a CSI sequence after ESC [ end at the first byte in 0x40-0x7E.
constexpr bool TERM_IsCsiFinal(unsigned char byte) {
    return byte >= 0x40 && byte <= 0x7E;
}
