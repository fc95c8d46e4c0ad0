#include "textscreen/screen.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

#include "common/m_misc.h"
#include "common/platform.h"
#include "textscreen/fonts.h"
#include "textscreen/keys.h"
#include "textscreen/utf8.h"

// Last: with the X11 driver it brings Xlib's macros along.
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(_WIN32)
#include <SDL_syswm.h>
#define OST_X11 1
#endif

namespace {

constexpr int kCellBytes = TS_SCREEN_W * TS_SCREEN_H * 2;
constexpr int kBlinkPeriod = 250;

constexpr std::array<SDL_Color, 16> kDefaultPalette = {{
    {0, 0, 0, 255},
    {0, 0, 168, 255},
    {0, 168, 0, 255},
    {0, 168, 168, 255},
    {168, 0, 0, 255},
    {168, 0, 168, 255},
    {168, 84, 0, 255},
    {168, 168, 168, 255},
    {84, 84, 84, 255},
    {84, 84, 254, 255},
    {84, 254, 84, 255},
    {84, 254, 254, 255},
    {254, 84, 84, 255},
    {254, 84, 254, 255},
    {254, 254, 84, 255},
    {254, 254, 254, 255},
}};

struct Screen {
    bool open = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    const TsFont* font = nullptr;
    // 256 glyphs of cell_width x cell_height bytes, 0xFF for foreground, 0 for background.
    std::vector<std::uint8_t> glyph_masks;
    int map_width = 0;
    int map_height = 0;
    // The fast path's texture, kept between presents, and the colours in its format.
    SDL_Texture* texture = nullptr;
    Uint32 texture_format = SDL_PIXELFORMAT_UNKNOWN;
    std::array<std::uint32_t, 16> colors = {};
    bool lock_keeps_pixels = false;
    bool texture_opaque = false;
    // Remade before the next present (a plain present or a lost device changed it).
    bool texture_stale = false;
    // A palette entry changed since the colours were mapped.
    bool colors_stale = true;
    // The picture may be spoiled or changed without a cell changing: present again.
    bool spoiled = true;
    // Whether `shown` holds what every cell of the surface shows.
    bool shown_valid = false;
    int output_width = 0;
    int output_height = 0;
    unsigned presents = 0;
    // The X11 connection, for the short waits; -1 with any other driver.
    int display_fd = -1;
    // Set by whatever may have written to the connection, or read events from it, since the
    // last pump of a short wait: the next one pumps before it sleeps.
    bool display_touched = true;
    std::uint32_t last_pump = 0;
    // The event queue holds what the system had sent when the last wait ended, so reading it
    // need not pump the system's events again until it has once been read empty.
    bool queue_current = false;
};

Screen screen;
// Static so that drawing never meets a missing buffer; zeroed whenever the screen opens.
std::array<std::uint8_t, kCellBytes> cells;
// What each cell showed when last rendered: its character, and its colours after the blink rule
// in the high byte.
std::array<std::uint16_t, TS_SCREEN_W * TS_SCREEN_H> shown;
// The cell buffer as it was when `shown` was last brought up to date, so that a row of cells
// that is as it was and does not blink is passed over in one comparison.
std::array<std::uint8_t, kCellBytes> last_cells;
bool fast_present = true;
std::array<SDL_Color, 16> palette = kDefaultPalette;
int last_column = 0;
int last_row = 0;
TsInputMode input_mode = TS_KEYS_TRANSLATED;
TsEventHook event_hook = nullptr;
void* event_hook_data = nullptr;
const void* event_hook_owner = nullptr;
TsClock clock_source = nullptr;

void ExpandGlyphs(const TsFont& font) {
    const int w = font.cell_width;
    const int h = font.cell_height;
    screen.glyph_masks.assign(static_cast<std::size_t>(256 * w * h), 0);
    for (int g = 0; g < 256; ++g) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                screen.glyph_masks[(g * h + y) * w + x] = TS_GlyphBit(font, g, x, y) ? 0xFF : 0;
            }
        }
    }
}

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

int WatchEvents(void*, SDL_Event* event);

void DestroyScreen() {
    SDL_DelEventWatch(WatchEvents, nullptr);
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
    screen = Screen{};
}

