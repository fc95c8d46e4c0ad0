// The SDL back end's window and renderer: opening and closing them, the palette, title and icon,
// and the back end's row of operations.
#include <cstring>
#include <optional>
#include <string>

#include "common/platform.h"
#include "textscreen/fonts.h"
#include "textscreen/sdl_screen.h"
#include "textscreen/sdl_x11.h"

SdlScreen sdl_screen;

namespace {

SdlScreen& screen = sdl_screen;

TsDisplayFacts ReadDisplayFacts() {
    TsDisplayFacts facts;
    facts.font_env = SDL_getenv("TEXTSCREEN_FONT");
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0) {
        facts.mode_known = true;
        facts.mode_width = mode.w;
        facts.mode_height = mode.h;
    }
    float dpi = 0;
    if (const std::optional<int> system_dpi = PL_ScreenDpi()) {
        facts.dpi_known = true;
        facts.dpi = static_cast<float>(*system_dpi);
    } else if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) == 0) {
        facts.dpi_known = true;
        facts.dpi = dpi;
    }
    return facts;
}

// SDL quietly falls back to an invisible driver when no display can be reached; that only
// counts as a screen when the user asked for such a driver.
bool LandedOnInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return true;
    }
    const bool invisible =
        std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return invisible && (asked == nullptr || asked[0] == '\0');
}

