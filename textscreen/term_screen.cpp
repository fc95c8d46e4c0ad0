// The terminal back end: the 80 x 25 cells drawn through ncurses, keys and mouse reports read
// from the terminal, the terminal given back as it was however the program ends.
#include "textscreen/backend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "common/platform.h"
#include "textscreen/codepage.h"
#include "textscreen/keys.h"
#include "textscreen/term_keys.h"
#include "textscreen/utf8.h"

namespace {

// What Escape waits for the rest of a key's sequence, in ms.
constexpr int kEscapeDelay = 25;
// The longest wait between looks at SDL's joystick and controller events, in ms.
constexpr int kDevicePollMs = 10;
// What the kitty protocol's query may take to be answered before the terminal counts as one
// without it.
constexpr int kQueryAnswerMs = 300;
// Disambiguated keys, press and release events, every key as a report: lone modifiers too.
constexpr const char kKittyPush[] = "\033[>11u";
constexpr const char kKittyPop[] = "\033[<u";
// Motion reports with or without a button held; curses asks for clicks only.
constexpr const char kMotionOn[] = "\033[?1003h";
constexpr const char kMotionOff[] = "\033[?1003l";

// The colour numbers curses gives the code page's colour order (blue is 1 there, 4 here).
constexpr std::array<short, 8> kCursesColors = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

enum class Palette { kNone, kEight, kSixteen };

struct Terminal {
    bool open = false;
    SCREEN* screen = nullptr;
    termios saved_modes{};
    bool modes_saved = false;
    Palette palette = Palette::kNone;
    bool utf8 = false;
    // Where the 80 x 25 cells start in the terminal; fits is false while it is too small.
    int left = 0;
    int top = 0;
    bool fits = true;
    bool intact = false;
    const std::uint16_t* shown = nullptr;
    int cursor_column = -1;
    int cursor_row = -1;
    int pointer_column = 0;
    int pointer_row = 0;
    // The modifiers of the last key read.
    TermKey last;
    std::deque<int> queued;
    // An input the wait read to see whether there was one.
    bool has_peeked = false;
    int peeked_status = ERR;
    wint_t peeked = 0;
    bool kitty = false;
    bool kitty_on = false;
    bool suspended = false;
    std::string title;
    bool title_pending = false;
    TsInputMode mode = TS_KEYS_TRANSLATED;
};

Terminal term;

// Written by the signal handlers, which can only write: what puts the terminal back.
char restore_bytes[256];
std::size_t restore_length = 0;
volatile std::sig_atomic_t taken = 0;

void AppendRestore(const char* bytes) {
    if (bytes == nullptr || bytes == reinterpret_cast<const char*>(-1)) {
        return;
    }
    const std::size_t length = std::strlen(bytes);
    if (restore_length + length < sizeof restore_bytes) {
        std::memcpy(restore_bytes + restore_length, bytes, length);
        restore_length += length;
    }
}

const char* Capability(const char* name) {
    char* value = tigetstr(name);
    return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// What endwin would send, kept for a signal handler: mouse and kitty modes off, plain colours,
// a normal cursor, the keypad and the screen the terminal had.
void PrepareRestore() {
    restore_length = 0;
    AppendRestore("\033[<u");
    AppendRestore("\033[?1003l\033[?1000l\033[?1006l");
    AppendRestore(Capability("sgr0"));
    AppendRestore(Capability("cnorm"));
    AppendRestore(Capability("rmkx"));
    AppendRestore(Capability("rmcup"));
}

void WriteAll(const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = write(STDOUT_FILENO, bytes, length);
        if (n <= 0) {
            return;
        }
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

void Write(const char* text) {
    WriteAll(text, std::strlen(text));
}

void RestoreFromSignal(int signal_number) {
    if (taken != 0) {
        WriteAll(restore_bytes, restore_length);
        if (term.modes_saved) {
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &term.saved_modes);
        }
        taken = 0;
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void CatchEndingSignals() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction action {};
        action.sa_handler = RestoreFromSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal_number, &action, nullptr);
    }
}

void CloseTerminal();

void RestoreAtExit() {
    CloseTerminal();
}

short PairFor(int foreground, int background) {
    // Pair 0 is grey on black (the default colours are set to that), so no pair is wasted.
    if (term.palette == Palette::kSixteen) {
        return static_cast<short>((background & 7) * 16 + (foreground ^ 7));
    }
    return static_cast<short>((background & 7) * 8 + ((foreground & 7) ^ 7));
}

void MakePairs() {
    if (term.palette == Palette::kNone) {
        return;
    }
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    const int foregrounds = term.palette == Palette::kSixteen ? 16 : 8;
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < foregrounds; ++foreground) {
            const short pair = PairFor(foreground, background);
            if (pair == 0) {
                continue;
            }
            const short bright = foreground >= 8 ? 8 : 0;
            init_pair(pair, static_cast<short>(kCursesColors[foreground & 7] + bright),
                      kCursesColors[background]);
        }
    }
}