// An OpenGL renderer that SDL picked by itself, whose OpenGL draws on the processor (Mesa's
// llvmpipe and softpipe, as under Xvfb or without a graphics driver).
bool RendersOnTheProcessor() {
#if defined(OST_X11)
    SDL_RendererInfo info;
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if ((asked != nullptr && asked[0] != '\0') ||
        SDL_GetRendererInfo(screen.renderer, &info) != 0 ||
        std::strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned name);
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name =
        get_string != nullptr ? reinterpret_cast<const char*>(get_string(kGlRenderer)) : nullptr;
    return name != nullptr &&
           (std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
            std::strstr(name, "Software Rasterizer") != nullptr);
#else
    return false;
#endif
}

int OpenFailed() {
    DestroyScreen();
    return 0;
}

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

class SurfaceLock {
  public:
    explicit SurfaceLock(SDL_Surface* surface) : surface_(surface) {
        if (SDL_MUSTLOCK(surface_)) {
            SDL_LockSurface(surface_);
        }
    }
    ~SurfaceLock() {
        if (SDL_MUSTLOCK(surface_)) {
            SDL_UnlockSurface(surface_);
        }
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

  private:
    SDL_Surface* surface_;
};

// One cell's glyph, a row at a time in whole words: the font's cell width is known when this is
// compiled, and each mask row is already 0xFF / 0 bytes, so a row is bg ^ (diff & mask).
template <int Width>
void RenderGlyph(std::uint8_t* out, int pitch, const std::uint8_t* mask, int height,
                 std::uint8_t background, std::uint8_t diff) {
    using Word = std::conditional_t<Width == 4, std::uint32_t, std::uint64_t>;
    constexpr int kWords = Width / static_cast<int>(sizeof(Word));
    static_assert(kWords >= 1 && kWords * sizeof(Word) == Width);
    constexpr Word kBytes = static_cast<Word>(~Word{0}) / 0xFF;
    const Word back = background * kBytes;
    const Word flip = diff * kBytes;
    for (int y = 0; y < height; ++y, out += pitch, mask += Width) {
        for (int k = 0; k < kWords; ++k) {
            Word bits;
            std::memcpy(&bits, mask + k * sizeof(Word), sizeof(Word));
            const Word row = back ^ (flip & bits);
            std::memcpy(out + k * sizeof(Word), &row, sizeof(Word));
        }
    }
}

// Any other width, a byte at a time.
void RenderGlyphBytes(std::uint8_t* out, int pitch, const std::uint8_t* mask, int width, int height,
                      std::uint8_t background, std::uint8_t diff) {
    for (int y = 0; y < height; ++y, out += pitch, mask += width) {
        for (int x = 0; x < width; ++x) {
            out[x] = background ^ (diff & mask[x]);
        }
    }
}

// Calls render with std::integral_constant<int, W> for the cell widths of the fonts (4, 8, 16),
// so that each gets its own compiled loop; with 0 for any other width.
template <typename Render>
void ForCellWidth(int width, Render render) {
    switch (width) {
    case 4:
        render(std::integral_constant<int, 4>{});
        break;
    case 8:
        render(std::integral_constant<int, 8>{});
        break;
    case 16:
        render(std::integral_constant<int, 16>{});
        break;
    default:
        render(std::integral_constant<int, 0>{});
        break;
    }
}

void RenderCell(std::uint8_t* pixels, int pitch, int column, int row, std::uint8_t glyph,
                std::uint8_t shown) {
    const int w = screen.font->cell_width;
    const int h = screen.font->cell_height;
    const std::uint8_t background = shown >> 4;
    const std::uint8_t diff = (shown & 15) ^ background;
    const std::uint8_t* mask = &screen.glyph_masks[static_cast<std::size_t>(glyph) * w * h];
    std::uint8_t* out = pixels + row * h * pitch + column * w;
    ForCellWidth(w, [&](auto width) {
        if constexpr (width == 0) {
            RenderGlyphBytes(out, pitch, mask, w, h, background, diff);
        } else {
            RenderGlyph<width>(out, pitch, mask, h, background, diff);
        }
    });
}

// Cells of the area, in cells; empty when x0 >= x1.
struct CellArea {
    int x0 = TS_SCREEN_W;
    int y0 = TS_SCREEN_H;
    int x1 = 0;
    int y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    void Add(int column, int row) {
        x0 = std::min(x0, column);
        x1 = std::max(x1, column + 1);
        y0 = std::min(y0, row);
        y1 = std::max(y1, row + 1);
    }
};

// The same glyph as 32-bit pixels of the texture, straight into its memory.
template <int Width>
void RenderGlyph32(std::uint8_t* out, int pitch, const std::uint8_t* mask, int height,
                   std::uint32_t background, std::uint32_t diff) {
    for (int y = 0; y < height; ++y, out += pitch, mask += Width) {
        std::uint32_t row[Width];
        for (int x = 0; x < Width; ++x) {
            // 0xFF sign-extends to all ones.
            const auto bits = static_cast<std::uint32_t>(static_cast<std::int8_t>(mask[x]));
            row[x] = background ^ (diff & bits);
        }
        std::memcpy(out, row, sizeof row);
    }
}

void RenderGlyph32Any(std::uint8_t* out, int pitch, const std::uint8_t* mask, int width, int height,
                      std::uint32_t background, std::uint32_t diff) {
    for (int y = 0; y < height; ++y, out += pitch, mask += width) {
        for (int x = 0; x < width; ++x) {
            const auto bits = static_cast<std::uint32_t>(static_cast<std::int8_t>(mask[x]));
            const std::uint32_t pixel = background ^ (diff & bits);
            std::memcpy(out + x * 4, &pixel, 4);
        }
    }
}

// out points at the cell's top left pixel in the texture.
void RenderCell32(std::uint8_t* out, int pitch, std::uint8_t glyph, std::uint8_t shown) {
    const int w = screen.font->cell_width;
    const int h = screen.font->cell_height;
    const std::uint32_t background = screen.colors[shown >> 4];
    const std::uint32_t diff = screen.colors[shown & 15] ^ background;
    const std::uint8_t* mask = &screen.glyph_masks[static_cast<std::size_t>(glyph) * w * h];
    ForCellWidth(w, [&](auto width) {
        if constexpr (width == 0) {
            RenderGlyph32Any(out, pitch, mask, w, h, background, diff);
        } else {
            RenderGlyph32<width>(out, pitch, mask, h, background, diff);
        }
    });
}

bool SliceBlinks(const std::uint8_t* cell, int count) {
    std::uint8_t any = 0;
    for (int i = 0; i < count; ++i) {
        any |= cell[i * 2 + 1];
    }
    return (any & 0x80) != 0;
}

// Cells rendered by the last RenderCells: index and shown attribute.
struct RenderedCell {
    std::uint16_t index;
    std::uint8_t glyph;
    std::uint8_t shown;
};
std::array<RenderedCell, TS_SCREEN_W * TS_SCREEN_H> rendered;
int rendered_count = 0;

// Renders into the surface the cells of the area whose character or shown colours differ from
// what they showed when last rendered, notes them in `rendered` and answers the area they
// cover. every: render them all (the plain path).
CellArea RenderCells(int x0, int y0, int x1, int y1, bool every) {
    const bool blink_hidden = BlinkHidden();
    every = every || !screen.shown_valid;
    CellArea changed;
    rendered_count = 0;
    SurfaceLock lock(screen.surface);
    auto* pixels = static_cast<std::uint8_t*>(screen.surface->pixels);
    const int pitch = screen.surface->pitch;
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
            RenderCell(pixels, pitch, column, row, glyph, attribute);
            rendered[rendered_count++] = {static_cast<std::uint16_t>(index), glyph, attribute};
            changed.Add(column, row);
        }
        std::memcpy(&last_cells[start], &cells[start], slice);
    }
    // A partial render leaves the other cells as they were, so the record stays true only when
    // it was true before or the whole screen was rendered.
    if (!screen.shown_valid) {
        screen.shown_valid = x0 == 0 && y0 == 0 && x1 == TS_SCREEN_W && y1 == TS_SCREEN_H;
    }
    return changed;
}

