// The SDL back end's render: the font's glyphs into the 8-bit surface, and the surface to the
// window through a texture kept from frame to frame (the fast path) or made anew (the plain one).
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "textscreen/fonts.h"
#include "textscreen/sdl_screen.h"

namespace {

SdlScreen& screen = sdl_screen;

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

// The sixteen colours as pixels of this format (the texture's or the window's).
void MapColors(Uint32 format_id) {
    SDL_PixelFormat* format = SDL_AllocFormat(format_id);
    for (int i = 0; i < 16; ++i) {
        screen.colors[i] = format != nullptr
                               ? SDL_MapRGBA(format, screen.palette[i].r, screen.palette[i].g,
                                             screen.palette[i].b, 255)
                               : 0;
    }
    SDL_FreeFormat(format);
    screen.colors_format = format_id;
    screen.colors_stale = false;
}

// The whole surface through the palette into 32-bit pixels at target.
void ConvertSurfaceInto(std::uint8_t* target, int target_pitch) {
    SurfaceLock lock(screen.surface);
    const auto* pixels = static_cast<const std::uint8_t*>(screen.surface->pixels);
    for (int y = 0; y < screen.surface->h; ++y) {
        const std::uint8_t* in = pixels + y * screen.surface->pitch;
        std::uint8_t* out = target + y * target_pitch;
        for (int x = 0; x < screen.surface->w; ++x) {
            std::memcpy(out + x * 4, &screen.colors[in[x] & 15], 4);
        }
    }
}

// The whole surface into the texture.
void ConvertWholeSurface() {
    void* target = nullptr;
    int target_pitch = 0;
    if (SDL_LockTexture(screen.texture, nullptr, &target, &target_pitch) != 0) {
        return;
    }
    ConvertSurfaceInto(static_cast<std::uint8_t*>(target), target_pitch);
    SDL_UnlockTexture(screen.texture);
}

// The texture's pixels of these cells.
SDL_Rect CellRect(const TsCellChanges& area) {
    const int w = screen.font->cell_width;
    const int h = screen.font->cell_height;
    return {area.x0 * w, area.y0 * h, (area.x1 - area.x0) * w, (area.y1 - area.y0) * h};
}

// The rendered cells into the texture, within the area they cover.
void UpdateTexture(const TsCellChanges& area) {
    const int w = screen.font->cell_width;
    const int h = screen.font->cell_height;
    const SDL_Rect rect = CellRect(area);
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
        for (int i = 0; i < area.count; ++i) {
            put(area.cells[i].index, area.cells[i].glyph, area.cells[i].shown);
        }
    } else {
        for (int row = area.y0; row < area.y1; ++row) {
            for (int column = area.x0; column < area.x1; ++column) {
                const int index = row * TS_SCREEN_W + column;
                put(index, area.shown[index] & 0xFF, area.shown[index] >> 8);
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
    screen.lock_keeps_pixels = screen.renders_to_window;
    MapColors(screen.texture_format);
    ConvertWholeSurface();
    return true;
}

// The texture onto the output and shown. Only the source rectangle is copied when given: the
// output must then still hold the last frame everywhere else.
void CopyAndPresent(SDL_Texture* texture, int ow, int oh, bool covers = false,
                    const SDL_Rect* only = nullptr) {
    screen.display_touched = true;
    // An opaque texture over the whole output leaves nothing of the clear to see.
    if (only == nullptr && (!covers || ow != screen.surface->w || oh != screen.surface->h)) {
        SDL_RenderClear(screen.renderer);
    }
    const SDL_Rect where = {(ow - screen.surface->w) / 2, (oh - screen.surface->h) / 2,
                            screen.surface->w, screen.surface->h};
    if (only != nullptr) {
        const SDL_Rect part = {where.x + only->x, where.y + only->y, only->w, only->h};
        SDL_RenderCopy(screen.renderer, texture, only, &part);
    } else {
        SDL_RenderCopy(screen.renderer, texture, nullptr, &where);
    }
    SDL_RenderPresent(screen.renderer);
}

// The changed cells into the surface.
void RenderChanges(const TsCellChanges& changes) {
    SurfaceLock lock(screen.surface);
    auto* pixels = static_cast<std::uint8_t*>(screen.surface->pixels);
    const int pitch = screen.surface->pitch;
    for (int i = 0; i < changes.count; ++i) {
        const TsShownCell& cell = changes.cells[i];
        RenderCell(pixels, pitch, cell.index % TS_SCREEN_W, cell.index / TS_SCREEN_W, cell.glyph,
                   cell.shown);
    }
}

// The reference path: a new texture from the whole surface for every present.
void PresentSurface() {
    // The kept texture no longer matches the surface, nor does the record of the window's.
    screen.texture_stale = true;
    screen.window_surface = nullptr;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Texture* texture = SDL_CreateTextureFromSurface(screen.renderer, screen.surface);
    int ow = 0;
    int oh = 0;
    SDL_GetRendererOutputSize(screen.renderer, &ow, &oh);
    CopyAndPresent(texture, ow, oh);
    SDL_DestroyTexture(texture);
}

// The window's own surface, when the software renderer draws there and it takes the cells as
// they are: 32-bit pixels, with room for the whole screen. Null otherwise.
SDL_Surface* DirectSurface() {
    if (!screen.renders_to_window) {
        return nullptr;
    }
    SDL_Surface* target = SDL_GetWindowSurface(screen.window);
    if (target == nullptr || target->format->BytesPerPixel != 4 || target->w < screen.surface->w ||
        target->h < screen.surface->h) {
        return nullptr;
    }
    return target;
}

// The frame straight into the window's surface: the changed cells alone, and only their area
// sent to the display, while the surface still holds the last frame; otherwise all of it.
bool PresentDirect(SDL_Surface* target, const TsCellChanges& changes) {
    const bool whole = screen.spoiled || target != screen.window_surface || screen.colors_stale ||
                       screen.colors_format != target->format->format;
    if (!whole && changes.count == 0) {
        return false;
    }
    screen.display_touched = true;
    // The renderer's queued drawing lands on the same pixels: it goes first.
    SDL_RenderFlush(screen.renderer);
    // No texture follows the window from here on; the texture path would make a new one.
    if (screen.texture != nullptr) {
        SDL_DestroyTexture(screen.texture);
        screen.texture = nullptr;
    }
    screen.texture_stale = false;
    const int ox = (target->w - screen.surface->w) / 2;
    const int oy = (target->h - screen.surface->h) / 2;
    if (whole) {
        MapColors(target->format->format);
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    }
    {
        SurfaceLock lock(target);
        std::uint8_t* origin =
            static_cast<std::uint8_t*>(target->pixels) + oy * target->pitch + ox * 4;
        if (whole) {
            ConvertSurfaceInto(origin, target->pitch);
        } else {
            const int w = screen.font->cell_width;
            const int h = screen.font->cell_height;
            for (int i = 0; i < changes.count; ++i) {
                const TsShownCell& cell = changes.cells[i];
                const int column = cell.index % TS_SCREEN_W;
                const int row = cell.index / TS_SCREEN_W;
                RenderCell32(origin + row * h * target->pitch + column * w * 4, target->pitch,
                             cell.glyph, cell.shown);
            }
        }
    }
    if (whole) {
        screen.window_surface = target;
        screen.spoiled = false;
        SDL_UpdateWindowSurface(screen.window);
    } else {
        SDL_Rect area = CellRect(changes);
        area.x += ox;
        area.y += oy;
        SDL_UpdateWindowSurfaceRects(screen.window, &area, 1);
    }
    return true;
}

} // namespace

void SdlExpandGlyphs(const TsFont& font) {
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

bool SdlPictureIntact() {
    int ow = 0;
    int oh = 0;
    SDL_GetRendererOutputSize(screen.renderer, &ow, &oh);
    if (ow != screen.output_width || oh != screen.output_height) {
        screen.output_width = ow;
        screen.output_height = oh;
        screen.spoiled = true;
    }
    if (screen.window_surface != nullptr) {
        return !screen.spoiled && !screen.colors_stale &&
               SDL_GetWindowSurface(screen.window) == screen.window_surface;
    }
    return !screen.spoiled && !screen.texture_stale && !screen.colors_stale &&
           screen.texture != nullptr;
}

bool SdlPresent(const TsCellChanges& changes, bool plain) {
    RenderChanges(changes);
    if (plain) {
        PresentSurface();
        return true;
    }
    if (SDL_Surface* target = DirectSurface()) {
        return PresentDirect(target, changes);
    }
    screen.window_surface = nullptr;
    screen.display_touched = true;
    if (screen.texture_stale && screen.texture != nullptr) {
        SDL_DestroyTexture(screen.texture);
        screen.texture = nullptr;
    }
    screen.texture_stale = false;
    // The software renderer draws into the window's own pixels, which keep the last frame: a
    // frame that only changed some cells copies those alone.
    bool changed_only = false;
    if (screen.texture == nullptr) {
        if (!MakeTexture()) {
            // A renderer without a plain 32-bit texture format: the plain path still shows it.
            PresentSurface();
            return true;
        }
        screen.spoiled = true;
    } else if (screen.colors_stale) {
        MapColors(screen.texture_format);
        ConvertWholeSurface();
        screen.spoiled = true;
    } else if (changes.count > 0) {
        UpdateTexture(changes);
        changed_only = !screen.spoiled && screen.lock_keeps_pixels && screen.texture_opaque;
    } else if (!screen.spoiled) {
        return false;
    }
    screen.spoiled = false;
    const SDL_Rect area = CellRect(changes);
    CopyAndPresent(screen.texture, screen.output_width, screen.output_height, screen.texture_opaque,
                   changed_only ? &area : nullptr);
    return true;
}