Palette ChoosePalette() {
    if (!has_colors() || start_color() == ERR) {
        return Palette::kNone;
    }
    if (COLORS >= 16 && COLOR_PAIRS >= 128) {
        return Palette::kSixteen;
    }
    return COLOR_PAIRS >= 64 ? Palette::kEight : Palette::kNone;
}

// Without a UTF-8 locale, the line-drawing characters curses knows and ASCII for the rest.
cchar_t FallbackGlyph(std::uint8_t glyph, attr_t attributes, short pair) {
    const unsigned cp = TS_CodePageUnicode(glyph);
    cchar_t cell{};
    wchar_t text[2] = {static_cast<wchar_t>(cp >= 32 && cp < 127 ? cp : ' '), 0};
    if (cp >= 0x2500 && cp < 0x2580) {
        text[0] = L'+';
        if (cp == 0x2500 || cp == 0x2550) {
            text[0] = L'-';
        } else if (cp == 0x2502 || cp == 0x2551) {
            text[0] = L'|';
        }
    } else if (cp >= 0x2580 && cp < 0x25A0) {
        text[0] = L'#';
    } else if (cp >= 128) {
        text[0] = L'?';
    }
    setcchar(&cell, text, attributes, pair, nullptr);
    return cell;
}

cchar_t CellFor(std::uint8_t glyph, std::uint8_t shown) {
    const int foreground = shown & 15;
    const int background = (shown >> 4) & 7;
    attr_t attributes = A_NORMAL;
    short pair = 0;
    switch (term.palette) {
    case Palette::kSixteen:
        pair = PairFor(foreground, background);
        break;
    case Palette::kEight:
        pair = PairFor(foreground, background);
        attributes = foreground >= 8 ? A_BOLD : A_NORMAL;
        break;
    case Palette::kNone:
        // Light backgrounds (the focus bar, the title lines) as reverse video.
        attributes = (background == 7 || background == 3 ? A_REVERSE : A_NORMAL) |
                     (foreground >= 8 ? A_BOLD : A_NORMAL);
        break;
    }
    if (!term.utf8) {
        return FallbackGlyph(glyph, attributes, pair);
    }
    cchar_t cell{};
    const unsigned cp = glyph == 0 ? ' ' : TS_CodePageUnicode(glyph);
    const wchar_t text[2] = {static_cast<wchar_t>(cp), 0};
    setcchar(&cell, text, attributes, pair, nullptr);
    return cell;
}

void PutCell(int index, std::uint8_t glyph, std::uint8_t shown) {
    const cchar_t cell = CellFor(glyph, shown);
    mvwadd_wch(stdscr, term.top + index / TS_SCREEN_W, term.left + index % TS_SCREEN_W, &cell);
}

void PlaceCursor() {
    if (!term.fits) {
        return;
    }
    if (term.cursor_column >= 0 && term.cursor_row >= 0) {
        wmove(stdscr, term.top + term.cursor_row, term.left + term.cursor_column);
    } else {
        wmove(stdscr, term.top + TS_SCREEN_H - 1, term.left + TS_SCREEN_W - 1);
    }
}

// The title goes out once curses has sent the frame, so its bytes do not land inside one.
void SendTitle() {
    if (!term.title_pending) {
        return;
    }
    term.title_pending = false;
    const char* start = Capability("tsl");
    const char* end = Capability("fsl");
    const char* type = std::getenv("TERM");
    const bool xterm_like = type != nullptr && (std::strncmp(type, "xterm", 5) == 0 ||
                                                std::strncmp(type, "rxvt", 4) == 0);
    std::string out;
    if (start != nullptr && end != nullptr && tigetflag("hs") > 0) {
        out = std::string(tparm(start, 0)) + term.title + end;
    } else if (xterm_like) {
        // Terminfo has no entry for the title of an xterm, which every xterm-like terminal
        // takes as this.
        out = "\033]2;" + term.title + "\007";
    } else {
        return;
    }
    Write(out.c_str());
}