// The sixteen colours as pixels of the texture's format.
void MapColors() {
    SDL_PixelFormat* format = SDL_AllocFormat(screen.texture_format);
    for (int i = 0; i < 16; ++i) {
        screen.colors[i] = format != nullptr
                               ? SDL_MapRGBA(format, palette[i].r, palette[i].g, palette[i].b, 255)
                               : 0;
    }
    SDL_FreeFormat(format);
    screen.colors_stale = false;
}

// The whole surface into the texture through the palette.
void ConvertWholeSurface() {
    void* target = nullptr;
    int target_pitch = 0;
    if (SDL_LockTexture(screen.texture, nullptr, &target, &target_pitch) != 0) {
        return;
    }
    SurfaceLock lock(screen.surface);
    const auto* pixels = static_cast<const std::uint8_t*>(screen.surface->pixels);
    for (int y = 0; y < screen.surface->h; ++y) {
        const std::uint8_t* in = pixels + y * screen.surface->pitch;
        auto* out = static_cast<std::uint8_t*>(target) + y * target_pitch;
        for (int x = 0; x < screen.surface->w; ++x) {
            std::memcpy(out + x * 4, &screen.colors[in[x] & 15], 4);
        }
    }
    SDL_UnlockTexture(screen.texture);
}

// The rendered cells into the texture, within the area they cover.
void UpdateTexture(const CellArea& area) {
    const int w = screen.font->cell_width;
    const int h = screen.font->cell_height;
    const SDL_Rect rect = {area.x0 * w, area.y0 * h, (area.x1 - area.x0) * w,
                           (area.y1 - area.y0) * h};
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(screen.texture, &rect, &target, &pitch) != 0) {
        return;
    }
    // Some renderers hand out a buffer of the rectangle only, to be written whole: the cells
    // inside it that did not change are written again from the record.
    auto* base = static_cast<std::uint8_t*>(target);
    auto put = [&](int index, std::uint8_t glyph, std::uint8_t attribute) {
        const int column = index % TS_SCREEN_W;
        const int row = index / TS_SCREEN_W;
        RenderCell32(base + (row - area.y0) * h * pitch + (column - area.x0) * w * 4, pitch, glyph,
                     attribute);
    };
    if (screen.lock_keeps_pixels) {
        for (int i = 0; i < rendered_count; ++i) {
            put(rendered[i].index, rendered[i].glyph, rendered[i].shown);
        }
    } else {
        for (int row = area.y0; row < area.y1; ++row) {
            for (int column = area.x0; column < area.x1; ++column) {
                const int index = row * TS_SCREEN_W + column;
                put(index, shown[index] & 0xFF, shown[index] >> 8);
            }
        }
    }
    SDL_UnlockTexture(screen.texture);
}

