// Start-up of the whole program to its first presented main-menu frame, against a minimal SDL
// program that opens a window of the same size and presents once; and the CPU time and wake-ups
// of the program idling on its main menu, against the minimal program idling in SDL_WaitEvent,
// on that display and on SDL's dummy driver (with resident memory at the start and the end).
// Both run as whole processes, on a private Xvfb display when Xvfb is there (else on SDL's
// dummy driver), with a preloaded probe that notes (and may end the process at) the first
// SDL_RenderPresent or window-surface update.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_process.h"
#include "common/platform.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kIdleTime = std::chrono::seconds(10);

using ost_bench::ReadDisplayNumber;
using ost_bench::Spawn;
using ost_bench::Wait;

// CPU time in ms, the number of times the process went to sleep and was woken, and its resident
// memory in kB.
struct ProcessUsage {
    double cpu_ms = 0;
    long wakeups = 0;
    long rss_kb = 0;
};

ProcessUsage ReadUsage(pid_t pid) {
    ProcessUsage usage;
    usage.cpu_ms = ost_bench::CpuSeconds(pid) * 1000.0;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
            usage.wakeups = std::stol(line.substr(line.find(':') + 1));
        } else if (line.rfind("VmRSS:", 0) == 0) {
            usage.rss_kb = std::stol(line.substr(line.find(':') + 1));
        }
    }
    return usage;
}