void ShowSizeMessage() {
    werase(stdscr);
    char text[120];
    std::snprintf(text, sizeof text, "This needs a terminal of %i x %i; this one is %i x %i.",
                  TS_SCREEN_W, TS_SCREEN_H, COLS, LINES);
    const int length = static_cast<int>(std::strlen(text));
    // A line too long for the terminal wraps onto the rows below.
    const int rows = (length + COLS - 1) / std::max(COLS, 1);
    const int column = length < COLS ? (COLS - length) / 2 : 0;
    mvwaddstr(stdscr, std::max((LINES - rows) / 2, 0), column, text);
}

// Lays the screen out for the terminal's size: centred, or the size message.
void Layout() {
    term.fits = COLS >= TS_SCREEN_W && LINES >= TS_SCREEN_H;
    term.left = term.fits ? (COLS - TS_SCREEN_W) / 2 : 0;
    term.top = term.fits ? (LINES - TS_SCREEN_H) / 2 : 0;
    term.intact = false;
    werase(stdscr);
    if (!term.fits) {
        ShowSizeMessage();
        wnoutrefresh(stdscr);
        doupdate();
    }
}

void SetKitty(bool on) {
    if (!term.kitty || on == term.kitty_on) {
        return;
    }
    term.kitty_on = on;
    // Curses would take the reports for keys of its own; they are read here.
    keypad(stdscr, on ? FALSE : TRUE);
    Write(on ? kKittyPush : kKittyPop);
}

// Asks whether the terminal speaks the kitty protocol: a terminal that does answers the first
// question before the second, which every terminal answers.
bool AskForKitty() {
    Write("\033[?u\033[c");
    std::string answer;
    bool kitty = false;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kQueryAnswerMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (left.count() <= 0 || poll(&input, 1, static_cast<int>(left.count())) <= 0) {
            return kitty;
        }
        char byte;
        if (read(STDIN_FILENO, &byte, 1) != 1) {
            return kitty;
        }
        answer += byte;
        if (answer.size() > 2 && answer.compare(0, 2, "\033[") == 0 &&
            TERM_IsCsiFinal(static_cast<unsigned char>(byte))) {
            KittyReport report;
            if (TERM_ParseKittyReport(std::string_view(answer).substr(2), &report) &&
                report.flags_answer) {
                kitty = true;
            } else if (byte == 'c') {
                return kitty;
            }
            answer.clear();
        } else if (answer.size() > 64 || (answer.size() == 1 && byte != '\033') ||
                   (answer.size() == 2 && byte != '[')) {
            // Typed ahead: nothing of the answers.
            answer.clear();
        }
    }
}

// Why the last open failed, or empty.
std::string term_failure;

int TermOpen(const TsRgb*) {
    if (term.open) {
        return 1;
    }
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        term_failure = "standard input and output are not both a terminal";
        return 0;
    }
    // Only the character type: numbers in the files stay as the C locale writes them.
    const char* locale = std::setlocale(LC_CTYPE, "");
    const char* codeset = locale != nullptr ? nl_langinfo(CODESET) : nullptr;
    term.utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    term.modes_saved = tcgetattr(STDIN_FILENO, &term.saved_modes) == 0;
    CatchEndingSignals();
    set_escdelay(kEscapeDelay);
    term.screen = newterm(nullptr, stdout, stdin);
    if (term.screen == nullptr) {
        const char* type = std::getenv("TERM");
        term_failure = std::string("curses does not know the terminal type \"") +
                       (type != nullptr ? type : "") + "\" (TERM)";
        return 0;
    }
    term_failure.clear();
    term.open = true;
    PrepareRestore();
    taken = 1;
    static bool exit_hook = false;
    if (!exit_hook) {
        exit_hook = true;
        std::atexit(RestoreAtExit);
    }
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    term.palette = ChoosePalette();
    MakePairs();
    mouseinterval(0);
    mousemask(BUTTON1_PRESSED | BUTTON2_PRESSED | BUTTON3_PRESSED | BUTTON4_PRESSED |
                  BUTTON5_PRESSED | REPORT_MOUSE_POSITION | BUTTON_SHIFT | BUTTON_CTRL | BUTTON_ALT,
              nullptr);
    wnoutrefresh(stdscr);
    doupdate();
    Write(kMotionOn);
    term.kitty = AskForKitty();
    term.shown = nullptr;
    term.cursor_column = -1;
    term.cursor_row = -1;
    term.queued.clear();
    term.has_peeked = false;
    term.last = TermKey{};
    // The mode chosen while the screen was closed holds from the first key.
    term.mode = TS_CurrentInputMode();
    SetKitty(term.mode == TS_KEYS_PHYSICAL);
    Layout();
    return 1;
}

