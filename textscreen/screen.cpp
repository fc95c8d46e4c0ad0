#include "textscreen/screen.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string>

#include "common/i_system.h"
#include "textscreen/backend.h"

extern const TsScreenBackend ts_sdl_backend;
#if OST_TERMINAL_SCREEN
extern const TsScreenBackend ts_terminal_backend;
#endif

namespace {

// Every back end the screen can be shown by; the first is the default.
#if OST_TERMINAL_SCREEN
constexpr std::array<const TsScreenBackend*, 2> kBackends = {&ts_sdl_backend, &ts_terminal_backend};
#else
constexpr std::array<const TsScreenBackend*, 1> kBackends = {&ts_sdl_backend};
#endif

constexpr int kCellBytes = TS_SCREEN_W * TS_SCREEN_H * 2;
constexpr int kCellCount = TS_SCREEN_W * TS_SCREEN_H;
constexpr int kBlinkPeriod = 250;

constexpr std::array<TsRgb, 16> kDefaultPalette = {{
    {0, 0, 0},
    {0, 0, 168},
    {0, 168, 0},
    {0, 168, 168},
    {168, 0, 0},
    {168, 0, 168},
    {168, 84, 0},
    {168, 168, 168},
    {84, 84, 84},
    {84, 84, 254},
    {84, 254, 84},
    {84, 254, 254},
    {254, 84, 84},
    {254, 84, 254},
    {254, 254, 84},
    {254, 254, 254},
}};

const TsScreenBackend* backend = kBackends[0];
bool screen_open = false;
unsigned presents = 0;
// Static so that drawing never meets a missing buffer; zeroed whenever the screen opens.
std::array<std::uint8_t, kCellBytes> cells;
// What each cell showed when last shown: its character, and its colours after the blink rule
// in the high byte.
std::array<std::uint16_t, kCellCount> shown;
// Whether `shown` holds what every cell of the screen shows.
bool shown_valid = false;
// The cell buffer as it was when `shown` was last brought up to date, so that a row of cells
// that is as it was and does not blink is passed over in one comparison.
std::array<std::uint8_t, kCellBytes> last_cells;
// The cells the last comparison found changed.
std::array<TsShownCell, kCellCount> changed;
bool fast_present = true;
std::array<TsRgb, 16> palette = kDefaultPalette;
TsInputMode input_mode = TS_KEYS_TRANSLATED;
TsEventHook event_hook = nullptr;
void* event_hook_data = nullptr;
const void* event_hook_owner = nullptr;
TsClock clock_source = nullptr;
// The focus cell the back end was last told of.
int focus_column = -1;
int focus_row = -1;
bool focus_sent = false;

// A fatal error shows its box and shuts down through whichever back end is chosen, so that
// common/ needs no screen of its own.
void ShowFatalBox(const char* title, const char* text) {
    if (backend->show_error_box != nullptr) {
        backend->show_error_box(title, text);
    }
}
void ShutDownForFatalExit() {
    if (backend->shut_down != nullptr) {
        backend->shut_down();
    }
}
void ReleaseForFatalMessage() {
    if (backend->release_for_message != nullptr) {
        backend->release_for_message();
    }
}
const bool fatal_hooks_installed = (I_SetSystemErrorBox(ShowFatalBox, ShutDownForFatalExit),
                                    I_SetMessageRelease(ReleaseForFatalMessage), true);

// Every wait asks this, so the cells are taken eight bytes at a time: the OR of all words has
// a blink bit in an attribute byte when any cell has one.
bool AnyCellBlinks() {
    static_assert(kCellBytes % 8 == 0);
    std::uint64_t any = 0;
    for (int i = 0; i < kCellBytes; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, &cells[i], 8);
        any |= word;
    }
    std::uint8_t bytes[8];
    std::memcpy(bytes, &any, 8);
    return ((bytes[1] | bytes[3] | bytes[5] | bytes[7]) & 0x80) != 0;
}

// The attribute a cell shows: blinking text hidden in the blink phase that hides it.
std::uint8_t ShownAttribute(std::uint8_t attribute, bool blink_hidden) {
    const std::uint8_t background = (attribute >> 4) & 7;
    std::uint8_t foreground = attribute & 15;
    if ((attribute & 0x80) && blink_hidden) {
        foreground = background;
    }
    return static_cast<std::uint8_t>(background << 4 | foreground);
}

bool BlinkHidden() {
    return (TS_Now() / kBlinkPeriod) % 2 == 0;
}

bool SliceBlinks(const std::uint8_t* cell, int count) {
    std::uint8_t any = 0;
    for (int i = 0; i < count; ++i) {
        any |= cell[i * 2 + 1];
    }
    return (any & 0x80) != 0;
}