class Harness {
  public:
    static Harness& Get() {
        static Harness harness;
        return harness;
    }

    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }
    const std::string& driver() const { return driver_; }

    std::vector<std::string> ProgramArgs() const { return {program_, "-game", "doom"}; }
    std::vector<std::string> BaselineArgs(bool idle) const {
        std::vector<std::string> args = {baseline_, std::to_string(width_),
                                         std::to_string(height_)};
        if (idle) {
            args.push_back("--idle");
        }
        return args;
    }

    // Seconds from starting the process to the end of its first present, or nothing.
    std::optional<double> TimeToFirstFrame(const std::vector<std::string>& argv) {
        const Clock::time_point start = Clock::now();
        const pid_t pid = Spawn(argv, Environment(true));
        if (pid < 0 || Wait(pid) != 0) {
            return std::nullopt;
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    // What the process used while idling after its first frame (rss_kb: at the end), and its
    // resident memory when the idling began. dummy: on SDL's dummy driver whatever display
    // there is.
    std::optional<ProcessUsage> Idle(const std::vector<std::string>& argv, bool dummy = false,
                                     long* rss_at_start = nullptr) {
        fs::remove(probe_file_);
        const pid_t pid = Spawn(argv, Environment(false, dummy));
        if (pid < 0) {
            return std::nullopt;
        }
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        while (!fs::exists(probe_file_, ignored_) || fs::is_empty(probe_file_, ignored_)) {
            if (Clock::now() > deadline || waitpid(pid, nullptr, WNOHANG) == pid) {
                kill(pid, SIGKILL);
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Let the first burst of window-system events settle before counting.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const ProcessUsage before = ReadUsage(pid);
        if (rss_at_start != nullptr) {
            *rss_at_start = before.rss_kb;
        }
        std::this_thread::sleep_for(kIdleTime);
        const ProcessUsage after = ReadUsage(pid);
        kill(pid, SIGTERM);
        Wait(pid);
        return ProcessUsage{after.cpu_ms - before.cpu_ms, after.wakeups - before.wakeups,
                            after.rss_kb};
    }

  private:
    Harness() {
        const fs::path bench_dir = fs::path(PL_OwnExecutablePath()).parent_path();
        program_ = (bench_dir.parent_path() / "ostrelind-setup").string();
        baseline_ = (bench_dir.parent_path() / "tools" / "minimal_sdl_window").string();
        probe_ = (bench_dir / "libpresent_probe.so").string();
        for (const std::string& path : {program_, baseline_, probe_}) {
            if (!fs::exists(path)) {
                error_ = "missing " + path;
                return;
            }
        }
        char pattern[] = "/tmp/ost-startup-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            error_ = "no temporary directory";
            return;
        }
        root_ = pattern;
        fs::create_directories(root_ / "data");
        fs::create_directories(root_ / "home");
        probe_file_ = (root_ / "probe.txt").string();
        StartDisplay();

        // The program's window size, for the baseline.
        const pid_t pid = Spawn(ProgramArgs(), Environment(true));
        if (pid < 0 || Wait(pid) != 0 || !(std::ifstream(probe_file_) >> width_ >> height_)) {
            error_ = "the program did not present a frame on " + driver_;
            return;
        }
        ready_ = true;
    }

    ~Harness() {
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            Wait(xvfb_);
        }
        if (!root_.empty()) {
            fs::remove_all(root_, ignored_);
        }
    }

    // A private Xvfb that picks its own display number; SDL's dummy driver without one.
    void StartDisplay() {
        driver_ = "dummy";
        int fds[2];
        if (access("/usr/bin/Xvfb", X_OK) != 0 || pipe(fds) != 0) {
            return;
        }
        xvfb_ = Spawn(
            {"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
            {}, fds[1]);
        close(fds[1]);
        const int number = xvfb_ > 0 ? ReadDisplayNumber(fds[0]) : -1;
        close(fds[0]);
        if (number < 0) {
            return;
        }
        // Formatted apart and moved in: GCC 12's -O3 overlap check misreads a short literal
        // assigned or prepended to a std::string here.
        char name[24];
        std::snprintf(name, sizeof name, ":%d", number);
        display_ = std::string(name);
        driver_ = "x11 (Xvfb " + display_ + ")";
    }

    std::vector<std::string> Environment(bool exit_at_first_frame, bool dummy = false) const {
        std::vector<std::string> env;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            if (name != "DISPLAY" && name != "SDL_VIDEODRIVER" && name != "XDG_DATA_HOME" &&
                name != "HOME" && name != "LD_PRELOAD" && name.rfind("OST_", 0) != 0 &&
                name != "DOOMWADDIR" && name != "DOOMWADPATH" && name != "WAYLAND_DISPLAY") {
                env.push_back(text);
            }
        }
        if (display_.empty() || dummy) {
            env.push_back("SDL_VIDEODRIVER=dummy");
        } else {
            env.push_back("DISPLAY=" + display_);
        }
        env.push_back("XDG_DATA_HOME=" + (root_ / "data").string());
        env.push_back("HOME=" + (root_ / "home").string());
        env.push_back("LD_PRELOAD=" + probe_);
        env.push_back("OST_PROBE_FILE=" + probe_file_);
        if (exit_at_first_frame) {
            env.push_back("OST_PROBE_EXIT=1");
        }
        return env;
    }

    bool ready_ = false;
    std::string error_;
    std::string program_;
    std::string baseline_;
    std::string probe_;
    fs::path root_;
    std::string probe_file_;
    std::string display_;
    std::string driver_;
    pid_t xvfb_ = -1;
    int width_ = 0;
    int height_ = 0;
    mutable std::error_code ignored_;
};

// The harness, or null (the benchmark marked skipped) when it could not be set up.
Harness* ReadyHarness(benchmark::State& state) {
    Harness& harness = Harness::Get();
    if (!harness.ready()) {
        state.SkipWithError(harness.error().c_str());
        return nullptr;
    }
    return &harness;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    Harness* ready = ReadyHarness(state);
    if (ready == nullptr) {
        return;
    }
    Harness& harness = *ready;
    double program_total = 0;
    double baseline_total = 0;
    for (auto _ : state) {
        const std::optional<double> baseline =
            harness.TimeToFirstFrame(harness.BaselineArgs(false));
        const std::optional<double> program = harness.TimeToFirstFrame(harness.ProgramArgs());
        if (!baseline || !program) {
            state.SkipWithError("a process did not reach its first frame");
            return;
        }
        state.SetIterationTime(*program);
        program_total += *program;
        baseline_total += *baseline;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["program_ms"] = program_total * 1000 / n;
    state.counters["baseline_ms"] = baseline_total * 1000 / n;
    state.counters["ratio"] = program_total / baseline_total;
    state.SetLabel(harness.driver());
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_IdleOnMainMenu(benchmark::State& state) {
    Harness* ready = ReadyHarness(state);
    if (ready == nullptr) {
        return;
    }
    Harness& harness = *ready;
    for (auto _ : state) {
        const std::optional<ProcessUsage> program = harness.Idle(harness.ProgramArgs());
        const std::optional<ProcessUsage> baseline = harness.Idle(harness.BaselineArgs(true));
        if (!program || !baseline) {
            state.SkipWithError("a process did not reach its first frame");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(kIdleTime).count());
        state.counters["program_cpu_ms"] = program->cpu_ms;
        state.counters["baseline_cpu_ms"] = baseline->cpu_ms;
        state.counters["program_wakeups"] = static_cast<double>(program->wakeups);
        state.counters["baseline_wakeups"] = static_cast<double>(baseline->wakeups);
        state.counters["cpu_share"] =
            program->cpu_ms / 1000.0 / std::chrono::duration<double>(kIdleTime).count();
    }
    state.SetLabel(harness.driver());
}
BENCHMARK(BM_IdleOnMainMenu)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// The same on SDL's dummy driver, which has no native wait (the tests and benchmarks run on it):
// the program's CPU time against the minimal program's, and whether its memory stays flat.
void BM_IdleOnDummyDriver(benchmark::State& state) {
    Harness* ready = ReadyHarness(state);
    if (ready == nullptr) {
        return;
    }
    Harness& harness = *ready;
    for (auto _ : state) {
        long program_start = 0;
        long baseline_start = 0;
        const std::optional<ProcessUsage> program =
            harness.Idle(harness.ProgramArgs(), true, &program_start);
        const std::optional<ProcessUsage> baseline =
            harness.Idle(harness.BaselineArgs(true), true, &baseline_start);
        if (!program || !baseline) {
            state.SkipWithError("a process did not reach its first frame");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(kIdleTime).count());
        state.counters["program_cpu_ms"] = program->cpu_ms;
        state.counters["baseline_cpu_ms"] = baseline->cpu_ms;
        state.counters["cpu_ratio"] = baseline->cpu_ms > 0 ? program->cpu_ms / baseline->cpu_ms : 0;
        state.counters["program_rss_start_kb"] = static_cast<double>(program_start);
        state.counters["program_rss_end_kb"] = static_cast<double>(program->rss_kb);
        state.counters["baseline_rss_start_kb"] = static_cast<double>(baseline_start);
        state.counters["baseline_rss_end_kb"] = static_cast<double>(baseline->rss_kb);
    }
    state.SetLabel("dummy");
}
BENCHMARK(BM_IdleOnDummyDriver)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
