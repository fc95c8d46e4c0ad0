// A full repaint of a busy 80 x 25 screen and its present, against a bare present of the same
// surface (texture from the surface, clear, copy, present) measured in the same run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "textscreen/draw.h"
#include "textscreen/screen.h"

namespace {

// Every cell different: frames, text in all colours, shades, scroll bars and a blinking line.
void PaintBusyScreen(int frame) {
    TS_ResetClip();
    for (int row = 0; row < TS_SCREEN_H; ++row) {
        TS_SetBackground((row + frame) % 8, 0);
        TS_SetForeground((row * 3 + frame) % 16);
        TS_MoveCursor(0, row);
        for (int column = 0; column < TS_SCREEN_W; ++column) {
            TS_EmitGlyph(static_cast<std::uint8_t>(32 + (row * 80 + column + frame) % 224));
        }
    }
    TS_SetBackground(TS_COLOR_BLUE, 0);
    TS_DrawFrame("Busy window", 4, 2, 40, 14);
    TS_DrawFrame(nullptr, 30, 8, 45, 12);
    TS_DrawRule(30, 17, 45);
    TS_SetForeground(TS_COLOR_BRIGHT_WHITE);
    for (int row = 9; row < 17; ++row) {
        TS_MoveCursor(32, row);
        TS_DrawText("Déjà vu: ½ £ ÿ ü Ñ ¿¡ «» ░▒▓ ╔═╗ text, text and more");
    }
    TS_DrawVScroll(73, 9, 8, frame % 10, 9);
    TS_DrawHScroll(32, 18, 40, frame % 20, 19);
    TS_SetBackground(TS_COLOR_RED, 1);
    TS_MoveCursor(0, 24);
    TS_DrawText("Blinking status line");
}

void BM_BarePresent(benchmark::State& state) {
    SDL_Window* window = TS_ScreenWindow();
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    SDL_Surface* surface = TS_ScreenSurface();
    for (auto _ : state) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_RenderClear(renderer);
        int ow = 0;
        int oh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        const SDL_Rect where = {(ow - surface->w) / 2, (oh - surface->h) / 2, surface->w,
                                surface->h};
        SDL_RenderCopy(renderer, texture, nullptr, &where);
        SDL_RenderPresent(renderer);
        SDL_DestroyTexture(texture);
    }
}

void BM_RepaintAndPresent(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        PaintBusyScreen(++frame);
        TS_PresentScreen();
    }
}

BENCHMARK(BM_BarePresent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintAndPresent)->Unit(benchmark::kMicrosecond);

// Keeps the per-iteration times so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the mean stands for the benchmark.
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean") {
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const {
        const auto it = times_.find(name);
        return it == times_.end() ? 0 : it->second;
    }

  private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    benchmark::Initialize(&argc, argv);
    if (!TS_OpenScreen()) {
        std::fprintf(stderr, "Failed to initialize GUI: %s\n", SDL_GetError());
        return 1;
    }
    std::printf("video driver %s, surface %d x %d\n", SDL_GetCurrentVideoDriver(),
                TS_ScreenSurface()->w, TS_ScreenSurface()->h);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.Time("BM_BarePresent");
    const double full = reporter.Time("BM_RepaintAndPresent");
    if (bare > 0 && full > 0) {
        std::printf("repaint and present / bare present: %.2f\n", full / bare);
    }
    TS_CloseScreen();
    benchmark::Shutdown();
    return 0;
}