// The texture that stays from frame to frame: streaming, in the format and blend mode SDL
// gives a texture made from the surface.
bool MakeTexture() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Texture* probe = SDL_CreateTextureFromSurface(screen.renderer, screen.surface);
    if (probe == nullptr) {
        return false;
    }
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(probe, &blend);
    SDL_QueryTexture(probe, &screen.texture_format, nullptr, nullptr, nullptr);
    SDL_DestroyTexture(probe);
    if (SDL_BYTESPERPIXEL(screen.texture_format) != 4 ||
        SDL_ISPIXELFORMAT_FOURCC(screen.texture_format)) {
        return false;
    }
    screen.texture =
        SDL_CreateTexture(screen.renderer, screen.texture_format, SDL_TEXTUREACCESS_STREAMING,
                          screen.surface->w, screen.surface->h);
    if (screen.texture == nullptr) {
        return false;
    }
    SDL_SetTextureBlendMode(screen.texture, blend);
    screen.texture_opaque = blend == SDL_BLENDMODE_NONE;
    // The software renderer locks straight into the texture's own pixels, so a locked
    // rectangle keeps what it showed; the others give a buffer to fill.
    SDL_RendererInfo info;
    screen.lock_keeps_pixels = SDL_GetRendererInfo(screen.renderer, &info) == 0 &&
                               (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    MapColors();
    ConvertWholeSurface();
    return true;
}

void CopyAndPresent(SDL_Texture* texture, int ow, int oh, bool covers = false) {
    screen.display_touched = true;
    // An opaque texture over the whole output leaves nothing of the clear to see.
    if (!covers || ow != screen.surface->w || oh != screen.surface->h) {
        SDL_RenderClear(screen.renderer);
    }
    const SDL_Rect where = {(ow - screen.surface->w) / 2, (oh - screen.surface->h) / 2,
                            screen.surface->w, screen.surface->h};
    SDL_RenderCopy(screen.renderer, texture, nullptr, &where);
    SDL_RenderPresent(screen.renderer);
    ++screen.presents;
}

// The reference path: a new texture from the whole surface for every present.
void PresentPlain(int x0, int y0, int x1, int y1) {
    RenderCells(x0, y0, x1, y1, true);
    // The kept texture no longer matches the surface.
    screen.texture_stale = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Texture* texture = SDL_CreateTextureFromSurface(screen.renderer, screen.surface);
    int ow = 0;
    int oh = 0;
    SDL_GetRendererOutputSize(screen.renderer, &ow, &oh);
    CopyAndPresent(texture, ow, oh);
    SDL_DestroyTexture(texture);
}

