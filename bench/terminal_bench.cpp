// The terminal screen on a pseudo-terminal: bytes written and CPU time per frame, for a frame
// in which one cell changed and for a full repaint, each against writing the same cells once
// with plain stdio (cursor moves, colours and UTF-8 characters) to the same terminal; and the
// CPU time a desktop with a 1 ms ticker (as the server search runs) uses over 200 ticks, against
// the SDL screen on the dummy driver and a bare 1 ms poll loop. The last lines give the ratios.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "textscreen/codepage.h"
#include "textscreen/desktop.h"
#include "textscreen/draw.h"
#include "textscreen/screen.h"
#include "textscreen/utf8.h"
#include "textscreen/window.h"

namespace {

std::atomic<long long> bytes_read{0};
std::atomic<bool> draining{true};
int master_fd = -1;
std::FILE* plain = nullptr;

// Reads everything the program writes to the terminal, as a terminal would.
void Drain() {
    char buffer[65536];
    while (draining) {
        pollfd input{master_fd, POLLIN, 0};
        if (poll(&input, 1, 50) > 0) {
            const ssize_t n = read(master_fd, buffer, sizeof buffer);
            if (n > 0) {
                bytes_read += n;
            }
        }
    }
}

// The bytes the terminal got since start, once it has had them all.
long long BytesSince(long long start) {
    long long last = -1;
    while (last != bytes_read) {
        last = bytes_read;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return last - start;
}

std::uint32_t FixedClock() {
    return 1000;
}

// Every cell outside the window changes from one frame to the next.
void PaintBusyScreen(int frame) {
    TS_ResetClip();
    for (int row = 0; row < TS_SCREEN_H; ++row) {
        TS_SetBackground((row + frame) % 8, 0);
        TS_SetForeground((row * 3 + frame) % 16);
        TS_MoveCursor(0, row);
        for (int column = 0; column < TS_SCREEN_W; ++column) {
            // Not the last frame moved along a row, which a terminal could shift in place.
            const int index = row * TS_SCREEN_W + column;
            TS_EmitGlyph(static_cast<std::uint8_t>(32 + ((index * 7) ^ (frame * 29)) % 224));
        }
    }
    TS_SetBackground(TS_COLOR_BLUE, 0);
    TS_DrawFrame("Busy window", 4, 2, 40, 14);
    TS_SetForeground(TS_COLOR_BRIGHT_WHITE);
    for (int row = 3; row < 15; ++row) {
        TS_MoveCursor(6, row);
        TS_DrawText("Déjà vu: ½ £ ░▒▓ ╔═╗ text");
    }
}

// One cell as plain stdio writes it: where (when asked), its colours when they differ from the
// cell written before, and its character.
int plain_attribute = -1;
void PutPlainCell(int index, bool move) {
    const std::uint8_t* cells = TS_CellBuffer();
    const std::uint8_t attribute = cells[index * 2 + 1];
    if (move) {
        std::fprintf(plain, "\033[%d;%dH", index / TS_SCREEN_W + 1, index % TS_SCREEN_W + 1);
    }
    if (attribute != plain_attribute) {
        std::fprintf(plain, "\033[%d;%dm", 30 + (attribute & 7) + ((attribute & 8) ? 60 : 0),
                     40 + ((attribute >> 4) & 7));
        plain_attribute = attribute;
    }
    char text[5] = {};
    TS_Utf8Put(text, TS_CodePageUnicode(cells[index * 2]));
    std::fputs(text, plain);
}

void ReportBytes(benchmark::State& state, long long start) {
    state.counters["bytes_per_frame"] =
        static_cast<double>(BytesSince(start)) / static_cast<double>(state.iterations());
}

void BM_TerminalOneCell(benchmark::State& state) {
    PaintBusyScreen(1);
    TS_PresentScreen();
    const long long start = bytes_read + BytesSince(bytes_read);
    std::uint8_t* cells = TS_CellBuffer();
    for (auto _ : state) {
        cells[(12 * TS_SCREEN_W + 40) * 2] ^= 1;
        TS_PresentScreen();
    }
    ReportBytes(state, start);
}

void BM_StdioOneCell(benchmark::State& state) {
    PaintBusyScreen(1);
    const long long start = bytes_read + BytesSince(bytes_read);
    std::uint8_t* cells = TS_CellBuffer();
    for (auto _ : state) {
        cells[(12 * TS_SCREEN_W + 40) * 2] ^= 1;
        PutPlainCell(12 * TS_SCREEN_W + 40, true);
        std::fflush(plain);
    }
    ReportBytes(state, start);
}

void BM_TerminalFullRepaint(benchmark::State& state) {
    int frame = 0;
    PaintBusyScreen(frame);
    TS_PresentScreen();
    const long long start = bytes_read + BytesSince(bytes_read);
    for (auto _ : state) {
        PaintBusyScreen(++frame);
        TS_PresentScreen();
    }
    ReportBytes(state, start);
}

void BM_StdioFullRepaint(benchmark::State& state) {
    int frame = 0;
    const long long start = bytes_read + BytesSince(bytes_read);
    for (auto _ : state) {
        PaintBusyScreen(++frame);
        for (int index = 0; index < TS_SCREEN_W * TS_SCREEN_H; ++index) {
            PutPlainCell(index, index % TS_SCREEN_W == 0);
        }
        std::fflush(plain);
    }
    ReportBytes(state, start);
}

constexpr int kTicks = 200;

struct TickCount {
    int left = kTicks;
    TsWindow* window = nullptr;
};

// A search's ticker that finds nothing new: it only asks to be called again in 1 ms.
void QuietTick(void* data) {
    auto* count = static_cast<TickCount*>(data);
    TS_TickChangedNothing();
    if (--count->left == 0) {
        TS_DismissWindow(count->window);
    }
}

void RunTicker() {
    TickCount count;
    count.window = TS_ShowMessage("Searching", "Looking for servers...");
    TS_SetWindowTicker(count.window, QuietTick, &count, 1);
    TS_RunDesktop();
}

void BM_TerminalTicker(benchmark::State& state) {
    for (auto _ : state) {
        RunTicker();
    }
}

void BM_SdlTicker(benchmark::State& state) {
    TS_CloseScreen();
    TS_ChooseBackend("sdl");
    if (!TS_OpenScreen()) {
        state.SkipWithError("the SDL screen did not open");
        return;
    }
    for (auto _ : state) {
        RunTicker();
    }
    TS_CloseScreen();
    TS_ChooseBackend("terminal");
    TS_OpenScreen();
}

void BM_BarePollTicker(benchmark::State& state) {
    for (auto _ : state) {
        for (int tick = 0; tick < kTicks; ++tick) {
            pollfd input{STDIN_FILENO, POLLIN, 0};
            poll(&input, 1, 1);
        }
    }
}

constexpr int kRepetitions = 5;
BENCHMARK(BM_TerminalOneCell)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(BM_StdioOneCell)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(BM_TerminalFullRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(BM_StdioFullRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(BM_TerminalTicker)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_SdlTicker)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_BarePollTicker)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// Keeps each benchmark's median CPU time and bytes per frame for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.aggregate_name == "median" ||
                (run.run_type == Run::RT_Iteration && times_.count(name) == 0)) {
                times_[name] = run.GetAdjustedCPUTime();
                const auto bytes = run.counters.find("bytes_per_frame");
                if (bytes != run.counters.end()) {
                    bytes_[name] = bytes->second.value;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const { return Find(times_, name); }
    double Bytes(const std::string& name) const { return Find(bytes_, name); }

  private:
    static double Find(const std::map<std::string, double>& values, const std::string& name) {
        const auto it = values.find(name);
        return it == values.end() ? 0 : it->second;
    }
    std::map<std::string, double> times_;
    std::map<std::string, double> bytes_;
};

double Ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    master_fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_fd < 0 || grantpt(master_fd) != 0 || unlockpt(master_fd) != 0) {
        std::perror("no pseudo-terminal");
        return 1;
    }
    const int terminal = open(ptsname(master_fd), O_RDWR | O_NOCTTY);
    winsize size{};
    size.ws_col = TS_SCREEN_W;
    size.ws_row = TS_SCREEN_H;
    ioctl(terminal, TIOCSWINSZ, &size);
    // The table goes where standard output went; the program's standard input and output are
    // the pseudo-terminal.
    const int real_out = dup(STDOUT_FILENO);
    dup2(terminal, STDIN_FILENO);
    dup2(terminal, STDOUT_FILENO);
    plain = fdopen(dup(terminal), "w");
    std::thread drain(Drain);
    std::ofstream table("/proc/self/fd/" + std::to_string(real_out));

