#include "textscreen/term_keys.h"

#include <curses.h>

#include <array>
#include <charconv>
#include <cstring>

#include "textscreen/keys.h"

namespace {

struct KeyRow {
    int code;
    int key;
    bool shift;
};

// The symbols a US keyboard types with Shift, and the key each is on: the SDL screen reads such
// a key as the unshifted one with Shift held.
struct ShiftedSymbol {
    char typed;
    char key;
};
constexpr std::array<ShiftedSymbol, 21> kShiftedSymbols = {{
    {'!', '1'},  {'@', '2'}, {'#', '3'},  {'$', '4'}, {'%', '5'}, {'^', '6'}, {'&', '7'},
    {'*', '8'},  {'(', '9'}, {')', '0'},  {'_', '-'}, {'+', '='}, {'{', '['}, {'}', ']'},
    {'|', '\\'}, {':', ';'}, {'"', '\''}, {'<', ','}, {'>', '.'}, {'?', '/'}, {'~', '`'},
}};

// Curses' own numbers for the keys terminfo describes.
constexpr std::array<KeyRow, 27> kCursesKeys = {{
    {KEY_UP, TSK_UP, false},
    {KEY_DOWN, TSK_DOWN, false},
    {KEY_LEFT, TSK_LEFT, false},
    {KEY_RIGHT, TSK_RIGHT, false},
    {KEY_HOME, TSK_HOME, false},
    {KEY_END, TSK_END, false},
    {KEY_PPAGE, TSK_PGUP, false},
    {KEY_NPAGE, TSK_PGDN, false},
    {KEY_IC, TSK_INSERT, false},
    {KEY_DC, TSK_DELETE, false},
    {KEY_BACKSPACE, TSK_BACKSPACE, false},
    {KEY_ENTER, TSK_ENTER, false},
    {KEY_BTAB, TSK_TAB, true},
    // The keypad, where the terminal tells it apart.
    {KEY_A1, TSK_HOME, false},
    {KEY_A3, TSK_PGUP, false},
    {KEY_B2, TSK_KEYPAD5, false},
    {KEY_C1, TSK_END, false},
    {KEY_C3, TSK_PGDN, false},
    {KEY_SLEFT, TSK_LEFT, true},
    {KEY_SRIGHT, TSK_RIGHT, true},
    {KEY_SR, TSK_UP, true},
    {KEY_SF, TSK_DOWN, true},
    {KEY_SHOME, TSK_HOME, true},
    {KEY_SEND, TSK_END, true},
    {KEY_SDC, TSK_DELETE, true},
    {KEY_SIC, TSK_INSERT, true},
    {KEY_SNEXT, TSK_PGDN, true},
}};

constexpr std::array<int, 12> kFunctionKeys = {TSK_F1, TSK_F2, TSK_F3, TSK_F4,  TSK_F5,  TSK_F6,
                                               TSK_F7, TSK_F8, TSK_F9, TSK_F10, TSK_F11, TSK_F12};

struct NamedKey {
    const char* name;
    int key;
};
// The keys with modifiers that terminfo names and curses numbers when it starts ("kUP5"): the
// digit after the name is 1 + the modifier bits (1 Shift, 2 Alt, 4 Ctrl); no digit is Shift.
constexpr std::array<NamedKey, 10> kNamedKeys = {{
    {"kUP", TSK_UP},
    {"kDN", TSK_DOWN},
    {"kLFT", TSK_LEFT},
    {"kRIT", TSK_RIGHT},
    {"kHOM", TSK_HOME},
    {"kEND", TSK_END},
    {"kDC", TSK_DELETE},
    {"kIC", TSK_INSERT},
    {"kNXT", TSK_PGDN},
    {"kPRV", TSK_PGUP},
}};

// The kitty protocol's numbers for keys without a character, in its "u" form.
constexpr std::array<KeyRow, 41> kKittyKeys = {{
    {9, TSK_TAB, false},
    {13, TSK_ENTER, false},
    {27, TSK_ESCAPE, false},
    {127, TSK_BACKSPACE, false},
    {57358, TSK_CAPSLOCK, false},
    {57359, TSK_SCROLLLOCK, false},
    {57360, TSK_NUMLOCK, false},
    {57361, TSK_PRINTSCREEN, false},
    {57362, TSK_PAUSE, false},
    // The keypad reads as the SDL screen reads it: its digits as the keys printed beside them.
    {57399, TSK_INSERT, false},
    {57400, TSK_END, false},
    {57401, TSK_DOWN, false},
    {57402, TSK_PGDN, false},
    {57403, TSK_LEFT, false},
    {57404, TSK_KEYPAD5, false},
    {57405, TSK_RIGHT, false},
    {57406, TSK_HOME, false},
    {57407, TSK_UP, false},
    {57408, TSK_PGUP, false},
    {57410, '/', false},
    {57411, '*', false},
    {57412, '-', false},
    {57413, '+', false},
    {57414, TSK_ENTER, false},
    {57415, '=', false},
    {57417, TSK_LEFT, false},
    {57418, TSK_RIGHT, false},
    {57419, TSK_UP, false},
    {57420, TSK_DOWN, false},
    {57421, TSK_PGUP, false},
    {57422, TSK_PGDN, false},
    {57423, TSK_HOME, false},
    {57424, TSK_END, false},
    {57425, TSK_INSERT, false},
    {57426, TSK_DELETE, false},
    // Shift, Ctrl and Alt on their own, left and right.
    {57441, TSK_SHIFT, false},
    {57447, TSK_SHIFT, false},
    {57442, TSK_CTRL, false},
    {57448, TSK_CTRL, false},
    {57443, TSK_ALT, false},
    {57449, TSK_ALT, false},
}};

// Its "~" form: the number before the tilde.
constexpr std::array<KeyRow, 18> kKittyTildeKeys = {{
    {2, TSK_INSERT, false},
    {3, TSK_DELETE, false},
    {5, TSK_PGUP, false},
    {6, TSK_PGDN, false},
    {7, TSK_HOME, false},
    {8, TSK_END, false},
    {11, TSK_F1, false},
    {12, TSK_F2, false},
    {13, TSK_F3, false},
    {14, TSK_F4, false},
    {15, TSK_F5, false},
    {17, TSK_F6, false},
    {18, TSK_F7, false},
    {19, TSK_F8, false},
    {20, TSK_F9, false},
    {21, TSK_F10, false},
    {23, TSK_F11, false},
    {24, TSK_F12, false},
}};

// Its letter forms: the final byte.
constexpr std::array<KeyRow, 11> kKittyLetterKeys = {{
    {'A', TSK_UP, false},
    {'B', TSK_DOWN, false},
    {'C', TSK_RIGHT, false},
    {'D', TSK_LEFT, false},
    {'E', TSK_KEYPAD5, false},
    {'F', TSK_END, false},
    {'H', TSK_HOME, false},
    {'P', TSK_F1, false},
    {'Q', TSK_F2, false},
    {'R', TSK_F3, false},
    {'S', TSK_F4, false},
}};

// The keypad's application-mode bytes, read as the SDL screen reads the keypad: its digits as the
// keys printed beside them.
constexpr std::array<KeyRow, 17> kKeypadBytes = {{
    {'p', TSK_INSERT, false},
    {'q', TSK_END, false},
    {'r', TSK_DOWN, false},
    {'s', TSK_PGDN, false},
    {'t', TSK_LEFT, false},
    {'u', TSK_KEYPAD5, false},
    {'v', TSK_RIGHT, false},
    {'w', TSK_HOME, false},
    {'x', TSK_UP, false},
    {'y', TSK_PGUP, false},
    {'M', TSK_ENTER, false},
    {'j', '*', false},
    {'k', '+', false},
    {'m', '-', false},
    {'o', '/', false},
    {'X', '=', false},
    {'E', TSK_KEYPAD5, false},
}};

template <std::size_t N>
const KeyRow* Find(const std::array<KeyRow, N>& table, int code) {
    for (const KeyRow& row : table) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

TermKey WithModifierBits(int key, int bits) {
    TermKey result;
    result.key = key;
    result.shift = (bits & 1) != 0;
    result.alt = (bits & 2) != 0;
    result.ctrl = (bits & 4) != 0;
    return result;
}

// Text mode passes the editing keys only; everything else arrives as typed text.
bool IsEditingKey(int key) {
    return key == TSK_ENTER || key == TSK_ESCAPE || key == TSK_BACKSPACE;
}

// A number at the start of text, and the text after it.
bool ReadNumber(std::string_view& text, int* value) {
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, *value);
    if (error != std::errc() || rest == text.data()) {
        return false;
    }
    text.remove_prefix(static_cast<std::size_t>(rest - text.data()));
    return true;
}

// Skips a run of ":number" (alternate key codes), which the key code does not need.
void SkipAlternates(std::string_view& text) {
    while (!text.empty() && text.front() == ':') {
        text.remove_prefix(1);
        int ignored = 0;
        ReadNumber(text, &ignored);
    }
}

int KittyKeyCode(int code, char final_byte) {
    if (final_byte == '~') {
        const KeyRow* row = Find(kKittyTildeKeys, code);
        return row != nullptr ? row->key : 0;
    }
    if (final_byte != 'u') {
        const KeyRow* row = Find(kKittyLetterKeys, final_byte);
        return row != nullptr ? row->key : 0;
    }
    if (const KeyRow* row = Find(kKittyKeys, code)) {
        return row->key;
    }
    if (code >= 'A' && code <= 'Z') {
        return code - 'A' + 'a';
    }
    return code >= 32 && code < 127 ? code : 0;
}

} // namespace

