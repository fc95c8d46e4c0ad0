// The fast present (only changed cells rendered, one texture kept, no present when nothing
// changed) shows exactly what the plain one (every cell rendered, a new texture from the whole
// surface each time) shows: the same frames are run both ways and the pixels read back after
// every present are compared.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/screen_harness.h"
#include "tests/support/test_files.h"
#include "textscreen/draw.h"
#include "textscreen/screen.h"

namespace {

std::uint32_t fake_now = 0;
std::uint32_t FakeClock() {
    return fake_now;
}

// Every cell set from the seed, with some cells blinking.
void FillCells(int seed) {
    std::uint8_t* cells = TS_CellBuffer();
    for (int i = 0; i < TS_SCREEN_W * TS_SCREEN_H; ++i) {
        cells[i * 2] = static_cast<std::uint8_t>((i * 7 + seed * 13) % 256);
        const int attribute = (i + seed) % 128 | ((i + seed) % 9 == 0 ? 0x80 : 0);
        cells[i * 2 + 1] = static_cast<std::uint8_t>(attribute);
    }
}

void PutCell(int x, int y, int ch, int attribute) {
    std::uint8_t* cell = TS_CellBuffer() + (y * TS_SCREEN_W + x) * 2;
    cell[0] = static_cast<std::uint8_t>(ch);
    cell[1] = static_cast<std::uint8_t>(attribute);
}

void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    event.window.windowID = SDL_GetWindowID(TS_ScreenWindow());
    SDL_PushEvent(&event);
    SDL_FlushEvent(SDL_WINDOWEVENT);
}

// Fills the renderer's picture with a colour no frame has, without presenting, as a window
// system does when it loses the window's contents.
void SpoilPicture() {
    SDL_Renderer* renderer = SDL_GetRenderer(TS_ScreenWindow());
    SDL_SetRenderDrawColor(renderer, 1, 200, 3, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
}

struct Step {
    const char* what;
    std::function<void()> run;
    // Whether the fast path must present for it (false: nothing on the screen changed).
    bool presents;
};

// The frames, in order; each ends in a present.
std::vector<Step> Steps() {
    auto full = [] { TS_PresentScreen(); };
    return {
        {"first busy frame", [=] { FillCells(1), full(); }, true},
        {"the same cells again", [=] { FillCells(1), full(); }, false},
        {"another busy frame", [=] { FillCells(2), full(); }, true},
        {"one cell changed", [=] { PutCell(79, 24, 'Z', 0x4E), full(); }, true},
        {"blink phase shows", [=] { fake_now = 250, full(); }, true},
        {"same blink phase", [=] { fake_now = 400, full(); }, false},
        {"blink phase hides", [=] { fake_now = 500, full(); }, true},
        {"partial present",
         [] {
             PutCell(12, 6, 'A', 0x1F);
             PutCell(60, 20, 'B', 0x2E);
             TS_PresentArea(10, 5, 20, 8);
         },
         true},
        {"the rest after a partial present", [=] { full(); }, true},
        {"palette entry set", [=] { TS_SetPaletteEntry(1, 10, 20, 30), full(); }, true},
        {"unchanged after the palette", [=] { full(); }, false},
        {"window exposed again",
         [=] {
             SpoilPicture();
             PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
             full();
         },
         true},
        {"window restored",
         [=] {
             SpoilPicture();
             PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
             full();
         },
         true},
        {"window resized", [=] { SDL_SetWindowSize(TS_ScreenWindow(), 1400, 900), full(); }, true},
        {"unchanged at the new size", [=] { full(); }, false},
        {"busy again at the new size", [=] { FillCells(3), full(); }, true},
    };
}

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

Frame ReadBack() {
    SDL_Renderer* renderer = SDL_GetRenderer(TS_ScreenWindow());
    Frame frame;
    SDL_GetRendererOutputSize(renderer, &frame.width, &frame.height);
    frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, frame.pixels.data(),
                                   frame.width * 4),
              0)
        << SDL_GetError();
    return frame;
}

class FramePaths : public ::testing::TestWithParam<const char*> {
  protected:
    // Runs every step on a freshly opened screen with the given path; the frames read back and,
    // for the fast path, checks that it presented exactly when it had to.
    std::vector<Frame> Run(bool fast) {
        ost_test::ScopedEnv env("TEXTSCREEN_FONT", GetParam());
        EXPECT_EQ(TS_OpenScreen(), 1) << SDL_GetError();
        TS_UseFastPresent(fast ? 1 : 0);
        TS_SetClock(FakeClock);
        fake_now = 0;
        TS_RestoreDefaultPalette();
        std::vector<Frame> frames;
        for (const Step& step : Steps()) {
            const unsigned before = TS_PresentCount();
            step.run();
            if (fast) {
                EXPECT_EQ(TS_PresentCount() - before, step.presents ? 1u : 0u) << step.what;
            }
            frames.push_back(ReadBack());
        }
        TS_UseFastPresent(1);
        TS_SetClock(nullptr);
        TS_RestoreDefaultPalette();
        TS_CloseScreen();
        return frames;
    }
};

TEST_P(FramePaths, FastPathShowsWhatThePlainPathShows) {
    const std::vector<Frame> plain = Run(false);
    const std::vector<Frame> fast = Run(true);
    const std::vector<Step> steps = Steps();
    ASSERT_EQ(plain.size(), steps.size());
    ASSERT_EQ(fast.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ASSERT_EQ(fast[i].width, plain[i].width) << steps[i].what;
        ASSERT_EQ(fast[i].height, plain[i].height) << steps[i].what;
        std::size_t differ = 0;
        std::size_t first = 0;
        for (std::size_t p = 0; p < plain[i].pixels.size(); ++p) {
            if (fast[i].pixels[p] != plain[i].pixels[p] && differ++ == 0) {
                first = p;
            }
        }
        EXPECT_EQ(differ, 0u) << steps[i].what << ": first at x " << first % plain[i].width
                              << ", y " << first / plain[i].width;
    }
    // The frames are not all alike, so a comparison of blank pictures cannot pass for one.
    EXPECT_NE(plain[0].pixels, plain[2].pixels);
    EXPECT_NE(plain[4].pixels, plain[6].pixels);
}

INSTANTIATE_TEST_SUITE_P(EachFont, FramePaths, ::testing::Values("small", "normal", "large"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