// The cells of the area whose character or shown colours differ from what they showed when
// last shown, with the area they cover; `shown` is brought up to date. every: list them all
// (the plain path).
TsCellChanges CompareCells(int x0, int y0, int x1, int y1, bool every) {
    const bool blink_hidden = BlinkHidden();
    every = every || !shown_valid;
    TsCellChanges out = {changed.data(), 0, TS_SCREEN_W, TS_SCREEN_H, 0, 0, shown.data()};
    const std::size_t slice = static_cast<std::size_t>(std::max(x1 - x0, 0)) * 2;
    for (int row = y0; row < y1; ++row) {
        const std::size_t start = static_cast<std::size_t>(row * TS_SCREEN_W + x0) * 2;
        if (!every && std::memcmp(&cells[start], &last_cells[start], slice) == 0 &&
            !SliceBlinks(&cells[start], x1 - x0)) {
            continue;
        }
        for (int column = x0; column < x1; ++column) {
            const int index = row * TS_SCREEN_W + column;
            const std::uint8_t glyph = cells[index * 2];
            const std::uint8_t attribute = ShownAttribute(cells[index * 2 + 1], blink_hidden);
            const auto record = static_cast<std::uint16_t>(glyph | attribute << 8);
            if (!every && shown[index] == record) {
                continue;
            }
            shown[index] = record;
            changed[out.count++] = {static_cast<std::uint16_t>(index), glyph, attribute};
            out.x0 = std::min(out.x0, column);
            out.x1 = std::max(out.x1, column + 1);
            out.y0 = std::min(out.y0, row);
            out.y1 = std::max(out.y1, row + 1);
        }
        std::memcpy(&last_cells[start], &cells[start], slice);
    }
    // A partial comparison leaves the other cells as they were, so the record stays true only
    // when it was true before or the whole screen was compared.
    if (!shown_valid) {
        shown_valid = x0 == 0 && y0 == 0 && x1 == TS_SCREEN_W && y1 == TS_SCREEN_H;
    }
    return out;
}

// Whether a present has nothing to do: the picture on screen is whole, every cell is as it was
// shown, and none blinks. Most rounds of a ticker end here.
bool PictureIsCurrent() {
    return backend->picture_intact() && shown_valid && !AnyCellBlinks() &&
           std::memcmp(cells.data(), last_cells.data(), kCellBytes) == 0;
}

void ForgetShownCells() {
    cells.fill(0);
    shown_valid = false;
    presents = 0;
    focus_sent = false;
}

// Kept across screens: a screen opened again is the same program's window.
std::string window_class;

} // namespace

int TS_CallEventHook(SDL_Event* event) {
    return event_hook != nullptr ? event_hook(event, event_hook_data) : 0;
}

namespace {

const TsScreenBackend* const* FindBackend(const char* name) {
    return std::find_if(kBackends.begin(), kBackends.end(),
                        [&](auto* row) { return std::strcmp(row->name, name) == 0; });
}

} // namespace

int TS_ChooseBackend(const char* name) {
    if (screen_open || name == nullptr) {
        return 0;
    }
    const auto found = FindBackend(name);
    if (found == kBackends.end()) {
        return 0;
    }
    backend = *found;
    return 1;
}

bool TS_HasBackend(const char* name) {
    return name != nullptr && FindBackend(name) != kBackends.end();
}

const char* TS_BackendName() {
    return backend->name;
}

int TS_OpenScreen() {
    (void)fatal_hooks_installed;
    if (screen_open) {
        return 1;
    }
    if (backend->open(palette.data()) == 0) {
        return 0;
    }
    ForgetShownCells();
    screen_open = true;
    return 1;
}

void TS_SetWindowClass(const char* name) {
    window_class = name;
}

const char* TS_WindowClass() {
    return window_class.c_str();
}

const char* TS_ScreenFailureReason() {
    return backend->failure_reason != nullptr ? backend->failure_reason() : nullptr;
}

void TS_CloseScreen() {
    if (!screen_open) {
        return;
    }
    backend->close();
    screen_open = false;
    ForgetShownCells();
}

int TS_ScreenIsOpen() {
    return screen_open ? 1 : 0;
}

void TS_SetClock(TsClock clock) {
    clock_source = clock;
}
std::uint32_t TS_Now() {
    return clock_source != nullptr ? clock_source() : backend->ticks();
}

std::uint8_t* TS_CellBuffer() {
    return cells.data();
}