TermKey TERM_KeyForChar(unsigned c, TsInputMode mode) {
    TermKey result;
    int editing = -1;
    if (c == 13 || c == 10) {
        editing = TSK_ENTER;
    } else if (c == 27) {
        editing = TSK_ESCAPE;
    } else if (c == 127 || c == 8) {
        editing = TSK_BACKSPACE;
    }
    if (mode == TS_KEYS_TEXT) {
        if (editing >= 0) {
            result.key = editing;
        } else if (c >= 32 && c != 127) {
            result.key = c < 128 ? static_cast<int>(c) : static_cast<int>(c) + TSK_TEXT_BASE;
        }
        return result;
    }
    if (editing >= 0) {
        result.key = editing;
    } else if (c == 9) {
        result.key = TSK_TAB;
    } else if (c == 0) {
        result.key = ' ';
        result.ctrl = true;
    } else if (c < 27) {
        result.key = static_cast<int>('a' + c - 1);
        result.ctrl = true;
    } else if (c < 32) {
        constexpr char kControlKeys[] = {'\\', ']', '6', '-'};
        result.key = kControlKeys[c - 28];
        result.ctrl = true;
    } else if (c >= 'A' && c <= 'Z') {
        result.key = static_cast<int>(c - 'A' + 'a');
        result.shift = true;
    } else if (c < 127) {
        result.key = static_cast<int>(c);
        for (const ShiftedSymbol& symbol : kShiftedSymbols) {
            if (static_cast<unsigned char>(symbol.typed) == c) {
                result.key = symbol.key;
                result.shift = true;
            }
        }
    }
    // Anything beyond ASCII: the SDL screen reads such a key by its place on the keyboard,
    // which a terminal does not tell.
    return result;
}

