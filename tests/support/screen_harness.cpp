/*
 * Tests feed input in by pushing SDL events and read the result out of the screen's cell buffer.
 * The fixture resets the shared state of the text screen and SDL around each test, so the free
 * functions need its open screen. The text readers all go through ScreenRect and the attribute
 * readers through AttrRect, one cell at a time. The input helpers fill in an SDL event, most of
 * them addressed to the screen's window, and leave it queued until the code under test reads it.
 */
#include "tests/support/screen_harness.h"

#include <cstring>

#include "common/platform.h"
#include "textscreen/desktop.h"
#include "textscreen/draw.h"
#include "textscreen/screen.h"
#include "textscreen/window.h"

namespace ost_test {

void ScreenTest::SetUp() {
    // A failed assertion leaves SetUp at once and the test body is skipped, but GoogleTest still
    // runs TearDown.
    ASSERT_EQ(TS_OpenScreen(), 1) << SDL_GetError();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
    TS_SetClock(nullptr);
    TS_RestoreDefaultPalette();
    TS_SelectInputMode(TS_KEYS_TRANSLATED);
    TS_SetEventHook(nullptr, nullptr);
    SDL_SetModState(KMOD_NONE);
    TS_ResetClip();
    TS_PopAllClips();
    TS_SetForeground(TS_COLOR_GREY);
    TS_SetBackground(TS_COLOR_BLACK, 0);
    TS_MoveCursor(0, 0);
    // Comes last, so that events queued by opening the screen or by the resets above do not reach
    // the test.
    DrainEvents();
}

void ScreenTest::TearDown() {
    // Windows go first, while the screen is still open and the hooks and clock the test installed
    // are still in place.
    DismissAllWindows();
    TS_SetTicker(nullptr, nullptr, 0);
    TS_ChangeDesktopTitle("");
    SDL_SetModState(KMOD_NONE);
    PL_SetShellOpenHook(nullptr);
    PL_SetMidiOutputHooks(nullptr);
    TS_SetEventHook(nullptr, nullptr);
    TS_SetClock(nullptr);
    TS_CloseScreen();
}

namespace {

void AppendCell(std::string& out, int x, int y) {
    const int byte = CellChar(x, y);
    char utf8[4];
    // A cell byte can become several UTF-8 bytes, so the end pointer gives the length; the buffer
    // has no terminator.
    char* end = TS_Utf8Put(utf8, byte == 0 ? ' ' : TS_CodePageUnicode(byte));
    out.append(utf8, static_cast<std::size_t>(end - utf8));
}

} // namespace

std::string ScreenRect(int x, int y, int w, int h) {
    std::string out;
    for (int r = y; r < y + h; ++r) {
        // The line feed goes before each row but the first, so the text does not end in one. A
        // height of 0 gives an empty string.
        if (r > y) {
            out += '\n';
        }
        for (int c = x; c < x + w; ++c) {
            AppendCell(out, c, r);
        }
    }
    return out;
}

std::string ScreenRow(int row) {
    return ScreenRect(0, row, TS_SCREEN_W, 1);
}

std::vector<std::string> ScreenLines() {
    std::vector<std::string> lines;
    for (int row = 0; row < TS_SCREEN_H; ++row) {
        lines.push_back(ScreenRow(row));
    }
    return lines;
}

int CellChar(int x, int y) {
    // Each cell is two bytes, the character and then its attribute, row after row: cell (3, 0) is
    // bytes 6 and 7. The position is not checked against the screen's size.
    return TS_CellBuffer()[(y * TS_SCREEN_W + x) * 2];
}
int CellAttr(int x, int y) {
    return TS_CellBuffer()[(y * TS_SCREEN_W + x) * 2 + 1];
}

std::string AttrRect(int x, int y, int w, int h) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (int r = y; r < y + h; ++r) {
        if (r > y) {
            out += '\n';
        }
        for (int c = x; c < x + w; ++c) {
            const int attribute = CellAttr(c, r);
            // The high four bits are the background and the low four the foreground: 0x1f gives
            // '1' and 'f'.
            out += kHex[attribute >> 4];
            out += kHex[attribute & 15];
        }
    }
    return out;
}

std::string AttrRow(int row) {
    return AttrRect(0, row, TS_SCREEN_W, 1);
}

std::string FrameText(const TsWindow* window) {
    return ScreenRect(window->frame_x, window->frame_y, window->frame_w, window->frame_h);
}

std::string FrameAttrs(const TsWindow* window) {
    return AttrRect(window->frame_x, window->frame_y, window->frame_w, window->frame_h);
}

namespace {

Uint32 WindowId() {
    return SDL_GetWindowID(TS_ScreenWindow());
}

void Push(SDL_Event& event) {
    event.common.timestamp = SDL_GetTicks();
    // ASSERT returns from this function alone; the caller goes on with the test marked as failed.
    // SDL gives 0 when an event filter drops the event and a negative number on error.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

} // namespace

void PushKey(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = WindowId();
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym != SDLK_UNKNOWN ? sym : SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = mod;
    Push(event);
}

void PushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = WindowId();
    // The event was zeroed and the last byte is left alone, so the text stays terminated; text
    // longer than the field is cut, possibly inside a code point.
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    Push(event);
}

void PushTypedText(const char* utf8) {
    for (const char* p = utf8; *p != '\0';) {
        const char* start = p;
        TS_Utf8Next(&p);
        // Stops if the decoder did not advance, which would otherwise loop forever.
        if (p == start) {
            break;
        }
        PushText(std::string(start, p).c_str());
    }
}

void PushMouseMotion(int px, int py) {
    SDL_WarpMouseInWindow(TS_ScreenWindow(), px, py);
}

SDL_Point CellCentre(int column, int row) {
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(TS_ScreenWindow(), &ww, &wh);
    int sw = 0;
    int sh = 0;
    TS_PointerMapSize(&sw, &sh);
    // The picture is centred in the window, so half of the unused width or height comes first.
    // Twice the index plus one counts half cells: with cells 8 pixels wide, column 2 starts at 16
    // and its centre is 5 * 8 / 2 = 20. Multiplying before dividing keeps the rounding small when
    // the cells are not a whole number of pixels.
    return {(ww - sw) / 2 + (2 * column + 1) * sw / (2 * TS_SCREEN_W),
            (wh - sh) / 2 + (2 * row + 1) * sh / (2 * TS_SCREEN_H)};
}

void PushCellClick(int column, int row, int button) {
    const SDL_Point centre = CellCentre(column, row);
    // The warp must come first, because the press takes its position from SDL's mouse state.
    PushMouseMotion(centre.x, centre.y);
    PushMouseButton(button);
}

void PushMouseButton(int button) {
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = WindowId();
    event.button.button = static_cast<Uint8>(button);
    event.button.state = SDL_PRESSED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    Push(event);
}

void PushWheel(int dx, int dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = WindowId();
    event.wheel.x = dx;
    event.wheel.y = dy;
    event.wheel.preciseX = static_cast<float>(dx);
    event.wheel.preciseY = static_cast<float>(dy);
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(event);
}

void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    Push(event);
}

void DrainEvents() {
    // Pumping first brings what the video driver still holds into the queue, where the flush can
    // remove it.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

std::vector<int> ReadAllKeys() {
    std::vector<int> keys;
    for (int key = TS_ReadKey(); key != -1; key = TS_ReadKey()) {
        keys.push_back(key);
    }
    return keys;
}

void DismissAllWindows() {
    // Asks for the top window again each time, since dismissing one changes the stack.
    while (TsWindow* window = TS_TopWindow()) {
        TS_DismissWindow(window);
    }
}

} // namespace ost_test