void CloseTerminal() {
    if (!term.open) {
        return;
    }
    SetKitty(false);
    Write(kMotionOff);
    endwin();
    delscreen(term.screen);
    taken = 0;
    term = Terminal{};
}

void TermClose() {
    CloseTerminal();
}

bool TermPictureIntact() {
    return term.intact;
}

bool TermPresent(const TsCellChanges& changes, bool plain) {
    term.shown = changes.shown;
    if (!term.fits || term.suspended) {
        return false;
    }
    if (!term.intact || plain) {
        for (int index = 0; index < TS_SCREEN_W * TS_SCREEN_H; ++index) {
            PutCell(index, changes.shown[index] & 0xFF, changes.shown[index] >> 8);
        }
    } else {
        for (int i = 0; i < changes.count; ++i) {
            PutCell(changes.cells[i].index, changes.cells[i].glyph, changes.cells[i].shown);
        }
    }
    PlaceCursor();
    // Curses sends only what differs from what the terminal shows.
    wnoutrefresh(stdscr);
    doupdate();
    SendTitle();
    term.intact = true;
    return true;
}

void HandleResize() {
    Layout();
    if (term.fits && term.shown != nullptr) {
        for (int index = 0; index < TS_SCREEN_W * TS_SCREEN_H; ++index) {
            PutCell(index, term.shown[index] & 0xFF, term.shown[index] >> 8);
        }
        PlaceCursor();
        wnoutrefresh(stdscr);
        doupdate();
        term.intact = true;
    }
}

// The next input from curses, or ERR; the one the wait looked at first.
int NextInput(wint_t* input) {
    if (term.has_peeked) {
        term.has_peeked = false;
        *input = term.peeked;
        return term.peeked_status;
    }
    return wget_wch(stdscr, input);
}

// The next character within the escape delay, or -1.
// The next input within the escape delay: its status (ERR for none) and value.
int FollowingInput(wint_t* input) {
    wtimeout(stdscr, kEscapeDelay);
    const int status = wget_wch(stdscr, input);
    nodelay(stdscr, TRUE);
    return status;
}

// The next character within the escape delay, or -1 (none, or a key curses decoded).
int FollowingChar() {
    wint_t input;
    return FollowingInput(&input) == OK ? static_cast<int>(input) : -1;
}

int Deliver(const TermKey& key) {
    if (key.key < 0) {
        return -1;
    }
    term.last = key;
    return key.key;
}

// A mouse report: the pointer's cell (0 when it moved to another), then the button.
int ReadMouse() {
    MEVENT event;
    if (getmouse(&event) != OK) {
        return -1;
    }
    const int column = std::max(0, std::min(event.x - term.left, TS_SCREEN_W - 1));
    const int row = std::max(0, std::min(event.y - term.top, TS_SCREEN_H - 1));
    const bool moved = column != term.pointer_column || row != term.pointer_row;
    term.pointer_column = column;
    term.pointer_row = row;
    struct ButtonKey {
        mmask_t mask;
        int key;
    };
    static constexpr ButtonKey kButtons[] = {
        {BUTTON1_PRESSED, TSK_MOUSE_LEFT},  {BUTTON2_PRESSED, TSK_MOUSE_MIDDLE},
        {BUTTON3_PRESSED, TSK_MOUSE_RIGHT}, {BUTTON4_PRESSED, TSK_WHEEL_UP},
        {BUTTON5_PRESSED, TSK_WHEEL_DOWN},
    };
    TermKey modifiers;
    modifiers.shift = (event.bstate & BUTTON_SHIFT) != 0;
    modifiers.ctrl = (event.bstate & BUTTON_CTRL) != 0;
    modifiers.alt = (event.bstate & BUTTON_ALT) != 0;
    term.last = modifiers;
    for (const ButtonKey& button : kButtons) {
        if ((event.bstate & button.mask) != 0) {
            if (moved) {
                term.queued.push_back(button.key);
                return 0;
            }
            return button.key;
        }
    }
    return moved ? 0 : -1;
}

