#include "textscreen/desktop.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "textscreen/draw.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"
#include "textscreen/window.h"

namespace {

constexpr std::uint8_t kBackgroundChar = 177;
constexpr std::uint8_t kBackgroundAttr = 0x17;
constexpr std::uint8_t kLineAttr = 0x70;
// The help indicator fills the title line from this column to the end.
constexpr int kHelpColumn = 71;

struct Desktop {
    std::string title;
    TsTicker ticker = nullptr;
    void* ticker_data = nullptr;
    int ticker_period = 0;
    const TsWindow* ticker_owner = nullptr;
    // Set by the ticker of the last wait when it changed nothing.
    bool quiet_tick = false;
    // Set by the ticker of the last wait when what it changed lies in its own window alone,
    // which was then window ticking.
    bool own_window_tick = false;
    const TsWindow* ticking = nullptr;
    // The screen under the top window as the last full paint left it, for rounds in which
    // only the top window changed: valid while the same windows are open, the title the same.
    std::uint8_t underlay[TS_SCREEN_W * TS_SCREEN_H * 2] = {};
    bool underlay_valid = false;
    unsigned underlay_stack = 0;
    // What the ticker of the last wait said it waits for.
    bool idle_set = false;
    // When it has work again by the clock (TS_Now), unless it waits for input alone.
    bool idle_timed = false;
    std::uint32_t idle_until = 0;
    PlSocket idle_socket = PL_NO_SOCKET;
};

Desktop desktop;

bool PointerOnHelpIndicator() {
    int column;
    int row;
    TS_PointerCell(&column, &row);
    return row == 0 && column >= kHelpColumn;
}

void FillRow(std::uint8_t* cells, int row, std::uint8_t ch, std::uint8_t attr) {
    for (int column = 0; column < TS_SCREEN_W; ++column) {
        cells[(row * TS_SCREEN_W + column) * 2] = ch;
        cells[(row * TS_SCREEN_W + column) * 2 + 1] = attr;
    }
}

void PaintHelpIndicator() {
    char name[10];
    TS_KeyName(TSK_F1, name, sizeof name);
    bool hot = PointerOnHelpIndicator();
    TS_SetBackground(hot ? TS_COLOR_BLACK : TS_COLOR_GREY, 0);
    TS_MoveCursor(kHelpColumn, 0);
    TS_SetForeground(TS_COLOR_BRIGHT_WHITE);
    TS_DrawText(" ");
    TS_DrawText(name);
    TS_SetForeground(hot ? TS_COLOR_GREY : TS_COLOR_BLACK);
    TS_DrawText("=Help ");
}

void DropTickerOf(TsWindow* window) {
    if (desktop.ticker_owner == window) {
        TS_SetTicker(nullptr, nullptr, 0);
    }
}

} // namespace

void TS_ChangeDesktopTitle(const char* text) {
    desktop.underlay_valid = false;
    desktop.title = text != nullptr ? text : "";
    TS_ApplyWindowTitle(desktop.title.c_str());
}

void TS_SetTicker(TsTicker ticker, void* user_data, int period_ms) {
    TS_SetWindowTicker(nullptr, ticker, user_data, period_ms);
}

void TS_SetWindowTicker(TsWindow* window, TsTicker ticker, void* user_data, int period_ms) {
    desktop.ticker = ticker;
    desktop.ticker_data = user_data;
    // A period of 0 would mean waiting for input, so the ticker could stall.
    desktop.ticker_period = std::max(period_ms, 1);
    desktop.ticker_owner = ticker != nullptr ? window : nullptr;
    desktop.idle_set = false;
    TS_SetUnstackHook(DropTickerOf);
}

void TS_TickChangedNothing() {
    desktop.quiet_tick = true;
}

void TS_TickChangedItsWindowOnly() {
    desktop.own_window_tick = true;
}

void TS_SetWindowEventHook(TsWindow* window, TsEventHook hook, void* user_data) {
    TS_SetOwnedEventHook(window, hook, user_data);
}

