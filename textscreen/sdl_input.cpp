// The SDL back end's input: the events that spoil the picture, waiting (a short wait sleeps on
// the X11 connection), and events turned into key codes.
#include <algorithm>
#include <array>
#include <vector>

#include "common/m_misc.h"
#include "common/platform.h"
#include "textscreen/keynames.h"
#include "textscreen/keys.h"
#include "textscreen/sdl_screen.h"
#include "textscreen/sdl_x11.h"
#include "textscreen/utf8.h"

// The key tables are written over the USB keyboard usage numbers, which SDL's scan codes are.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_F12 == 69 && SDL_SCANCODE_NUMLOCKCLEAR == 83 &&
              SDL_SCANCODE_KP_EQUALS == 103 && SDL_SCANCODE_LCTRL == 224 &&
              SDL_SCANCODE_RALT == 230);

namespace {

SdlScreen& screen = sdl_screen;
int last_column = 0;
int last_row = 0;

// An event pushed by another thread wakes only SDL's own wait, so a wait of ours is kept short.
constexpr int kShortWaitMs = 16;
// SDL keeps some work for the pump (a window's focus settles a moment after it moved, the
// screensaver is held off every 30 s), so a short wait pumps at least this often.
constexpr std::uint32_t kPumpAtLeastEveryMs = 50;

// A short timed wait on X11, as a ticker makes a thousand times a second: SDL's own pumps the
// system's events twice and reads the connection once more before it sleeps. This one sleeps on
// the connection and pumps only when something may be there: the connection woke it, the
// program drew or asked something of the display since the last pump, text input (whose input
// method talks over another channel) is on, or the last pump is a while ago. Like SDL's, it
// sleeps on when what woke it brought no event. False when SDL's wait is the one to use.
// Pumps when something may be waiting (see below); true when an event is then queued.
bool PumpedAnEvent(std::uint32_t now) {
    if (screen.display_touched || now - screen.last_pump >= kPumpAtLeastEveryMs ||
        SDL_IsTextInputActive() == SDL_TRUE) {
        // Pumping flushes what is still to be sent to the server and leaves Xlib's own queue
        // empty, so the connection has all there is to wait for.
        SDL_PumpEvents();
        screen.display_touched = false;
        screen.last_pump = now;
    }
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

bool WaitOnDisplayConnection(int timeout) {
    if (screen.display_fd < 0 || timeout <= 0 || timeout > kShortWaitMs) {
        return false;
    }
    const std::uint32_t start = SDL_GetTicks();
    for (;;) {
        const std::uint32_t now = SDL_GetTicks();
        if (PumpedAnEvent(now)) {
            return true;
        }
        const std::uint32_t elapsed = now - start;
        if (elapsed >= static_cast<std::uint32_t>(timeout) ||
            !SdlWaitOnConnection(screen.display_fd, timeout - static_cast<int>(elapsed))) {
            return true;
        }
        screen.display_touched = true;
    }
}

int KeyForKeyDown(const SDL_KeyboardEvent& key) {
    const int k = TS_KeyFromScancode(key.keysym.scancode);
    const SDL_Keycode s = key.keysym.sym;
    const bool printable = k >= 32 && k <= 126;
    switch (TS_CurrentInputMode()) {
    case TS_KEYS_PHYSICAL:
        return k;
    case TS_KEYS_TEXT:
        // Characters arrive as text events; only the editing keys count here.
        if (s != SDLK_BACKSPACE && s != SDLK_RETURN && s != SDLK_ESCAPE) {
            return -1;
        }
        return printable ? s : k;
    case TS_KEYS_TRANSLATED:
    default:
        // Keypad keys carry symbols far outside the key codes (SDLK_KP_PLUS, ...); they and
        // layout symbols beyond ASCII keep the physical key's code.
        return printable && s >= 0 && s < 128 ? s : k;
    }
}

int KeyForText(const char* text) {
    if (TS_CurrentInputMode() != TS_KEYS_TEXT) {
        return -1;
    }
    const char* p = text;
    const unsigned c = TS_Utf8Next(&p);
    if (c == 0) {
        return -1;
    }
    return c < 128 ? static_cast<int>(c) : static_cast<int>(c) + TSK_TEXT_BASE;
}

int KeyForButton(int button) {
    return button >= 1 && button <= 15 ? TS_MouseButtonKey(button) : -1;
}

// The key code of one event, or -1 when the event gives none.
int KeyForEvent(SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return TSK_ESCAPE;
    case SDL_KEYDOWN:
        return KeyForKeyDown(event.key);
    case SDL_TEXTINPUT:
        return KeyForText(event.text.text);
    case SDL_MOUSEMOTION: {
        int column;
        int row;
        SdlPointerCell(&column, &row);
        if (column == last_column && row == last_row) {
            return -1;
        }
        last_column = column;
        last_row = row;
        return 0;
    }
    case SDL_MOUSEBUTTONDOWN:
        return KeyForButton(event.button.button);
    case SDL_MOUSEWHEEL:
        return event.wheel.y > 0 ? TSK_WHEEL_UP : TSK_WHEEL_DOWN;
    default:
        return -1;
    }
}

// Nothing can have come from the display since the last pump: it emptied Xlib's queue, nothing
// was sent to the server since (which could bring events back with its replies), the pump's own
// work is not yet due, and the display's connection has nothing to read. A datagram that ends a
// wait then needs no pump before the keys are read. (Only where the display is a connection to
// look at: a window system's message queue tells only of what is new since it was last read.)
bool DisplayQuietSincePump() {
    return screen.display_fd >= 0 && !screen.display_touched &&
           SDL_GetTicks() - screen.last_pump < kPumpAtLeastEveryMs &&
           PL_WaitSocketOrInput(PL_NO_SOCKET, screen.display_fd, 0) == PL_WAIT_TIMEOUT;
}

} // namespace