// Whether a present has nothing to do: the picture on screen is whole, every cell is as it was
// rendered, and none blinks. Most rounds of a ticker end here.
bool PictureIsCurrent() {
    return !screen.spoiled && !screen.texture_stale && !screen.colors_stale &&
           screen.texture != nullptr && screen.shown_valid && !AnyCellBlinks() &&
           std::memcmp(cells.data(), last_cells.data(), kCellBytes) == 0;
}

void PresentChanges(int x0, int y0, int x1, int y1) {
    int ow = 0;
    int oh = 0;
    SDL_GetRendererOutputSize(screen.renderer, &ow, &oh);
    if (ow != screen.output_width || oh != screen.output_height) {
        screen.output_width = ow;
        screen.output_height = oh;
        screen.spoiled = true;
    }
    if (PictureIsCurrent()) {
        return;
    }
    screen.display_touched = true;
    const CellArea changed = RenderCells(x0, y0, x1, y1, false);
    if (screen.texture_stale && screen.texture != nullptr) {
        SDL_DestroyTexture(screen.texture);
        screen.texture = nullptr;
    }
    screen.texture_stale = false;
    if (screen.texture == nullptr) {
        if (!MakeTexture()) {
            // A renderer without a plain 32-bit texture format: the plain path still shows it.
            PresentPlain(x0, y0, x1, y1);
            return;
        }
        screen.spoiled = true;
    } else if (screen.colors_stale) {
        MapColors();
        ConvertWholeSurface();
        screen.spoiled = true;
    } else if (!changed.Empty()) {
        UpdateTexture(changed);
    } else if (!screen.spoiled) {
        return;
    }
    screen.spoiled = false;
    CopyAndPresent(screen.texture, ow, oh, screen.texture_opaque);
}

// Sees every event as it is queued, whoever reads it: what spoils or changes the picture
// without a cell changing makes the next present happen.
int WatchEvents(void*, SDL_Event* event) {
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

int DisplayConnection(SDL_Window* window) {
#if defined(OST_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        return ConnectionNumber(info.info.x11.display);
    }
#endif
    (void)window;
    return -1;
}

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
bool WaitOnDisplayConnection(int timeout) {
    if (screen.display_fd < 0 || timeout <= 0 || timeout > kShortWaitMs) {
        return false;
    }
#if defined(OST_X11)
    const std::uint32_t start = SDL_GetTicks();
    for (;;) {
        const std::uint32_t now = SDL_GetTicks();
        if (screen.display_touched || now - screen.last_pump >= kPumpAtLeastEveryMs ||
            SDL_IsTextInputActive() == SDL_TRUE) {
            // Pumping flushes what is still to be sent to the server and leaves Xlib's own
            // queue empty, so the connection has all there is to wait for.
            SDL_PumpEvents();
            screen.display_touched = false;
            screen.last_pump = now;
        }
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) {
            return true;
        }
        const std::uint32_t elapsed = now - start;
        if (elapsed >= static_cast<std::uint32_t>(timeout) ||
            !PL_WaitReadable(screen.display_fd, timeout - static_cast<int>(elapsed))) {
            return true;
        }
        screen.display_touched = true;
    }
#else
    return false;
#endif
}

