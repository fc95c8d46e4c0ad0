/*
 * Tests the text screen from font choice and pixels to key codes and waiting. Output goes one way:
 * a test writes character and attribute bytes into the cell buffer, presents, and reads pixels
 * from the 8-bit surface or the window. Input goes the other way: a test selects an input mode,
 * pushes SDL events and reads the resulting key codes until the queue is empty. Blinking and
 * timeouts depend on a clock that tests can replace with a hand-set one. Tests of font choice and
 * lookup tables need no open screen, while the fixture-based ones start with one open.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "common/i_system.h"
#include "data/icon_data.h"
#include "tests/support/death_test.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_files.h"
#include "textscreen/draw.h"
#include "textscreen/fonts.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

namespace {

using ost_test::PushKey;
using ost_test::ReadAllKeys;
using ost_test::ScopedEnv;
using ost_test::ScreenTest;
using Keys = std::vector<int>;

// Time as the screen sees it once FakeClock is installed; it moves only when a test assigns it.
std::uint32_t fake_now = 0;
std::uint32_t FakeClock() {
    return fake_now;
}

// Cells lie row by row, two bytes each, character first. Cell (79, 24) starts at (24 * 80 + 79) *
// 2 = 3998, the last pair of the 4000 bytes; nothing here checks the range.
void PutCell(int x, int y, int ch, int attribute) {
    std::uint8_t* cell = TS_CellBuffer() + (y * TS_SCREEN_W + x) * 2;
    cell[0] = static_cast<std::uint8_t>(ch);
    cell[1] = static_cast<std::uint8_t>(attribute);
}

// The screen reopened with TEXTSCREEN_FONT set (null: unset).
class ReopenedScreen : public ScreenTest {
  protected:
    // The font is picked while the screen opens, so the variable has to be set around
    // TS_OpenScreen(). A failed ASSERT returns from this helper only, and the calling test goes
    // on.
    void Reopen(const char* font) {
        TS_CloseScreen();
        ScopedEnv env("TEXTSCREEN_FONT", font);
        ASSERT_EQ(TS_OpenScreen(), 1) << SDL_GetError();
    }
};

// ---- Font choice --------------------------------------------------------------------------

struct FontCase {
    // Null stands for an unset variable, which is a different case from an empty one.
    const char* env;
    // When false, the mode size means nothing and the choice may not depend on it.
    bool mode_known;
    int mode_w;
    int mode_h;
    bool dpi_known;
    float dpi;
    const char* expected;
};

// An exact font name wins whatever the display says. Otherwise an unknown mode gives
// "normal-highdpi", a mode under 640 wide or 480 high gives "small" even at a high DPI, and from
// 144 DPI on the choice is "large". The pairs 479/480 and 143.9/144 pin the edges.
TEST(FontChoice, ByEnvironmentDisplayModeAndDpi) {
    const FontCase cases[] = {
        {"small", true, 1920, 1080, true, 300, "small"},
        {"large", true, 320, 200, false, 0, "large"},
        {"normal", false, 0, 0, false, 0, "normal"},
        {"normal-highdpi", true, 320, 200, true, 300, "normal-highdpi"},
        // Only exact names count; anything else falls through to the automatic choice.
        {"Large", true, 1920, 1080, true, 96, "normal-highdpi"},
        {"huge", true, 1920, 1080, true, 200, "large"},
        {"", true, 500, 400, true, 96, "small"},
        {nullptr, false, 0, 0, true, 200, "normal-highdpi"},
        {nullptr, true, 600, 800, true, 200, "small"},
        {nullptr, true, 800, 479, true, 200, "small"},
        {nullptr, true, 640, 480, false, 0, "normal-highdpi"},
        {nullptr, true, 1024, 768, true, 96, "normal-highdpi"},
        {nullptr, true, 1024, 768, true, 143.9f, "normal-highdpi"},
        {nullptr, true, 1024, 768, true, 144, "large"},
        {nullptr, true, 3840, 2160, true, 192, "large"},
    };
    for (const FontCase& c : cases) {
        TsDisplayFacts facts;
        facts.font_env = c.env;
        facts.mode_known = c.mode_known;
        facts.mode_width = c.mode_w;
        facts.mode_height = c.mode_h;
        facts.dpi_known = c.dpi_known;
        facts.dpi = c.dpi;
        EXPECT_STREQ(TS_ChooseFont(facts)->name, c.expected)
            << (c.env ? c.env : "(unset)") << " " << c.mode_w << "x" << c.mode_h << " " << c.dpi;
    }
}

// Only "normal-highdpi" is ever replaced. It becomes "large" if the output size is known and holds
// 80 x 25 cells of 16 x 32 pixels, which is 1280 x 800, and "normal" otherwise; one pixel less in
// either direction is enough to refuse.
TEST(FontChoice, HighDpiCorrectionAfterTheRendererExists) {
    const TsFont* high = TS_FindFont("normal-highdpi");
    const std::tuple<const char*, bool, int, int, const char*> cases[] = {
        {"normal-highdpi", true, 1280, 800, "large"},
        {"normal-highdpi", true, 2560, 1600, "large"},
        {"normal-highdpi", true, 1279, 800, "normal"},
        {"normal-highdpi", true, 1280, 799, "normal"},
        {"normal-highdpi", false, 2560, 1600, "normal"},
        {"normal", true, 2560, 1600, "normal"},
        {"small", true, 2560, 1600, "small"},
        {"large", true, 640, 400, "large"},
    };
    ASSERT_NE(high, nullptr);
    // This entry has no glyphs of its own, so it has to be corrected to a real font before
    // anything is drawn.
    EXPECT_EQ(high->bits, nullptr);
    for (const auto& [chosen, known, w, h, expected] : cases) {
        EXPECT_STREQ(TS_CorrectFont(TS_FindFont(chosen), known, w, h)->name, expected)
            << chosen << " " << w << "x" << h;
    }
}

TEST(FontChoice, BuiltInFontsInSearchOrder) {
    const std::tuple<const char*, int, int> expected[] = {
        {"small", 4, 8}, {"normal", 8, 16}, {"large", 16, 32}, {"normal-highdpi", 8, 16}};
    for (int i = 0; i < TS_FONT_COUNT; ++i) {
        const auto& [name, w, h] = expected[i];
        EXPECT_STREQ(TS_FontAt(i)->name, name);
        EXPECT_EQ(TS_FontAt(i)->cell_width, w);
        EXPECT_EQ(TS_FontAt(i)->cell_height, h);
        EXPECT_EQ(TS_FindFont(name), TS_FontAt(i));
    }
    // One past the last font gives null rather than a wrapped or clamped entry.
    EXPECT_EQ(TS_FontAt(4), nullptr);
    EXPECT_EQ(TS_FindFont("NORMAL"), nullptr);
}

// ---- Opening, fonts and pixels -------------------------------------------------------------

TEST_F(ReopenedScreen, OpensWithTheNamedFontOrWhatTheDisplayAnswers) {
    // The dummy display answers 1024 x 768 and no DPI: "normal-highdpi", drawn as "normal".
    const std::tuple<const char*, const char*, int, int> cases[] = {
        {nullptr, "normal", 640, 400},          {"small", "small", 320, 200},
        {"normal", "normal", 640, 400},         {"large", "large", 1280, 800},
        {"normal-highdpi", "normal", 640, 400}, {"Large", "normal", 640, 400},
    };
    for (const auto& [env, font, w, h] : cases) {
        Reopen(env);
        SCOPED_TRACE(env ? env : "(unset)");
        EXPECT_STREQ(TS_CurrentFont()->name, font);
        // The surface is 80 x 25 cells of the font: "small" gives 80 * 4 = 320 by 25 * 8 = 200.
        EXPECT_EQ(TS_ScreenSurface()->w, w);
        EXPECT_EQ(TS_ScreenSurface()->h, h);
        // With 8 bits a pixel is a palette index, which ExpectCellPixels() relies on when it
        // compares pixels with colour numbers.
        EXPECT_EQ(TS_ScreenSurface()->format->BitsPerPixel, 8);
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(TS_ScreenWindow(), &ww, &wh);
        EXPECT_EQ(ww, w);
        EXPECT_EQ(wh, h);
    }
}

TEST_F(ScreenTest, OpeningClearsTheCellBuffer) {
    // A pattern that is zero nowhere, over all 80 * 25 * 2 bytes, so that every byte has to be
    // cleared on opening.
    std::memset(TS_CellBuffer(), 0x5A, 4000);
    TS_CloseScreen();
    ASSERT_EQ(TS_OpenScreen(), 1);
    for (int i = 0; i < 4000; ++i) {
        ASSERT_EQ(TS_CellBuffer()[i], 0) << i;
    }
}

TEST_F(ScreenTest, PaletteHasTheTextModeColoursAndTakesChanges) {
    const std::array<std::array<int, 3>, 16> expected = {{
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
    const SDL_Palette* palette = TS_ScreenSurface()->format->palette;
    for (int i = 0; i < 16; ++i) {
        const SDL_Color c = palette->colors[i];
        EXPECT_EQ((std::array<int, 3>{c.r, c.g, c.b}), expected[i]) << i;
        EXPECT_EQ(c.a, 255);
    }
    // Entry 1 is the one changed, and the calls with 16 and -1, outside the sixteen colours, must
    // leave it as set here.
    TS_SetPaletteEntry(1, 4, 20, 64);
    TS_SetPaletteEntry(16, 1, 2, 3);
    TS_SetPaletteEntry(-1, 1, 2, 3);
    EXPECT_EQ(
        (std::array<int, 3>{palette->colors[1].r, palette->colors[1].g, palette->colors[1].b}),
        (std::array<int, 3>{4, 20, 64}));
    // Changes last for the whole run, through closing and opening again.
    TS_CloseScreen();
    ASSERT_EQ(TS_OpenScreen(), 1);
    // The palette is fetched again because the earlier pointer belonged to the surface that was
    // closed.
    EXPECT_EQ(TS_ScreenSurface()->format->palette->colors[1].b, 64);
    // An entry nobody changed still has its default after reopening, so only the changes are
    // carried over.
    EXPECT_EQ(TS_ScreenSurface()->format->palette->colors[2].g, 168);
}

// Every pixel of cell (x, y) in the surface is the font's glyph in the cell's colours.
void ExpectCellPixels(int x, int y, int glyph, int foreground, int background) {
    const TsFont& font = *TS_CurrentFont();
    const SDL_Surface* surface = TS_ScreenSurface();
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    int wrong = 0;
    for (int py = 0; py < font.cell_height; ++py) {
        for (int px = 0; px < font.cell_width; ++px) {
            // Steps by pitch and not by width, since SDL may pad the rows. In the 8 x 16 font,
            // cell (5, 3) begins at row 48, column 40.
            const int at = (y * font.cell_height + py) * surface->pitch + x * font.cell_width + px;
            const int want = TS_GlyphBit(font, glyph, px, py) ? foreground : background;
            // Wrong pixels are counted and reported once; a check per pixel could print 512
            // failures for a single large cell.
            wrong += pixels[at] != want;
        }
    }
    EXPECT_EQ(wrong, 0) << font.name << " cell " << x << "," << y << " glyph " << glyph;
}

TEST_F(ReopenedScreen, PresentDrawsGlyphBitsInTheCellColours) {
    for (const char* font : {"small", "normal", "large"}) {
        Reopen(font);
        // The attribute's low four bits are the foreground and the bits above them the background,
        // so 0x1E is colour 14 on 1.
        PutCell(0, 0, 'A', 0x1E);
        // The bottom right cell with a full block: an error in the row or column size would put it
        // in the wrong place or outside the surface.
        PutCell(79, 24, 219, 0x4F);
        PutCell(5, 3, 130, 0x70);
        PutCell(40, 12, 201, 0x0B);
        TS_PresentScreen();
        ExpectCellPixels(0, 0, 'A', 14, 1);
        ExpectCellPixels(79, 24, 219, 15, 4);
        ExpectCellPixels(5, 3, 130, 0, 7);
        ExpectCellPixels(40, 12, 201, 11, 0);
        // A cell nobody wrote. Reopening zeroed the buffer, so it is glyph 0 in black on black,
        // and this also shows that the A beside it did not spill over.
        ExpectCellPixels(1, 0, 0, 0, 0);
    }
}

TEST_F(ScreenTest, GlyphsOfEveryFontHaveInk) {
    // A font whose bits were packed or ordered wrongly shows up as blank or identical glyphs.
    for (const char* name : {"small", "normal", "large"}) {
        const TsFont& font = *TS_FindFont(name);
        std::map<std::vector<int>, int> seen;
        // Glyph 0 is left out, which leaves 255 glyphs.
        for (int g = 1; g < 256; ++g) {
            std::vector<int> bits;
            for (int y = 0; y < font.cell_height; ++y) {
                for (int x = 0; x < font.cell_width; ++x) {
                    bits.push_back(TS_GlyphBit(font, g, x, y));
                }
            }
            const bool blank = std::count(bits.begin(), bits.end(), 1) == 0;
            // Exactly two glyphs may be empty, 32 and 255; ink in either fails just as a missing
            // glyph elsewhere does.
            EXPECT_EQ(blank, g == 32 || g == 255) << name << " glyph " << g;
            // The pixels themselves are the key, so identical glyphs share an entry. With the two
            // blanks sharing one, 255 glyphs give at most 254 entries.
            ++seen[bits];
        }
        // Only the blanks are alike, but for a few double-line joins that a 4-pixel cell cannot
        // tell apart from their neighbours (╢ and ║ and the like).
        EXPECT_GE(seen.size(), name == std::string("small") ? 250u : 254u) << name;
    }
}

TEST_F(ScreenTest, FullBlockFillsTheCellAndLinesReachTheEdges) {
    for (const char* name : {"small", "normal", "large"}) {
        const TsFont& font = *TS_FindFont(name);
        const int w = font.cell_width;
        const int h = font.cell_height;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // A single gap in the full block would show as a grid when blocks stand side by
                // side.
                ASSERT_TRUE(TS_GlyphBit(font, 219, x, y)) << name;
            }
        }
        // ─ and ┼ touch both side edges in the same rows; │ and ┼ both ends in the same columns.
        for (int y = 0; y < h; ++y) {
            // Equal rows at both edges let neighbouring cells join into one unbroken line, and the
            // cross has to meet the line at the same height.
            EXPECT_EQ(TS_GlyphBit(font, 196, 0, y), TS_GlyphBit(font, 196, w - 1, y)) << name;
            EXPECT_EQ(TS_GlyphBit(font, 197, 0, y), TS_GlyphBit(font, 196, 0, y)) << name;
        }
        for (int x = 0; x < w; ++x) {
            EXPECT_EQ(TS_GlyphBit(font, 179, x, 0), TS_GlyphBit(font, 179, x, h - 1)) << name;
            EXPECT_EQ(TS_GlyphBit(font, 197, x, 0), TS_GlyphBit(font, 179, x, 0)) << name;
        }
        // ═ and ║ likewise, with two lines each.
        int rows = 0;
        for (int y = 0; y < h; ++y) {
            // Counts the rows in which ═ has ink at both side edges; a row touching just one edge
            // would leave a break between cells.
            rows += TS_GlyphBit(font, 205, 0, y) && TS_GlyphBit(font, 205, w - 1, y);
        }
        EXPECT_GE(rows, 2) << name;
    }
}

TEST_F(ScreenTest, BlinkingCellsFollowTheClock) {
    TS_SetClock(FakeClock);
    // The attribute's top bit means blink here, so the background has only three bits: colour 14
    // on 2.
    PutCell(3, 2, 'X', 0x80 | 0x20 | 14);
    fake_now = 1000; // 1000 / 250 = 4: even, hidden
    TS_PresentScreen();
    // In the hidden phase the glyph is drawn in its own background colour, so the whole cell is
    // colour 2.
    ExpectCellPixels(3, 2, 'X', 2, 2);
    fake_now = 1250;
    TS_PresentScreen();
    ExpectCellPixels(3, 2, 'X', 14, 2);
    // 1499 / 250 is still 5, an odd phase, so the last millisecond before the change must look
    // like the first.
    fake_now = 1499;
    TS_PresentScreen();
    ExpectCellPixels(3, 2, 'X', 14, 2);
}

TEST_F(ScreenTest, PresentAreaRendersOnlyItsCells) {
    PutCell(10, 10, 219, 0x0F);
    PutCell(20, 10, 219, 0x0F);
    TS_PresentArea(-5, 8, 18, 100); // clamped to columns 0-12, rows 8-24
    ExpectCellPixels(10, 10, 219, 15, 0);
    // The block is in the cell buffer already, but its column lies outside the area, so the
    // surface still shows the empty cell.
    ExpectCellPixels(20, 10, 0, 0, 0);
    // An area wholly off the screen has no cells left after clamping and must be harmless; the
    // full present after it still draws the cell left out before.
    TS_PresentArea(50, 50, 10, 10);
    TS_PresentScreen();
    ExpectCellPixels(20, 10, 219, 15, 0);
}

TEST_F(ScreenTest, LargerWindowShowsTheScreenCentredUnscaled) {
    // The 640 x 400 picture leaves 160 and 200 pixels over, so it begins at (80, 100), and cell
    // (0, 0) covers x 80 to 87 and y 100 to 115.
    SDL_SetWindowSize(TS_ScreenWindow(), 800, 600);
    PutCell(0, 0, 219, 0x0F);
    TS_PresentScreen();
    SDL_Surface* shown = SDL_GetWindowSurface(TS_ScreenWindow());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->w, 800);
    auto pixel = [shown](int x, int y) {
        Uint32 value = 0;
        const auto* row = static_cast<const std::uint8_t*>(shown->pixels) + y * shown->pitch;
        // The window's pixel format is not fixed, so only as many bytes as a pixel has are copied,
        // into a value zeroed beforehand.
        std::memcpy(&value, row + x * shown->format->BytesPerPixel, shown->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(value, shown->format, &r, &g, &b);
        return std::array<int, 3>{r, g, b};
    };
    const std::array<int, 3> black = {0, 0, 0};
    // Palette entry 15 is 254 and not 255 in each channel.
    const std::array<int, 3> white = {254, 254, 254};
    EXPECT_EQ(pixel(79, 100), black);
    EXPECT_EQ(pixel(80, 99), black);
    EXPECT_EQ(pixel(80, 100), white);
    // The far corner of the 8 x 16 cell; one pixel further right is black again, which rules out
    // any scaling.
    EXPECT_EQ(pixel(87, 115), white);
    EXPECT_EQ(pixel(88, 100), black);
}

TEST_F(ScreenTest, TitleAndIcon) {
    TS_ApplyWindowTitle("Ostrelind Doom Setup ver 3.1.0");
    EXPECT_STREQ(SDL_GetWindowTitle(TS_ScreenWindow()), "Ostrelind Doom Setup ver 3.1.0");
    // There is nothing to read back for the icon, so the test only requires that the call goes
    // through.
    TS_SetWindowIcon(ost_icon_pixels, OST_ICON_SIZE, OST_ICON_SIZE);
}

TEST(WindowIcon, TransparentAroundADarkBlueTile) {
    auto pixel = [](int x, int y) {
        const std::uint8_t* p = ost_icon_pixels + (y * OST_ICON_SIZE + x) * 4;
        // Memory order: alpha, blue, green, red.
        return std::array<int, 4>{p[3], p[2], p[1], p[0]};
    };
    // Opposite corners are tested through alpha alone, as the colour of a transparent pixel does
    // not matter.
    EXPECT_EQ(pixel(0, 0)[3], 0);
    EXPECT_EQ(pixel(127, 127)[3], 0);
    EXPECT_EQ(pixel(8, 64), (std::array<int, 4>{4, 20, 64, 255}));
    std::map<std::array<int, 4>, int> counts;
    for (int y = 0; y < OST_ICON_SIZE; ++y) {
        for (int x = 0; x < OST_ICON_SIZE; ++x) {
            ++counts[pixel(x, y)];
        }
    }
    const std::array<int, 4> dark_blue = {4, 20, 64, 255};
    for (const auto& [colour, count] : counts) {
        // Transparent and half-transparent edge pixels are left out, so dark blue is compared with
        // the other solid colours only.
        if (colour[3] == 255 && colour != dark_blue) {
            EXPECT_LT(count, counts[dark_blue]);
        }
    }
    EXPECT_GT(counts[dark_blue], OST_ICON_SIZE * OST_ICON_SIZE / 3);
}

// With neither a driver named nor a display to be found, SDL could still fall back to a driver
// that shows nothing. Opening must fail then, rather than leave the user with a program running
// unseen.
TEST(ScreenOpen, RefusesTheInvisibleDriversUnlessAsked) {
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_EQ(TS_OpenScreen(), 0);
    EXPECT_EQ(TS_ScreenIsOpen(), 0);
}

TEST(ScreenBackend, ChosenByNameWhileTheScreenIsClosed) {
    EXPECT_STREQ(TS_BackendName(), "sdl");
    // A name that is not known and a null are both refused, and the backend chosen before stays in
    // place.
    EXPECT_EQ(TS_ChooseBackend("no such screen"), 0);
    EXPECT_EQ(TS_ChooseBackend(nullptr), 0);
    EXPECT_STREQ(TS_BackendName(), "sdl");
    EXPECT_EQ(TS_ChooseBackend("sdl"), 1);
    ASSERT_EQ(TS_OpenScreen(), 1) << SDL_GetError();
    // While the screen is open even the backend already in use is refused, so callers have to
    // choose before opening.
    EXPECT_EQ(TS_ChooseBackend("sdl"), 0);
    TS_CloseScreen();
}

// The screen installs SDL's message box for fatal errors: without a display it cannot show,
// and the program still exits with the message on standard error.
TEST(ScreenFatalError, SdlBoxWithoutADisplayStillExits) {
    // The block runs in a child process, so unsetting the variables and exiting there do not touch
    // the other tests.
    EXPECT_EXIT(
        {
            ScopedEnv display("DISPLAY", nullptr);
            ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
            I_Error("no display");
        },
        testing::ExitedWithCode(ost_test::kFatalStatus), ost_test::StderrIs("no display\n\n"));
}

// ---- Input ----------------------------------------------------------------------------------

struct InputCase {
    const char* name;
    TsInputMode mode;
    std::function<void()> push;
    // Codes in the order they are read. Some events add nothing, while others give a 0 that has to
    // be listed too.
    Keys expected;
};

class ScreenInput : public ScreenTest {
  protected:
    void Run(const std::vector<InputCase>& cases) {
        for (const InputCase& c : cases) {
            // The mode is set before the events are pushed and read, as the same key press gives
            // different codes in different modes.
            TS_SelectInputMode(c.mode);
            c.push();
            // Reads until nothing is left, so leftovers of one case cannot show up in the next.
            EXPECT_EQ(ReadAllKeys(), c.expected) << c.name;
        }
        // Back to the mode the other tests expect, which also stops SDL's text input if the last
        // case used it.
        TS_SelectInputMode(TS_KEYS_TRANSLATED);
    }
};

TEST_F(ScreenInput, KeyCodesInEachMode) {
    const TsInputMode tr = TS_KEYS_TRANSLATED;
    const TsInputMode ph = TS_KEYS_PHYSICAL;
    const TsInputMode tx = TS_KEYS_TEXT;
    Run({
        {"letter", tr, [] { PushKey(SDL_SCANCODE_A); }, {'a'}},
        {"shifted letter stays lower-case",
         tr,
         [] { PushKey(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT); },
         {'a'}},
        {"AZERTY Q position, translated", tr, [] { PushKey(SDL_SCANCODE_Q, SDLK_a); }, {'a'}},
        {"AZERTY Q position, physical", ph, [] { PushKey(SDL_SCANCODE_Q, SDLK_a); }, {'q'}},
        // Symbols outside ASCII (the keypad's, a layout's é) keep the physical key's code.
        {"symbols beyond ASCII",
         tr,
         [] {
             // The layout's symbol is é, beyond ASCII, so the code comes from the key's position,
             // the 2 key.
             PushKey(SDL_SCANCODE_2, 0xE9);
             PushKey(SDL_SCANCODE_KP_MINUS);
         },
         {'2', '-'}},
        {"digits and punctuation",
         tr,
         [] {
             PushKey(SDL_SCANCODE_1);
             PushKey(SDL_SCANCODE_0);
             PushKey(SDL_SCANCODE_MINUS);
             PushKey(SDL_SCANCODE_SLASH);
         },
         {'1', '0', '-', '/'}},
        {"editing keys",
         tr,
         [] {
             PushKey(SDL_SCANCODE_RETURN);
             PushKey(SDL_SCANCODE_ESCAPE);
             // Backspace is 127 here and not 8.
             PushKey(SDL_SCANCODE_BACKSPACE);
             PushKey(SDL_SCANCODE_TAB);
             PushKey(SDL_SCANCODE_SPACE);
         },
         {13, 27, 127, 9, 32}},
        {"special keys",
         tr,
         [] {
             PushKey(SDL_SCANCODE_UP);
             PushKey(SDL_SCANCODE_F1);
             PushKey(SDL_SCANCODE_F12);
             PushKey(SDL_SCANCODE_PAGEDOWN);
             PushKey(SDL_SCANCODE_PAUSE);
             PushKey(SDL_SCANCODE_RSHIFT);
             PushKey(SDL_SCANCODE_LCTRL);
             PushKey(SDL_SCANCODE_RALT);
             // The GUI key has no code of its own, yet it still yields a 0 in the list.
             PushKey(SDL_SCANCODE_LGUI);
         },
         {TSK_UP, TSK_F1, TSK_F12, TSK_PGDN, TSK_PAUSE, TSK_SHIFT, TSK_CTRL, TSK_ALT, 0}},
        {"keypad",
         tr,
         [] {
             // Keypad digits act as navigation keys, 8 as Up, while the operators keep their
             // characters.
             PushKey(SDL_SCANCODE_KP_8);
             PushKey(SDL_SCANCODE_KP_5);
             PushKey(SDL_SCANCODE_KP_ENTER);
             PushKey(SDL_SCANCODE_KP_PLUS);
         },
         {TSK_UP, TSK_KEYPAD5, TSK_ENTER, '+'}},
        {"physical ignores the layout's symbol",
         ph,
         [] {
             // The position is the comma key and the layout says semicolon; physical mode takes
             // the position.
             PushKey(SDL_SCANCODE_COMMA, SDLK_SEMICOLON);
             PushKey(SDL_SCANCODE_BACKSPACE);
             PushKey(SDL_SCANCODE_KP_9);
         },
         {',', 127, TSK_PGUP}},
        {"text mode keeps only the editing keys",
         tx,
         [] {
             PushKey(SDL_SCANCODE_A);
             PushKey(SDL_SCANCODE_BACKSPACE);
             // Dropped together with the letter and Up: the single 13 in the result belongs to the
             // main Enter key, which is also what ends an edit in the input boxes.
             PushKey(SDL_SCANCODE_KP_ENTER);
             PushKey(SDL_SCANCODE_UP);
             PushKey(SDL_SCANCODE_RETURN);
             PushKey(SDL_SCANCODE_ESCAPE);
         },
         {127, 13, 27}},
        {"typed text",
         tx,
         [] {
             ost_test::PushText("a");
             ost_test::PushText("é");
             // Only the first character of a text event counts, so the x is lost. Non-ASCII
             // characters carry the offset 384, which keeps them clear of the key codes below, and
             // the invalid byte in the next event gives nothing.
             ost_test::PushText("€x");
             ost_test::PushText("\xff");
         },
         {'a', 233 + 384, 0x20AC + 384}},
        {"text outside text mode", tr, [] { ost_test::PushText("a"); }, {}},
        {"close request", tr, [] { ost_test::PushQuit(); }, {27}},
        {"close request in text mode", tx, [] { ost_test::PushQuit(); }, {27}},
        {"mouse buttons",
         tr,
         [] {
             // SDL numbers the middle button 2 and the right one 3, but their codes are 258 and
             // 257. From button 4 on the code is the number plus 257, up to 272 for button 15;
             // button 16 gives no key.
             for (int button : {1, 2, 3, 4, 15, 16}) {
                 ost_test::PushMouseButton(button);
             }
         },
         {256, 258, 257, 261, 272}},
        {"wheel",
         tr,
         [] {
             // Each wheel event gives one key however far it turned. Only an upward turn gives
             // 259; both sideways turns come out as 260.
             ost_test::PushWheel(0, 1);
             ost_test::PushWheel(0, -2);
             ost_test::PushWheel(1, 0);
             ost_test::PushWheel(-3, 0);
         },
         {259, 260, 260, 260}},
    });
}

TEST_F(ScreenInput, TextInputFollowsTheMode) {
    TS_SelectInputMode(TS_KEYS_TEXT);
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_EQ(TS_CurrentInputMode(), TS_KEYS_TEXT);
    TS_SelectInputMode(TS_KEYS_PHYSICAL);
    // Leaving text mode must stop SDL's text input as well, or characters would go on arriving
    // beside the key codes.
    EXPECT_FALSE(SDL_IsTextInputActive());
    TS_SelectInputMode(TS_KEYS_TRANSLATED);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(ScreenInput, MouseMotionGivesOneZeroPerCellCrossed) {
    const SDL_Point a = ost_test::CellCentre(10, 5);
    ost_test::PushMouseMotion(a.x, a.y);
    // Throws away the 0 this first move may cause, so that the pointer's starting cell is known.
    ReadAllKeys();
    ost_test::PushMouseMotion(a.x + 2, a.y + 3); // same cell
    EXPECT_EQ(ReadAllKeys(), Keys{});
    // Cells are 8 pixels wide in this font, so 8 pixels from the centre is the centre of the next
    // cell.
    ost_test::PushMouseMotion(a.x + 8, a.y); // next cell
    EXPECT_EQ(ReadAllKeys(), Keys{0});
    int column = -1;
    int row = -1;
    TS_PointerCell(&column, &row);
    EXPECT_EQ(column, 11);
    EXPECT_EQ(row, 5);
    ost_test::PushCellClick(30, 20, SDL_BUTTON_RIGHT);
    // The click is preceded by a move to its cell, which is why a 0 comes before the button's
    // code.
    EXPECT_EQ(ReadAllKeys(), (Keys{0, TSK_MOUSE_RIGHT}));
}

TEST_F(ScreenInput, MouseCellsInAWindowLargerThanTheSurface) {
    SDL_SetWindowSize(TS_ScreenWindow(), 800, 600); // surface 640 x 400 at (80, 100)
    const std::tuple<int, int, int, int> cases[] = {
        {80, 100, 0, 0}, {79, 99, 0, 0},  {0, 0, 0, 0},       {160, 180, 10, 5},
        {87, 115, 0, 0}, {88, 116, 1, 1}, {719, 499, 79, 24}, {799, 599, 79, 24},
    };
    // Positions are taken relative to the picture and divided by the cell size: (160 - 80) / 8 =
    // 10 and (180 - 100) / 16 = 5. In the border they are clamped, so (79, 99) gives the first
    // cell and (799, 599) the last.
    for (const auto& [px, py, column, row] : cases) {
        ost_test::PushMouseMotion(px, py);
        // The motion has to be taken from the queue before the pointer's cell is asked for.
        ReadAllKeys();
        int c = -1;
        int r = -1;
        TS_PointerCell(&c, &r);
        EXPECT_EQ(c, column) << px << "," << py;
        EXPECT_EQ(r, row) << px << "," << py;
    }
    ost_test::PushCellClick(40, 12);
    EXPECT_EQ(ReadAllKeys(), (Keys{0, TSK_MOUSE_LEFT}));
    int c = -1;
    int r = -1;
    TS_PointerCell(&c, &r);
    EXPECT_EQ(c, 40);
    EXPECT_EQ(r, 12);
}

int consumed_by_hook = 0;
// Returns 1 to swallow an event and 0 to let the screen handle it. The amount added comes from
// user_data, which proves that the pointer given with the hook is handed back.
int KeyEater(SDL_Event* event, void* user_data) {
    if (event->type != SDL_KEYDOWN) {
        return 0;
    }
    consumed_by_hook += *static_cast<int*>(user_data);
    return 1;
}

TEST_F(ScreenInput, HookSeesEventsFirst) {
    int weight = 10;
    consumed_by_hook = 0;
    TS_SetEventHook(KeyEater, &weight);
    PushKey(SDL_SCANCODE_A);
    ost_test::PushMouseButton(1);
    PushKey(SDL_SCANCODE_B);
    EXPECT_EQ(ReadAllKeys(), Keys{TSK_MOUSE_LEFT});
    // Two key presses at a weight of 10 each; the mouse button between them passed through
    // unchanged.
    EXPECT_EQ(consumed_by_hook, 20);
    // A null hook removes the old one: the next key is read normally.
    TS_SetEventHook(nullptr, &weight);
    PushKey(SDL_SCANCODE_C);
    EXPECT_EQ(ReadAllKeys(), Keys{'c'});
}

TEST_F(ScreenTest, ModifiersHeld) {
    const std::tuple<Uint16, int, int, int> cases[] = {
        {KMOD_NONE, 0, 0, 0},   {KMOD_LSHIFT, 1, 0, 0},
        {KMOD_RSHIFT, 1, 0, 0}, {KMOD_RCTRL | KMOD_LALT, 0, 1, 1},
        {KMOD_CAPS, 0, 0, 0},   {KMOD_RALT, 0, 0, 1},
    };
    for (const auto& [mod, shift, ctrl, alt] : cases) {
        // Sets SDL's record of the modifiers directly, with no key events. The left and right keys
        // count alike, and Caps Lock does not count as Shift.
        SDL_SetModState(static_cast<SDL_Keymod>(mod));
        EXPECT_EQ(TS_ModifierHeld(TS_HELD_SHIFT), shift) << mod;
        EXPECT_EQ(TS_ModifierHeld(TS_HELD_CTRL), ctrl) << mod;
        EXPECT_EQ(TS_ModifierHeld(TS_HELD_ALT), alt) << mod;
        // Numbers that name no modifier answer 0, even in the rows where modifiers are held.
        EXPECT_EQ(TS_ModifierHeld(3), 0);
        EXPECT_EQ(TS_ModifierHeld(-1), 0);
    }
}

// ---- Key names and tables --------------------------------------------------------------------

TEST_F(ScreenTest, KeyNamesWithAUsLayout) {
    const std::tuple<int, std::size_t, const char*> cases[] = {
        {'a', 10, "A"},
        {TSK_PGUP, 10, "PAGEUP"},
        {TSK_PGDN, 10, "PGDN"},
        {TSK_BACKSPACE, 10, "BACKSP"},
        {TSK_UP, 10, "UP"},
        {TSK_SHIFT, 10, "SHIFT"},
        {TSK_NUMLOCK, 10, "NUMLCK"},
        {300, 10, "??300"},
        {TSK_ENTER, 10, "ENTER"},
        {TSK_ESCAPE, 10, "ESC"},
        {TSK_CTRL, 10, "CTRL"},
        {TSK_KEYPAD5, 10, "NUM5"},
        {TSK_INSERT, 10, "INSERT"},
        {' ', 10, "SPACE"},
        {'-', 10, "-"},
        {TSK_F11, 10, "F11"},
        {TSK_MOUSE_LEFT, 10, "??256"},
        {0, 10, ""},
        {TSK_PGDN, 3, "PG"},
        {12345, 4, "??1"},
    };
    for (const auto& [key, size, expected] : cases) {
        char buffer[16];
        // Filled with a marker so that a write behind the given size shows. The largest size used
        // is 10, which keeps buffer[size] inside the 16 bytes.
        std::memset(buffer, 'x', sizeof(buffer));
        TS_KeyName(key, buffer, size);
        EXPECT_STREQ(buffer, expected) << key;
        EXPECT_EQ(buffer[size], 'x') << key; // nothing past the buffer
    }
    char untouched[2] = {'x', 'y'};
    // With a size of 0 there is no room even for the terminator, so nothing may be written.
    TS_KeyName('a', untouched, 0);
    EXPECT_EQ(untouched[0], 'x');
}

TEST(KeyTables, ScancodesToKeyCodes) {
    const std::tuple<int, int> cases[] = {
        {-1, 0},    {0, 0},     {3, 0},     {4, 'a'},  {29, 'z'},  {30, '1'},  {39, '0'},
        {40, 13},   {42, 127},  {49, '\\'}, {50, 0},   {53, '`'},  {57, 186},  {67, 196},
        {68, 215},  {70, 217},  {71, 198},  {72, 255}, {76, 211},  {83, 197},  {85, '*'},
        {88, 13},   {89, 207},  {98, 210},  {99, 0},   {102, 0},   {103, '='}, {104, 0},
        {224, 157}, {225, 182}, {226, 184}, {227, 0},  {228, 157}, {229, 182}, {230, 184},
        {231, 0},   {512, 0},
    };
    // The rows pair the ends of ranges with their neighbours, such as 3 and 4 where the letters
    // begin. Numbers below 0 or from 512 on give 0, and the left and right modifier keys share a
    // code.
    for (const auto& [scancode, key] : cases) {
        EXPECT_EQ(TS_KeyFromScancode(scancode), key) << scancode;
    }
}

TEST(KeyTables, MouseButtonKeys) {
    EXPECT_EQ(TS_MouseButtonKey(1), 256);
    EXPECT_EQ(TS_MouseButtonKey(2), 258);
    EXPECT_EQ(TS_MouseButtonKey(3), 257);
    EXPECT_EQ(TS_MouseButtonKey(4), 261);
    EXPECT_EQ(TS_MouseButtonKey(15), 272);
}

// ---- Waiting --------------------------------------------------------------------------------

TEST_F(ScreenTest, WaitIsShortenedToTheNextBlinkPhase) {
    TS_SetClock(FakeClock);
    // A timeout of 0 means no limit. With a blinking cell the wait ends at the latest one
    // millisecond into the next phase, 251 - now % 250: at 249 that is 2, and at 100 it is 151.
    // Without one the timeout is passed on as it is.
    const std::tuple<bool, std::uint32_t, int, int> cases[] = {
        {false, 0, 0, 0},    {false, 10, 100, 100}, {true, 0, 0, 251},
        {true, 0, 100, 100}, {true, 0, 300, 251},   {true, 249, 0, 2},
        {true, 1249, 5, 2},  {true, 100, 0, 151},   {true, 100, 151, 151},
    };
    for (const auto& [blinking, now, timeout, expected] : cases) {
        // Written again for each row, since the cell would otherwise keep the blink bit of the row
        // before.
        PutCell(70, 20, 'b', blinking ? 0x87 : 0x07);
        fake_now = now;
        EXPECT_EQ(TS_EffectiveTimeout(timeout), expected)
            << blinking << " " << now << " " << timeout;
    }
}

// Measures with SDL's real clock, even while the screen runs on the fake one.
std::uint32_t Elapsed(const std::function<void()>& f) {
    const std::uint32_t start = SDL_GetTicks();
    f();
    return SDL_GetTicks() - start;
}

TEST_F(ScreenTest, WaitReturnsForAnEventAndLeavesItQueued) {
    PushKey(SDL_SCANCODE_A);
    // Generous bounds: the machine may be busy; the waits they tell apart are far longer.
    EXPECT_LT(Elapsed([] { TS_WaitForInput(0); }), 1000u);
    EXPECT_LT(Elapsed([] { TS_WaitForInput(5000); }), 1000u);
    // The key outlived both waits, so waiting only looks at the queue and leaves the reading to
    // others.
    EXPECT_EQ(ReadAllKeys(), Keys{'a'});

    // Nothing blinks and nothing is queued: the wait lasts until an event arrives.
    std::thread pusher([] {
        // The delay makes the wait below start first in practice. Its bound of 140 ms leaves a
        // little slack for the coarseness of the tick counter.
        SDL_Delay(150);
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event);
    });
    EXPECT_GE(Elapsed([] { TS_WaitForInput(0); }), 140u);
    // A thread has to be joined before its object goes out of scope, or the program is terminated.
    pusher.join();
}

TEST_F(ScreenTest, WaitEndsAtTheTimeoutOrTheBlinkPhase) {
    EXPECT_GE(Elapsed([] { TS_WaitForInput(60); }), 59u);
    // From here on a blinking cell is on the screen, so a wait without a limit has to end by
    // itself.
    PutCell(0, 0, 'b', 0x87);
    // With SDL's clock the next phase change is at most 251 ms away (the exact timeouts are in
    // the table above; the bounds here leave room for a busy machine).
    EXPECT_LE(Elapsed([] { TS_WaitForInput(0); }), 1000u);
    TS_SetClock(FakeClock);
    // The phase changes at 250, so the wait should last 251 - 248 = 3 ms. The fake clock stands
    // still meanwhile, so the wait cannot depend on seeing it advance.
    fake_now = 248;
    EXPECT_LE(Elapsed([] { TS_WaitForInput(0); }), 200u);
}

} // namespace
