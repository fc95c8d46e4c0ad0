// What a terminal's characters, curses keys and kitty reports read as: the key codes and held
// modifiers the SDL screen gives for the same keys.
#include <gtest/gtest.h>

#include <curses.h>

#include <string>

#include "textscreen/keys.h"
#include "textscreen/term_keys.h"

namespace {

// The flags default to false, so a row writes only what it needs, but they are filled by position:
// {TSK_F1, false, false, true} is F1 with Alt. A key of -1 stands for input that gives no key.
struct Expect {
    int key;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// EXPECT rather than ASSERT lets the other fields and later rows be checked after a mismatch. The
// label tells which row failed, since every row reports from these same lines.
void ExpectKey(const TermKey& got, const Expect& want, const std::string& label) {
    EXPECT_EQ(got.key, want.key) << label;
    EXPECT_EQ(got.shift, want.shift) << label;
    EXPECT_EQ(got.ctrl, want.ctrl) << label;
    EXPECT_EQ(got.alt, want.alt) << label;
}

struct CharCase {
    unsigned character;
    TsInputMode mode;
    Expect want;
};

// Some control codes are read as named keys: 13 and 10 both give Enter, 127 and 8 both Backspace.
// Code 3 instead gives Ctrl with 'c', since 99 - 96 = 3. In text mode the character itself is the
// key, so 'A' stays 'A' with no Shift flag, while Tab and Ctrl+C give -1.
TEST(TerminalKeys, CharactersReadAsTheKeysTheyAreTypedWith) {
    const CharCase cases[] = {
        {'a', TS_KEYS_TRANSLATED, {'a'}},
        {'A', TS_KEYS_TRANSLATED, {'a', true}},
        {'7', TS_KEYS_TRANSLATED, {'7'}},
        {'!', TS_KEYS_TRANSLATED, {'1', true}},
        {'?', TS_KEYS_PHYSICAL, {'/', true}},
        {' ', TS_KEYS_TRANSLATED, {' '}},
        {9, TS_KEYS_TRANSLATED, {TSK_TAB}},
        {13, TS_KEYS_TRANSLATED, {TSK_ENTER}},
        {10, TS_KEYS_TRANSLATED, {TSK_ENTER}},
        {27, TS_KEYS_TRANSLATED, {TSK_ESCAPE}},
        {127, TS_KEYS_TRANSLATED, {TSK_BACKSPACE}},
        {8, TS_KEYS_TRANSLATED, {TSK_BACKSPACE}},
        // Ctrl with a letter is sent as the control character.
        {3, TS_KEYS_TRANSLATED, {'c', false, true}},
        {0, TS_KEYS_PHYSICAL, {' ', false, true}},
        {31, TS_KEYS_TRANSLATED, {'-', false, true}},
        // Beyond ASCII the SDL screen reads the key's place on the keyboard, unknown here.
        {0xE9, TS_KEYS_TRANSLATED, {-1}},
        // Text mode: typed text as text (beyond ASCII moved up), the editing keys as keys.
        {'A', TS_KEYS_TEXT, {'A'}},
        {'!', TS_KEYS_TEXT, {'!'}},
        {0xE9, TS_KEYS_TEXT, {0xE9 + TSK_TEXT_BASE}},
        {0x263A, TS_KEYS_TEXT, {0x263A + TSK_TEXT_BASE}},
        {13, TS_KEYS_TEXT, {TSK_ENTER}},
        {127, TS_KEYS_TEXT, {TSK_BACKSPACE}},
        {27, TS_KEYS_TEXT, {TSK_ESCAPE}},
        {9, TS_KEYS_TEXT, {-1}},
        {3, TS_KEYS_TEXT, {-1}},
    };
    for (const CharCase& c : cases) {
        ExpectKey(TERM_KeyForChar(c.character, c.mode), c.want,
                  "character " + std::to_string(c.character) + " mode " + std::to_string(c.mode));
    }
}

struct CursesCase {
    int code;
    // Null where curses has a constant for the code. Keys known only by a terminfo name get their
    // number at run time, so the name has to decide what they are.
    const char* name;
    TsInputMode mode;
    Expect want;
};

// F-keys come in groups of twelve: KEY_F(14) is 14 - 12, F2 with Shift; KEY_F(29) is 29 - 24, F5
// with Ctrl. In a name, the digit less one is a sum of Shift 1, Alt 2 and Ctrl 4, so kNXT7 gives
// 6, Alt and Ctrl. No digit means Shift, and kUP9 gives 8, outside those three, so it reads as no
// key.
TEST(TerminalKeys, CursesKeysReadAsTheirKeyCodes) {
    const CursesCase cases[] = {
        {KEY_UP, nullptr, TS_KEYS_TRANSLATED, {TSK_UP}},
        {KEY_DOWN, nullptr, TS_KEYS_TRANSLATED, {TSK_DOWN}},
        {KEY_LEFT, nullptr, TS_KEYS_TRANSLATED, {TSK_LEFT}},
        {KEY_RIGHT, nullptr, TS_KEYS_TRANSLATED, {TSK_RIGHT}},
        {KEY_HOME, nullptr, TS_KEYS_TRANSLATED, {TSK_HOME}},
        {KEY_END, nullptr, TS_KEYS_TRANSLATED, {TSK_END}},
        {KEY_PPAGE, nullptr, TS_KEYS_TRANSLATED, {TSK_PGUP}},
        {KEY_NPAGE, nullptr, TS_KEYS_TRANSLATED, {TSK_PGDN}},
        {KEY_IC, nullptr, TS_KEYS_TRANSLATED, {TSK_INSERT}},
        {KEY_DC, nullptr, TS_KEYS_TRANSLATED, {TSK_DELETE}},
        {KEY_BACKSPACE, nullptr, TS_KEYS_TRANSLATED, {TSK_BACKSPACE}},
        {KEY_BTAB, nullptr, TS_KEYS_TRANSLATED, {TSK_TAB, true}},
        {KEY_B2, nullptr, TS_KEYS_PHYSICAL, {TSK_KEYPAD5}},
        {KEY_F(1), nullptr, TS_KEYS_TRANSLATED, {TSK_F1}},
        {KEY_F(10), nullptr, TS_KEYS_TRANSLATED, {TSK_F10}},
        {KEY_F(11), nullptr, TS_KEYS_TRANSLATED, {TSK_F11}},
        {KEY_F(12), nullptr, TS_KEYS_TRANSLATED, {TSK_F12}},
        // Terminals number F-keys with modifiers past F12.
        {KEY_F(14), nullptr, TS_KEYS_TRANSLATED, {TSK_F2, true}},
        {KEY_F(29), nullptr, TS_KEYS_TRANSLATED, {TSK_F5, false, true}},
        {KEY_F(49), nullptr, TS_KEYS_TRANSLATED, {TSK_F1, false, false, true}},
        // Keys terminfo names with a modifier digit, numbered by curses when it starts.
        {600, "kUP5", TS_KEYS_TRANSLATED, {TSK_UP, false, true}},
        {601, "kLFT3", TS_KEYS_TRANSLATED, {TSK_LEFT, false, false, true}},
        {602, "kDN", TS_KEYS_TRANSLATED, {TSK_DOWN, true}},
        {603, "kNXT7", TS_KEYS_TRANSLATED, {TSK_PGDN, false, true, true}},
        {604, "kUP9", TS_KEYS_TRANSLATED, {-1}},
        {605, "kxIN", TS_KEYS_TRANSLATED, {-1}},
        // Text mode drops what is neither text nor an editing key, as the SDL screen does.
        {KEY_UP, nullptr, TS_KEYS_TEXT, {-1}},
        {KEY_BACKSPACE, nullptr, TS_KEYS_TEXT, {TSK_BACKSPACE}},
        {KEY_ENTER, nullptr, TS_KEYS_TEXT, {TSK_ENTER}},
    };
    for (const CursesCase& c : cases) {
        ExpectKey(TERM_KeyForCursesKey(c.code, c.name, c.mode), c.want,
                  "curses key " + std::to_string(c.code));
    }
}

// The bytes 'p' to 'y' stand for keypad 0 to 9, so 'u' is 5. Physical mode keeps 5 as a keypad
// key, translated mode gives 0 and 9 their navigation meaning, and text mode drops the digit 'x'
// but keeps Enter.
TEST(TerminalKeys, TheApplicationKeypadReadsAsTheSdlScreensKeypad) {
    const struct {
        unsigned char byte;
        TsInputMode mode;
        int key;
    } cases[] = {
        {'u', TS_KEYS_PHYSICAL, TSK_KEYPAD5},
        {'p', TS_KEYS_TRANSLATED, TSK_INSERT},
        {'y', TS_KEYS_TRANSLATED, TSK_PGUP},
        {'M', TS_KEYS_TRANSLATED, TSK_ENTER},
        {'j', TS_KEYS_TRANSLATED, '*'},
        {'M', TS_KEYS_TEXT, TSK_ENTER},
        {'x', TS_KEYS_TEXT, -1},
        {'Z', TS_KEYS_TRANSLATED, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TERM_KeyForKeypadByte(c.byte, c.mode).key, c.key) << c.byte << " " << c.mode;
    }
}

struct KittyCase {
    const char* body;
    bool parsed;
    // Compared only when the body parses; the -1 in the refused rows just fills the place.
    Expect want;
    bool release = false;
};

// A body is the report without its leading escape and bracket. The modifier field is one more than
// the sum of the held bits, so 97;5u is 'a' with 4, Ctrl; after a colon, event 3 is a release. The
// alternate key in 97:65 and the text in ;65 leave the key at 'a'. An empty or non-numeric field,
// an oversized number or a missing final character has to be refused.
TEST(TerminalKeys, KittyReportsGiveLoneModifiersAndReleases) {
    const KittyCase cases[] = {
        {"57441u", true, {TSK_SHIFT}},
        {"57447;2u", true, {TSK_SHIFT, true}},
        {"57442u", true, {TSK_CTRL}},
        {"57449u", true, {TSK_ALT}},
        {"57441;1:3u", true, {TSK_SHIFT}, true},
        {"97u", true, {'a'}},
        {"97;5u", true, {'a', false, true}},
        {"97;2;65u", true, {'a', true}},
        {"97:65;2u", true, {'a', true}},
        {"13u", true, {TSK_ENTER}},
        {"27u", true, {TSK_ESCAPE}},
        {"57399u", true, {TSK_INSERT}},
        {"57414u", true, {TSK_ENTER}},
        {"57358u", true, {TSK_CAPSLOCK}},
        {"A", true, {TSK_UP}},
        {"1;5D", true, {TSK_LEFT, false, true}},
        {"1;3B", true, {TSK_DOWN, false, false, true}},
        {"1;1:3P", true, {TSK_F1}, true},
        {"3~", true, {TSK_DELETE}},
        {"24;2~", true, {TSK_F12, true}},
        {"15~", true, {TSK_F5}},
        // Not reports of keys.
        {"99999999999u", false, {-1}},
        {"97;u", false, {-1}},
        {"97;xu", false, {-1}},
        {"16~", false, {-1}},
        {"", false, {-1}},
        {"97", false, {-1}},
    };
    for (const KittyCase& c : cases) {
        KittyReport report;
        const bool parsed = TERM_ParseKittyReport(c.body, &report);
        EXPECT_EQ(parsed, c.parsed) << c.body;
        if (parsed) {
            ExpectKey(report.key, c.want, c.body);
            EXPECT_EQ(report.release, c.release) << c.body;
        }
    }
    // The terminal's answer to a flags query goes through the same parser. The '?' marks it, and
    // flags_answer tells it from a key.
    KittyReport answer;
    EXPECT_TRUE(TERM_ParseKittyReport("?11u", &answer));
    EXPECT_TRUE(answer.flags_answer);
}

} // namespace