int KeyForKeyDown(const SDL_KeyboardEvent& key) {
    const int k = TS_KeyFromScancode(key.keysym.scancode);
    const SDL_Keycode s = key.keysym.sym;
    const bool printable = k >= 32 && k <= 126;
    switch (input_mode) {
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
    if (input_mode != TS_KEYS_TEXT) {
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
        TS_PointerCell(&column, &row);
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

} // namespace

int TS_OpenScreen() {
    if (screen.open) {
        return 1;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return 0;
    }
    if (LandedOnInvisibleDriver()) {
        return OpenFailed();
    }
    const TsFont* chosen = TS_ChooseFont(ReadDisplayFacts());
    const bool high_dpi = chosen->bits == nullptr;
    screen.map_width = chosen->cell_width * TS_SCREEN_W;
    screen.map_height = chosen->cell_height * TS_SCREEN_H;
    screen.window =
        SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, screen.map_width,
                         screen.map_height, high_dpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    if (screen.window == nullptr) {
        return OpenFailed();
    }
    screen.renderer = SDL_CreateRenderer(screen.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (screen.renderer != nullptr && RendersOnTheProcessor()) {
        // SDL's own renderer on the window's framebuffer shows the same picture for a tenth of
        // the work per present (and no rasterising threads).
        SDL_DestroyRenderer(screen.renderer);
        screen.renderer = nullptr;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (screen.renderer == nullptr) {
        screen.renderer = SDL_CreateRenderer(screen.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (screen.renderer == nullptr) {
        return OpenFailed();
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
        return OpenFailed();
    }
    SDL_SetPaletteColors(screen.surface->format->palette, palette.data(), 0, 16);
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
    ExpandGlyphs(*screen.font);
    cells.fill(0);
    SDL_AddEventWatch(WatchEvents, nullptr);
    screen.display_fd = DisplayConnection(screen.window);
    // Platform text input is on while SDL starts; it follows the input mode from here on.
    if (input_mode == TS_KEYS_TEXT) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
    screen.open = true;
    return 1;
}

void TS_CloseScreen() {
    if (!screen.open) {
        return;
    }
    DestroyScreen();
    cells.fill(0);
}

int TS_ScreenIsOpen() {
    return screen.open ? 1 : 0;
}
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

void TS_SetClock(TsClock clock) {
    clock_source = clock;
}
std::uint32_t TS_Now() {
    return clock_source != nullptr ? clock_source() : SDL_GetTicks();
}

std::uint8_t* TS_CellBuffer() {
    return cells.data();
}

void TS_PresentArea(int x, int y, int w, int h) {
    if (!screen.open) {
        return;
    }
    const int x0 = std::clamp(x, 0, TS_SCREEN_W);
    const int x1 = std::clamp(x + w, 0, TS_SCREEN_W);
    const int y0 = std::clamp(y, 0, TS_SCREEN_H);
    const int y1 = std::clamp(y + h, 0, TS_SCREEN_H);
    if (fast_present) {
        PresentChanges(x0, y0, x1, y1);
    } else {
        PresentPlain(x0, y0, x1, y1);
    }
}

void TS_UseFastPresent(int fast) {
    fast_present = fast != 0;
}

unsigned TS_PresentCount() {
    return screen.presents;
}

void TS_PresentScreen() {
    TS_PresentArea(0, 0, TS_SCREEN_W, TS_SCREEN_H);
}

void TS_SetPaletteEntry(int index, int red, int green, int blue) {
    if (index < 0 || index >= 16) {
        return;
    }
    palette[index] = {static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue),
                      255};
    if (screen.surface != nullptr) {
        SDL_SetPaletteColors(screen.surface->format->palette, &palette[index], index, 1);
    }
    screen.colors_stale = true;
}

void TS_RestoreDefaultPalette() {
    for (int i = 0; i < 16; ++i) {
        TS_SetPaletteEntry(i, kDefaultPalette[i].r, kDefaultPalette[i].g, kDefaultPalette[i].b);
    }
}

void TS_ApplyWindowTitle(const char* text) {
    if (screen.window != nullptr) {
        SDL_SetWindowTitle(screen.window, text);
        screen.display_touched = true;
    }
}

void TS_SetWindowIcon(const std::uint8_t* pixels, int width, int height) {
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

int TS_ReadKey() {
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
        if (event_hook != nullptr && event_hook(&event, event_hook_data) != 0) {
            continue;
        }
        const int key = KeyForEvent(event);
        if (key >= 0) {
            return key;
        }
    }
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

void TS_WaitForInput(int timeout) {
    const int wait = TS_EffectiveTimeout(timeout);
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

void TS_KeyName(int key, char* buffer, std::size_t size) {
    char platform[64] = "";
    const int scancode = TS_ScancodeOfKey(key);
    if (scancode >= 0) {
        // SDL's name lives in a shared buffer: copy it before anything else asks.
        const SDL_Keycode sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
        M_CopyBounded(platform, SDL_GetKeyName(sym), sizeof(platform));
    }
    TS_FormatKeyName(key, scancode >= 0 ? platform : nullptr, buffer, size);
}

int TS_ModifierHeld(int which) {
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

void TS_PointerCell(int* column, int* row) {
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

void TS_SelectInputMode(TsInputMode mode) {
    const bool active = SDL_IsTextInputActive() == SDL_TRUE;
    if (mode == TS_KEYS_TEXT && !active) {
        SDL_StartTextInput();
    } else if (mode != TS_KEYS_TEXT && active) {
        SDL_StopTextInput();
    }
    input_mode = mode;
    screen.display_touched = true;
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