void DestroyScreen() {
    SDL_DelEventWatch(SdlWatchEvents, nullptr);
    if (screen.texture != nullptr) {
        SDL_DestroyTexture(screen.texture);
    }
    if (screen.surface != nullptr) {
        SDL_FreeSurface(screen.surface);
    }
    if (screen.renderer != nullptr) {
        SDL_DestroyRenderer(screen.renderer);
    }
    if (screen.window != nullptr) {
        SDL_DestroyWindow(screen.window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    screen = SdlScreen{};
}

// Why the last open failed: read after the screen is taken down, so SDL's text is kept here.
std::string open_failure;

// The driver SDL was told to use, or its own choice.
std::string DriverTried() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* current = SDL_GetCurrentVideoDriver();
    const char* driver = current != nullptr ? current : asked;
    return driver != nullptr && driver[0] != '\0' ? std::string("video driver \"") + driver + "\""
                                                  : std::string("SDL's own choice of video driver");
}

void RecordFailure(const char* what) {
    // Asking for the driver may set an error of its own.
    const std::string error = SDL_GetError();
    open_failure = std::string("SDL could not ") + what + " with " + DriverTried() + ": " + error;
}

int OpenFailed(const char* what) {
    RecordFailure(what);
    DestroyScreen();
    return 0;
}

SDL_Color ToSdl(TsRgb color) {
    return {color.r, color.g, color.b, 255};
}

// The window and a renderer for it; false when either cannot be had.
bool MakeWindow(const TsFont& chosen) {
    const bool high_dpi = chosen.bits == nullptr;
    screen.window =
        SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, screen.map_width,
                         screen.map_height, high_dpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    if (screen.window == nullptr) {
        return false;
    }
    screen.renderer = SDL_CreateRenderer(screen.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (screen.renderer != nullptr && SdlRendersOnTheProcessor(screen.renderer)) {
        // SDL's own renderer on the window's framebuffer shows the same picture for a tenth of
        // the work per present (and no rasterising threads).
        SDL_DestroyRenderer(screen.renderer);
        screen.renderer = nullptr;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (screen.renderer == nullptr) {
        screen.renderer = SDL_CreateRenderer(screen.window, -1, SDL_RENDERER_SOFTWARE);
    }
    // SDL's software renderer draws into the window's own surface, where cells can go straight.
    SDL_RendererInfo info;
    screen.renders_to_window = screen.renderer != nullptr &&
                               SDL_GetRendererInfo(screen.renderer, &info) == 0 &&
                               (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return screen.renderer != nullptr;
}

// SDL's X11 driver takes the window class from the environment alone, when video starts. It is
// set while the screen opens and no longer, so the games started later name their own windows.
class LentWindowClass {
  public:
    LentWindowClass() : lent_(*TS_WindowClass() != '\0' && !PL_GetEnv(kVariable)) {
        if (lent_) {
            PL_SetEnv(kVariable, TS_WindowClass());
        }
    }
    ~LentWindowClass() {
        if (lent_) {
            PL_SetEnv(kVariable, nullptr);
        }
    }
    LentWindowClass(const LentWindowClass&) = delete;
    LentWindowClass& operator=(const LentWindowClass&) = delete;

  private:
    static constexpr char kVariable[] = "SDL_VIDEO_X11_WMCLASS";
    bool lent_;
};

int Open(const TsRgb* palette) {
    SdlGuardXErrors();
    const LentWindowClass lent_class;
    open_failure.clear();
    SdlX11HoldServer();
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    SdlX11ReleaseServer();
    if (started != 0) {
        // Nothing was started that would need taking down.
        RecordFailure("start its video subsystem");
        return 0;
    }
    if (LandedOnInvisibleDriver()) {
        open_failure = std::string("SDL reached no display (DISPLAY or WAYLAND_DISPLAY) and fell "
                                   "back to its invisible video driver \"") +
                       SDL_GetCurrentVideoDriver() + "\"";
        DestroyScreen();
        return 0;
    }
    const TsFont* chosen = TS_ChooseFont(ReadDisplayFacts());
    const bool high_dpi = chosen->bits == nullptr;
    screen.map_width = chosen->cell_width * TS_SCREEN_W;
    screen.map_height = chosen->cell_height * TS_SCREEN_H;
    if (!MakeWindow(*chosen)) {
        return OpenFailed(screen.window == nullptr ? "create a window" : "create a renderer");
    }
    int output_width = 0;
    int output_height = 0;
    const bool output_known =
        high_dpi && SDL_GetRendererOutputSize(screen.renderer, &output_width, &output_height) == 0;
    screen.font = TS_CorrectFont(chosen, output_known, output_width, output_height);
    screen.surface = SDL_CreateRGBSurfaceWithFormat(0, screen.font->cell_width * TS_SCREEN_W,
                                                    screen.font->cell_height * TS_SCREEN_H, 8,
                                                    SDL_PIXELFORMAT_INDEX8);
    if (screen.surface == nullptr) {
        return OpenFailed("create the screen's surface");
    }
    for (int i = 0; i < 16; ++i) {
        screen.palette[i] = ToSdl(palette[i]);
    }
    SDL_SetPaletteColors(screen.surface->format->palette, screen.palette.data(), 0, 16);
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
    SdlExpandGlyphs(*screen.font);
    SDL_AddEventWatch(SdlWatchEvents, nullptr);
    screen.display_fd = SdlX11Connection(screen.window);
    // Platform text input is on while SDL starts; it follows the input mode from here on.
    if (TS_CurrentInputMode() == TS_KEYS_TEXT) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
    return 1;
}

void SetPaletteEntry(int index, TsRgb color) {
    screen.palette[index] = ToSdl(color);
    if (screen.surface != nullptr) {
        SDL_SetPaletteColors(screen.surface->format->palette, &screen.palette[index], index, 1);
    }
    screen.colors_stale = true;
}

void SetTitle(const char* text) {
    if (screen.window != nullptr) {
        SDL_SetWindowTitle(screen.window, text);
        screen.display_touched = true;
    }
}

void SetIcon(const std::uint8_t* pixels, int width, int height) {
    if (screen.window == nullptr) {
        return;
    }
    // SDL only reads the pixels of a surface made over them.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceFrom(const_cast<std::uint8_t*>(pixels), width, height, 32, width * 4,
                                 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
    if (icon != nullptr) {
        SDL_SetWindowIcon(screen.window, icon);
        SDL_FreeSurface(icon);
        screen.display_touched = true;
    }
}

std::uint32_t Ticks() {
    return SDL_GetTicks();
}

void ShowErrorBox(const char* title, const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}

} // namespace

extern const TsScreenBackend ts_sdl_backend;
constexpr TsScreenBackend ts_sdl_backend = {
    .name = "sdl",
    .open = Open,
    .close = DestroyScreen,
    .picture_intact = SdlPictureIntact,
    .present = SdlPresent,
    .read_key = SdlReadKey,
    .wait = SdlWait,
    .set_palette_entry = SetPaletteEntry,
    .set_title = SetTitle,
    .set_icon = SetIcon,
    .select_input_mode = SdlSelectInputMode,
    .pointer_cell = SdlPointerCell,
    .modifier_held = SdlModifierHeld,
    .platform_key_name = SdlPlatformKeyName,
    .ticks = Ticks,
    .show_error_box = ShowErrorBox,
    .shut_down = SDL_Quit,
    .set_cursor = nullptr,
    .suspend = nullptr,
    .resume = nullptr,
    .unreported_keys = nullptr,
    .release_for_message = nullptr,
    .wait_or_readable = SdlWaitOrReadable,
    .failure_reason = [] { return open_failure.empty() ? nullptr : open_failure.c_str(); },
};

SDL_Window* TS_ScreenWindow() {
    return screen.window;
}
SDL_Surface* TS_ScreenSurface() {
    return screen.surface;
}
const TsFont* TS_CurrentFont() {
    return screen.font;
}

void TS_PointerMapSize(int* width, int* height) {
    *width = screen.map_width;
    *height = screen.map_height;
}