namespace {

// Everything under the top window: the background, the title and status lines and the windows
// below it.
void PaintUnderlay() {
    TS_ResetClip();
    std::uint8_t* cells = TS_CellBuffer();
    for (int row = 0; row < TS_SCREEN_H; ++row) {
        FillRow(cells, row, kBackgroundChar, kBackgroundAttr);
    }
    FillRow(cells, 0, ' ', kLineAttr);
    FillRow(cells, TS_SCREEN_H - 1, ' ', kLineAttr);

    TS_MoveCursor(0, 0);
    TS_SetForeground(TS_COLOR_BLACK);
    TS_SetBackground(TS_COLOR_GREY, 0);
    TS_EmitChar(' ');
    TS_PrintLine(desktop.title.c_str());

    TsWindow* top = TS_TopWindow();
    if (top != nullptr && !top->help_link.empty()) {
        PaintHelpIndicator();
    }
    for (int i = 0; i + 1 < TS_WindowCount(); ++i) {
        TS_PaintWindow(TS_WindowAt(i));
    }
}

// Whether the last full paint's underlay still shows what is under the top window, after a
// round whose ticker changed only its own window.
bool UnderlayStillHolds() {
    return desktop.own_window_tick && desktop.underlay_valid &&
           desktop.underlay_stack == TS_WindowStackChanges() && TS_WindowCount() > 0 &&
           desktop.ticking == TS_TopWindow();
}

// The top window alone over the underlay kept from the last full paint.
void PaintTopWindowOnly() {
    std::memcpy(TS_CellBuffer(), desktop.underlay, sizeof desktop.underlay);
    TS_ResetClip();
    TS_PaintWindow(TS_TopWindow());
    TS_PresentScreen();
}

} // namespace

void TS_PaintDesktop() {
    PaintUnderlay();
    std::memcpy(desktop.underlay, TS_CellBuffer(), sizeof desktop.underlay);
    desktop.underlay_valid = true;
    desktop.underlay_stack = TS_WindowStackChanges();
    if (TS_WindowCount() > 0) {
        TS_PaintWindow(TS_TopWindow());
    }
    TS_PresentScreen();
}

void TS_DesktopHelpKey(int key) {
    if (key == TSK_F1 || (key == TSK_MOUSE_LEFT && PointerOnHelpIndicator())) {
        TS_ShowWindowHelp(TS_TopWindow());
    }
}

int TS_DesktopStep() {
    int key = TS_ReadKey();
    const bool had_input = key >= 0;
    // A mouse move into another cell (0) ends the burst too, so that it is redrawn at once.
    for (; key > 0; key = TS_ReadKey()) {
        TsWindow* top = TS_TopWindow();
        if (top != nullptr && !TS_WindowInput(top, key)) {
            TS_DesktopHelpKey(key);
        }
    }
    if (TS_WindowCount() == 0) {
        return 0;
    }
    const bool quiet = desktop.quiet_tick && !had_input;
    const bool top_only = !had_input && UnderlayStillHolds();
    desktop.quiet_tick = false;
    desktop.own_window_tick = false;
    if (quiet) {
        TS_PresentScreen();
    } else if (top_only) {
        PaintTopWindowOnly();
    } else {
        TS_PaintDesktop();
    }
    return 1;
}

void TS_TickerIdleFor(int delay_ms, PlSocket socket) {
    desktop.idle_set = true;
    // Counted from now: the frame painted before the wait takes time of its own.
    desktop.idle_timed = delay_ms >= 0;
    desktop.idle_until = TS_Now() + static_cast<std::uint32_t>(std::max(delay_ms, 0));
    desktop.idle_socket = socket;
}

void TS_DesktopWait() {
    desktop.quiet_tick = false;
    desktop.own_window_tick = false;
    desktop.ticking = desktop.ticker_owner;
    if (desktop.ticker != nullptr) {
        if (desktop.idle_set) {
            desktop.idle_set = false;
            const auto left = static_cast<std::int32_t>(desktop.idle_until - TS_Now());
            // A ticker whose time has come runs at once.
            if (!desktop.idle_timed) {
                TS_WaitForInputOrSocket(0, desktop.idle_socket);
            } else if (left > 0) {
                TS_WaitForInputOrSocket(left, desktop.idle_socket);
            }
        } else {
            TS_WaitForInput(desktop.ticker_period);
        }
        desktop.ticker(desktop.ticker_data);
    } else {
        TS_WaitForInput(0);
    }
}

void TS_RunDesktop() {
    while (TS_DesktopStep()) {
        TS_DesktopWait();
    }
}