TermKey TERM_KeyForCursesKey(int code, const char* name, TsInputMode mode) {
    TermKey result;
    if (const KeyRow* row = Find(kCursesKeys, code)) {
        result.key = row->key;
        result.shift = row->shift;
    } else if (code >= KEY_F(1) && code <= KEY_F(60)) {
        // Terminals number F1-F12 with Shift 13-24, with Ctrl 25-36, with both 37-48, with Alt
        // 49-60.
        constexpr int kModifierBits[] = {0, 1, 4, 5, 2};
        const int n = code - KEY_F(1);
        result = WithModifierBits(kFunctionKeys[n % 12], kModifierBits[n / 12]);
    } else if (name != nullptr) {
        for (const NamedKey& named : kNamedKeys) {
            const std::size_t length = std::strlen(named.name);
            if (std::strncmp(name, named.name, length) != 0) {
                continue;
            }
            const char* rest = name + length;
            if (rest[0] == '\0') {
                result = WithModifierBits(named.key, 1);
            } else if (rest[0] >= '2' && rest[0] <= '8' && rest[1] == '\0') {
                result = WithModifierBits(named.key, rest[0] - '1');
            }
            break;
        }
    }
    if (mode == TS_KEYS_TEXT && !IsEditingKey(result.key)) {
        result = TermKey{};
    }
    return result;
}

TermKey TERM_KeyForKeypadByte(unsigned char byte, TsInputMode mode) {
    TermKey result;
    if (const KeyRow* row = Find(kKeypadBytes, byte)) {
        result.key = row->key;
    }
    if (mode == TS_KEYS_TEXT && !IsEditingKey(result.key)) {
        result = TermKey{};
    }
    return result;
}

bool TERM_ParseKittyReport(std::string_view body, KittyReport* report) {
    *report = KittyReport{};
    if (body.empty() || !TERM_IsCsiFinal(static_cast<unsigned char>(body.back()))) {
        return false;
    }
    const char final_byte = body.back();
    body.remove_suffix(1);
    if (!body.empty() && body.front() == '?') {
        body.remove_prefix(1);
        int flags = 0;
        report->flags_answer = final_byte == 'u' && ReadNumber(body, &flags) && body.empty();
        return report->flags_answer;
    }
    int code = 1;
    if (!body.empty() && body.front() != ';' && !ReadNumber(body, &code)) {
        return false;
    }
    SkipAlternates(body);
    int modifiers = 1;
    int event = 1;
    if (!body.empty() && body.front() == ';') {
        body.remove_prefix(1);
        if (!ReadNumber(body, &modifiers)) {
            return false;
        }
        if (!body.empty() && body.front() == ':') {
            body.remove_prefix(1);
            if (!ReadNumber(body, &event)) {
                return false;
            }
        }
        // Any text the key typed follows; the key code does not need it.
        if (!body.empty() && body.front() != ';') {
            return false;
        }
    } else if (!body.empty()) {
        return false;
    }
    const int key = KittyKeyCode(code, final_byte);
    if (key == 0 || modifiers < 1) {
        return false;
    }
    report->key = WithModifierBits(key, modifiers - 1);
    report->release = event == 3;
    return true;
}