// A kitty report after ESC [ (the bytes of its sequence are read here, without curses).
int ReadKittyReport() {
    std::string body;
    for (;;) {
        const int c = FollowingChar();
        if (c < 0 || body.size() > 32) {
            return -1;
        }
        body += static_cast<char>(c);
        if (TERM_IsCsiFinal(static_cast<unsigned char>(c))) {
            break;
        }
    }
    KittyReport report;
    if (!TERM_ParseKittyReport(body, &report) || report.release || report.flags_answer) {
        return -1;
    }
    return Deliver(report.key);
}

// Escape alone, or Alt with the key after it (the terminal sends Alt+key as Escape, key).
int ReadEscape() {
    wint_t input;
    const int status = FollowingInput(&input);
    if (status == ERR) {
        return Deliver(TERM_KeyForChar(27, term.mode));
    }
    if (status == KEY_CODE_YES) {
        // Alt with a key curses decoded (Backspace where the terminal names it so).
        const int code = static_cast<int>(input);
        TermKey key = TERM_KeyForCursesKey(code, keyname(code), term.mode);
        key.alt = key.key >= 0;
        return Deliver(key);
    }
    const int next = static_cast<int>(input);
    if (next == 'O') {
        const int byte = FollowingChar();
        return byte < 0
                   ? -1
                   : Deliver(TERM_KeyForKeypadByte(static_cast<unsigned char>(byte), term.mode));
    }
    if (next == '[') {
        // A key sequence curses does not know: passed over whole.
        for (int c = FollowingChar(); c >= 0 && !TERM_IsCsiFinal(static_cast<unsigned char>(c));
             c = FollowingChar()) {
        }
        return -1;
    }
    TermKey key = TERM_KeyForChar(static_cast<unsigned>(next), term.mode);
    key.alt = true;
    return Deliver(key);
}

int TermReadKey() {
    TS_PollSdlDevices();
    for (;;) {
        if (!term.queued.empty()) {
            const int key = term.queued.front();
            term.queued.pop_front();
            return key;
        }
        if (!term.open) {
            return -1;
        }
        wint_t input = 0;
        const int status = NextInput(&input);
        if (status == ERR) {
            return -1;
        }
        int key = -1;
        if (status == KEY_CODE_YES) {
            if (input == KEY_RESIZE) {
                HandleResize();
                return 0;
            }
            if (input == KEY_MOUSE) {
                key = ReadMouse();
            } else {
                const int code = static_cast<int>(input);
                key = Deliver(TERM_KeyForCursesKey(code, keyname(code), term.mode));
            }
        } else if (input == 27 && term.kitty_on) {
            const int next = FollowingChar();
            key = next == '[' ? ReadKittyReport() : Deliver(TERM_KeyForChar(27, term.mode));
        } else if (input == 27) {
            key = ReadEscape();
        } else {
            key = Deliver(TERM_KeyForChar(static_cast<unsigned>(input), term.mode));
        }
        if (key >= 0) {
            return key;
        }
    }
}

// The search's clock is SDL's: the toolkit's clock is the same, so that the wait for a
// search's deadline ends as the search sees it come due.
std::uint32_t TermTicks() {
    return TS_SdlTicks();
}

// Until a key (or any input curses reads: a resize, a mouse report), a joystick or controller
// event, a datagram on the socket (PL_NO_SOCKET: none) or timeout ms (0: no limit).
void TermWaitOrReadable(int timeout, std::intptr_t socket) {
    if (!term.open) {
        return;
    }
    const bool devices = TS_SdlDevicesRunning();
    const std::uint32_t start = TermTicks();
    for (;;) {
        if (!term.queued.empty() || term.has_peeked) {
            return;
        }
        // Curses may hold input it read already: looking is the only way to know.
        term.peeked_status = wget_wch(stdscr, &term.peeked);
        if (term.peeked_status != ERR) {
            term.has_peeked = true;
            return;
        }
        if (devices && TS_PollSdlDevices()) {
            return;
        }
        long long slice_us = -1;
        if (timeout > 0) {
            const std::uint32_t elapsed = TermTicks() - start;
            if (elapsed >= static_cast<std::uint32_t>(timeout)) {
                return;
            }
            slice_us = TS_SleepBeforeUs(static_cast<std::uint32_t>(timeout) - elapsed);
        }
        // SDL sees its devices only when it is asked.
        constexpr long long kDevicePollUs = 1000LL * kDevicePollMs;
        if (devices && (slice_us < 0 || slice_us > kDevicePollUs)) {
            slice_us = kDevicePollUs;
        }
        // A resize interrupts the wait; curses reports it as a key, which the next look reads.
        if (PL_WaitSocketOrInput(socket, STDIN_FILENO, slice_us) == PL_WAIT_SOCKET) {
            return;
        }
    }
}