void TS_PresentArea(int x, int y, int w, int h) {
    if (!screen_open) {
        return;
    }
    const int x0 = std::clamp(x, 0, TS_SCREEN_W);
    const int x1 = std::clamp(x + w, 0, TS_SCREEN_W);
    const int y0 = std::clamp(y, 0, TS_SCREEN_H);
    const int y1 = std::clamp(y + h, 0, TS_SCREEN_H);
    bool frame = false;
    if (!fast_present || !PictureIsCurrent()) {
        frame = backend->present(CompareCells(x0, y0, x1, y1, !fast_present), !fast_present);
        presents += frame ? 1 : 0;
    }
    if (backend->set_cursor != nullptr && (frame || !focus_sent)) {
        backend->set_cursor(focus_column, focus_row);
        focus_sent = true;
    }
}

void TS_SetFocusCell(int column, int row) {
    if (column != focus_column || row != focus_row) {
        focus_column = column;
        focus_row = row;
        focus_sent = false;
    }
}

void TS_FocusCell(int* column, int* row) {
    *column = focus_column;
    *row = focus_row;
}

void TS_SuspendScreen() {
    if (screen_open && backend->suspend != nullptr) {
        backend->suspend();
    }
}

void TS_ResumeScreen() {
    if (screen_open && backend->resume != nullptr) {
        backend->resume();
    }
}

const char* TS_UnreportedKeys() {
    return screen_open && backend->unreported_keys != nullptr ? backend->unreported_keys()
                                                              : nullptr;
}

void TS_UseFastPresent(int fast) {
    fast_present = fast != 0;
}

unsigned TS_PresentCount() {
    return presents;
}

void TS_PresentScreen() {
    TS_PresentArea(0, 0, TS_SCREEN_W, TS_SCREEN_H);
}

void TS_SetPaletteEntry(int index, int red, int green, int blue) {
    if (index < 0 || index >= 16) {
        return;
    }
    palette[index] = {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                      static_cast<std::uint8_t>(blue)};
    backend->set_palette_entry(index, palette[index]);
}

void TS_RestoreDefaultPalette() {
    for (int i = 0; i < 16; ++i) {
        TS_SetPaletteEntry(i, kDefaultPalette[i].r, kDefaultPalette[i].g, kDefaultPalette[i].b);
    }
}

void TS_ApplyWindowTitle(const char* text) {
    backend->set_title(text);
}

void TS_SetWindowIcon(const std::uint8_t* pixels, int width, int height) {
    if (backend->set_icon != nullptr) {
        backend->set_icon(pixels, width, height);
    }
}

int TS_ReadKey() {
    return backend->read_key();
}

int TS_EffectiveTimeout(int timeout) {
    if (AnyCellBlinks()) {
        const int r = kBlinkPeriod - static_cast<int>(TS_Now() % kBlinkPeriod);
        if (timeout == 0 || timeout > r) {
            timeout = r + 1;
        }
    }
    return timeout;
}

long long TS_SleepBeforeUs(std::uint32_t left) {
    // The clock's reading may have come anywhere in its millisecond: a sleep to half a
    // millisecond before the end ends within half a millisecond of the clock's turn, either
    // side, and one that ends before the turn sleeps half a millisecond more. Linux lets a
    // sleep run over by up to a thousandth of its length (a niced process by a two-hundredth):
    // each stops that much short.
    const long long to_middle = 1000LL * left - 500;
    return to_middle - to_middle / 200;
}

void TS_WaitForInput(int timeout) {
    backend->wait(TS_EffectiveTimeout(timeout));
}

void TS_WaitForInputOrSocket(int timeout, PlSocket socket) {
    if (socket == PL_NO_SOCKET) {
        TS_WaitForInput(timeout);
    } else if (backend->wait_or_readable == nullptr) {
        TS_WaitForInput(1);
    } else {
        backend->wait_or_readable(TS_EffectiveTimeout(timeout), socket);
    }
}

void TS_KeyName(int key, char* buffer, std::size_t size) {
    char platform[64] = "";
    const bool named = backend->platform_key_name(key, platform, sizeof(platform));
    TS_FormatKeyName(key, named ? platform : nullptr, buffer, size);
}

int TS_ModifierHeld(int which) {
    return backend->modifier_held(which);
}

void TS_PointerCell(int* column, int* row) {
    backend->pointer_cell(column, row);
}

void TS_SelectInputMode(TsInputMode mode) {
    backend->select_input_mode(mode);
    input_mode = mode;
}

TsInputMode TS_CurrentInputMode() {
    return input_mode;
}

void TS_SetEventHook(TsEventHook hook, void* user_data) {
    TS_SetOwnedEventHook(nullptr, hook, user_data);
}

void TS_SetOwnedEventHook(const void* owner, TsEventHook hook, void* user_data) {
    event_hook = hook;
    event_hook_data = hook != nullptr ? user_data : nullptr;
    event_hook_owner = hook != nullptr ? owner : nullptr;
}

void TS_DropEventHookOf(const void* owner) {
    if (owner != nullptr && owner == event_hook_owner) {
        TS_SetEventHook(nullptr, nullptr);
    }
}