// Sees every event as it is queued, whoever reads it: what spoils or changes the picture
// without a cell changing makes the next present happen.
int SdlWatchEvents(void*, SDL_Event* event) {
    switch (event->type) {
    case SDL_WINDOWEVENT:
        switch (event->window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            screen.spoiled = true;
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
        screen.spoiled = true;
        break;
    case SDL_KEYMAPCHANGED:
        screen.key_names.clear();
        break;
    case SDL_RENDER_DEVICE_RESET:
        // The renderer's textures are lost: make ours again.
        screen.texture_stale = true;
        screen.spoiled = true;
        break;
    default:
        break;
    }
    return 1;
}

int SdlReadKey() {
    SDL_Event event;
    for (;;) {
        if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) {
            if (screen.queue_current) {
                screen.queue_current = false;
                return -1;
            }
            SDL_PumpEvents();
            screen.queue_current = true;
            continue;
        }
        if (TS_CallEventHook(&event) != 0) {
            continue;
        }
        const int key = KeyForEvent(event);
        if (key >= 0) {
            return key;
        }
    }
}

void SdlWait(int wait) {
    // Devices that SDL polls change only when it pumps.
    const bool polled_devices = SDL_WasInit(SDL_INIT_JOYSTICK | SDL_INIT_SENSOR) != 0;
    screen.queue_current = !polled_devices;
    if (!polled_devices && WaitOnDisplayConnection(wait)) {
        return;
    }
    // SDL's own wait sleeps in the system until an event arrives or the time is up (on X11
    // without waking at all). It waits into a real event: waiting without one makes SDL 2.26
    // allocate a queue entry on every pass on drivers without a native wait (dummy), never
    // freed. The event goes back to the front of the queue for TS_ReadKey.
    SDL_Event first;
    const int got = wait <= 0 ? SDL_WaitEvent(&first) : SDL_WaitEventTimeout(&first, wait);
    if (got != 1) {
        return;
    }
    std::array<SDL_Event, 64> rest;
    std::vector<SDL_Event> more;
    int n = SDL_PeepEvents(rest.data(), static_cast<int>(rest.size()), SDL_GETEVENT, SDL_FIRSTEVENT,
                           SDL_LASTEVENT);
    n = std::max(n, 0);
    if (n == static_cast<int>(rest.size())) {
        more.assign(rest.begin(), rest.end());
        for (int k; (k = SDL_PeepEvents(rest.data(), static_cast<int>(rest.size()), SDL_GETEVENT,
                                        SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0;) {
            more.insert(more.end(), rest.begin(), rest.begin() + k);
        }
    }
    SDL_PeepEvents(&first, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (more.empty()) {
        SDL_PeepEvents(rest.data(), n, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    } else {
        SDL_PeepEvents(more.data(), static_cast<int>(more.size()), SDL_ADDEVENT, SDL_FIRSTEVENT,
                       SDL_LASTEVENT);
    }
}

int SdlModifierHeld(int which) {
    const SDL_Keymod mod = SDL_GetModState();
    switch (which) {
    case TS_HELD_SHIFT:
        return (mod & KMOD_SHIFT) != 0;
    case TS_HELD_CTRL:
        return (mod & KMOD_CTRL) != 0;
    case TS_HELD_ALT:
        return (mod & KMOD_ALT) != 0;
    default:
        return 0;
    }
}

void SdlPointerCell(int* column, int* row) {
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    int ww = screen.map_width;
    int wh = screen.map_height;
    if (screen.window != nullptr) {
        SDL_GetWindowSize(screen.window, &ww, &wh);
    }
    const int sw = std::max(screen.map_width, 1);
    const int sh = std::max(screen.map_height, 1);
    *column = std::clamp((x - (ww - sw) / 2) * TS_SCREEN_W / sw, 0, TS_SCREEN_W - 1);
    *row = std::clamp((y - (wh - sh) / 2) * TS_SCREEN_H / sh, 0, TS_SCREEN_H - 1);
}

void SdlSelectInputMode(TsInputMode mode) {
    const bool active = SDL_IsTextInputActive() == SDL_TRUE;
    if (mode == TS_KEYS_TEXT && !active) {
        SDL_StartTextInput();
    } else if (mode != TS_KEYS_TEXT && active) {
        SDL_StopTextInput();
    }
    screen.display_touched = true;
}

bool SdlPlatformKeyName(int key, char* buffer, std::size_t size) {
    const int scancode = TS_ScancodeOfKey(key);
    if (scancode < 0) {
        return false;
    }
    // Kept only while the window is open, where a change of layout is heard.
    auto known = screen.key_names.find(scancode);
    if (known == screen.key_names.end() || screen.window == nullptr) {
        // SDL's name lives in a shared buffer: copy it before anything else asks.
        const SDL_Keycode sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
        const char* name = SDL_GetKeyName(sym);
        if (screen.window == nullptr) {
            M_CopyBounded(buffer, name, size);
            return true;
        }
        known = screen.key_names.emplace(scancode, name).first;
    }
    M_CopyBounded(buffer, known->second.c_str(), size);
    return true;
}

void SdlWaitOrReadable(int wait, std::intptr_t socket) {
    // Devices that SDL polls change only when it pumps, which its own wait does.
    if (SDL_WasInit(SDL_INIT_JOYSTICK | SDL_INIT_SENSOR) != 0) {
        SdlWait(1);
        return;
    }
    // Where no descriptor tells of the display's input (SDL's dummy driver), the queue is
    // pumped every millisecond, as SDL's own wait does there.
    const bool input_unseen = screen.display_fd < 0 && !PL_WAIT_SEES_WINDOW_INPUT;
    const std::uint32_t start = SDL_GetTicks();
    for (;;) {
        const std::uint32_t now = SDL_GetTicks();
        const std::uint32_t elapsed = now - start;
        // The time is up before anything else: a pump now would make the ticker late. Reading
        // keys pumps then if this wait has not.
        if (wait > 0 && elapsed >= static_cast<std::uint32_t>(wait)) {
            screen.queue_current = screen.last_pump == now;
            return;
        }
        if (PumpedAnEvent(now)) {
            screen.queue_current = true;
            return;
        }
        // The pump's own work comes due every so often, whatever the display says.
        long long slice_us = 1000LL * (kPumpAtLeastEveryMs -
                                       std::min(now - screen.last_pump, kPumpAtLeastEveryMs - 1));
        if (input_unseen) {
            slice_us = 1000;
        }
        if (wait > 0) {
            slice_us =
                std::min(slice_us, TS_SleepBeforeUs(static_cast<std::uint32_t>(wait) - elapsed));
        }
        switch (PL_WaitSocketOrInput(socket, screen.display_fd, slice_us)) {
        case PL_WAIT_SOCKET:
            screen.queue_current = screen.last_pump == SDL_GetTicks() || DisplayQuietSincePump();
            return;
        case PL_WAIT_INPUT:
            screen.display_touched = true;
            break;
        case PL_WAIT_TIMEOUT:
            screen.display_touched = screen.display_touched || input_unseen;
            break;
        }
    }
}