void TermWait(int timeout) {
    TermWaitOrReadable(timeout, PL_NO_SOCKET);
}

void TermSetPaletteEntry(int, TsRgb) {
    // The terminal's own sixteen colours stand for the palette's entries; nothing to remake.
}

void TermSetTitle(const char* text) {
    // Control characters in a title would end the title's sequence early.
    term.title.clear();
    for (const char* p = text; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        term.title += byte < 32 || byte == 127 ? ' ' : static_cast<char>(byte);
    }
    term.title_pending = true;
    if (term.open && term.intact) {
        SendTitle();
    }
}

void TermSelectInputMode(TsInputMode mode) {
    term.mode = mode;
    if (term.open && !term.suspended) {
        SetKitty(mode == TS_KEYS_PHYSICAL);
    }
}

void TermPointerCell(int* column, int* row) {
    *column = term.pointer_column;
    *row = term.pointer_row;
}

int TermModifierHeld(int which) {
    switch (which) {
    case TS_HELD_SHIFT:
        return term.last.shift ? 1 : 0;
    case TS_HELD_CTRL:
        return term.last.ctrl ? 1 : 0;
    case TS_HELD_ALT:
        return term.last.alt ? 1 : 0;
    default:
        return 0;
    }
}

bool TermPlatformKeyName(int, char*, std::size_t) {
    return false;
}

void TermShutDown() {
    CloseTerminal();
    TS_QuitSdl();
}

void TermSetCursor(int column, int row) {
    term.cursor_column = column;
    term.cursor_row = row;
    if (term.open && term.intact && term.fits) {
        PlaceCursor();
        wnoutrefresh(stdscr);
        doupdate();
    }
}

void TermSuspend() {
    if (!term.open || term.suspended) {
        return;
    }
    SetKitty(false);
    Write(kMotionOff);
    endwin();
    taken = 0;
    term.suspended = true;
}

void TermResume() {
    if (!term.open || !term.suspended) {
        return;
    }
    term.suspended = false;
    taken = 1;
    // Curses takes the terminal back with its next refresh; the picture is drawn again whole.
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    Write(kMotionOn);
    SetKitty(term.mode == TS_KEYS_PHYSICAL);
    term.intact = false;
}

const char* TermUnreportedKeys() {
    if (!term.open || term.kitty) {
        return nullptr;
    }
    return "This terminal cannot report Shift, Ctrl or Alt alone.";
}

} // namespace

extern const TsScreenBackend ts_terminal_backend;
constexpr TsScreenBackend ts_terminal_backend = {
    .name = "terminal",
    .open = TermOpen,
    .close = TermClose,
    .picture_intact = TermPictureIntact,
    .present = TermPresent,
    .read_key = TermReadKey,
    .wait = TermWait,
    .set_palette_entry = TermSetPaletteEntry,
    .set_title = TermSetTitle,
    .set_icon = nullptr,
    .select_input_mode = TermSelectInputMode,
    .pointer_cell = TermPointerCell,
    .modifier_held = TermModifierHeld,
    .platform_key_name = TermPlatformKeyName,
    .ticks = TermTicks,
    .show_error_box = nullptr,
    .shut_down = TermShutDown,
    .set_cursor = TermSetCursor,
    .suspend = TermSuspend,
    .resume = TermResume,
    .unreported_keys = TermUnreportedKeys,
    .release_for_message = CloseTerminal,
    .wait_or_readable = TermWaitOrReadable,
    .failure_reason = [] { return term_failure.empty() ? nullptr : term_failure.c_str(); },
};