    int status = 0;
    if (!TS_ChooseBackend("terminal") || !TS_OpenScreen()) {
        std::fprintf(stderr, "Failed to initialize the terminal screen\n");
        status = 1;
    } else {
        TS_SetClock(FixedClock);
        RatioReporter reporter;
        reporter.SetOutputStream(&table);
        reporter.SetErrorStream(&table);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        TS_SetClock(nullptr);
        TS_CloseScreen();
        table << "bytes per frame: one cell "
              << Ratio(reporter.Bytes("BM_TerminalOneCell"), reporter.Bytes("BM_StdioOneCell"))
              << " (" << reporter.Bytes("BM_TerminalOneCell") << " against "
              << reporter.Bytes("BM_StdioOneCell") << "), full repaint "
              << Ratio(reporter.Bytes("BM_TerminalFullRepaint"),
                       reporter.Bytes("BM_StdioFullRepaint"))
              << " (" << reporter.Bytes("BM_TerminalFullRepaint") << " against "
              << reporter.Bytes("BM_StdioFullRepaint") << ")\n";
        table << "CPU per frame: one cell "
              << Ratio(reporter.Time("BM_TerminalOneCell"), reporter.Time("BM_StdioOneCell"))
              << ", full repaint "
              << Ratio(reporter.Time("BM_TerminalFullRepaint"),
                       reporter.Time("BM_StdioFullRepaint"))
              << "\n";
        table << "CPU over a 1 ms ticker: against the SDL screen "
              << Ratio(reporter.Time("BM_TerminalTicker"), reporter.Time("BM_SdlTicker"))
              << ", against a bare poll loop "
              << Ratio(reporter.Time("BM_TerminalTicker"), reporter.Time("BM_BarePollTicker"))
              << std::endl;
    }
    draining = false;
    drain.join();
    benchmark::Shutdown();
    return status;
}
