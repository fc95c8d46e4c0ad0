// A full repaint of a busy 80 x 25 screen and its present, and a repaint in which nothing
// changed, each against a bare present of the same surface (texture from the surface, clear,
// copy, present) measured in the same run. CPU time, since under X11 every present waits for
// the display; the last line gives the ratios of the medians.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "textscreen/draw.h"
#include "textscreen/screen.h"

namespace {

// Fixed, so that the blinking line keeps one phase while a frame is repeated.
std::uint32_t FixedClock() {
    return 1000;
}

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

// Every frame differs from the one before in every cell.
void BM_BusyFrame(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        PaintBusyScreen(++frame);
        TS_PresentScreen();
    }
}

// The same busy screen painted again, as after a mouse move or a tick that changed nothing.
void BM_UnchangedFrame(benchmark::State& state) {
    PaintBusyScreen(1);
    TS_PresentScreen();
    for (auto _ : state) {
        PaintBusyScreen(1);
        TS_PresentScreen();
    }
}

// A list's page turned: the rows of a pane inside the busy screen change, the rest stays, as at
// each Page Down through a long list.
void BM_PageFrame(benchmark::State& state) {
    int page = 0;
    for (auto _ : state) {
        PaintBusyScreen(1);
        ++page;
        TS_SetBackground(TS_COLOR_BLUE, 0);
        TS_SetForeground(TS_COLOR_BRIGHT_WHITE);
        for (int row = 6; row < 21; ++row) {
            TS_MoveCursor(3, row);
            char line[128];
            std::snprintf(line, sizeof line, "%-5d server %-40d %6d ms  Doom  4/8 ",
                          page * 15 + row, page * 7 + row, (page * 13 + row) % 500);
            TS_DrawText(line);
        }
        TS_PresentScreen();
    }
}

constexpr int kRepetitions = 7;
BENCHMARK(BM_BarePresent)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(BM_PageFrame)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

// Keeps each benchmark's median CPU time so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Without colours, so that the ratio line is the last line exactly as printed.
    RatioReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        // A single run (--benchmark_repetitions=1) stands for its own median.
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.aggregate_name == "median" ||
                (run.run_type == Run::RT_Iteration && times_.count(name) == 0)) {
                times_[name] = run.GetAdjustedCPUTime();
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
    TS_SetClock(FixedClock);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.Time("BM_BarePresent");
    const double busy = reporter.Time("BM_BusyFrame");
    const double unchanged = reporter.Time("BM_UnchangedFrame");
    TS_SetClock(nullptr);
    TS_CloseScreen();
    benchmark::Shutdown();
    if (bare <= 0) {
        std::fprintf(stderr, "no bare-present time to compare with\n");
        return 1;
    }
    std::fflush(stdout);
    std::printf("frame ratios: busy %.2f, unchanged %.2f\n", busy / bare, unchanged / bare);
    return 0;
}
