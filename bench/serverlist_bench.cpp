// The whole program on a private Xvfb display while its "Find Internet server" list polls a
// master search of 100 stand-in game servers, all inside a private network namespace: the
// program's CPU time as a share of one core over the search, against the same program idling
// on its main menu for as long. The desktop repaints after every 1 ms tick, so the search
// figure is mostly the cost of a frame.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_process.h"
#include "common/platform.h"
#include "tests/support/net_namespace.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int SERVERS = 100;

using ost_bench::CpuSeconds;
using ost_bench::Spawn;
using ost_bench::Wait;

std::size_t LineCount(const std::string& path) {
    std::ifstream in(path);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);) {
        ++lines;
    }
    return lines;
}

class Session {
  public:
    bool Start(std::string* error) {
        char pattern[] = "/tmp/ost-serverlist-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            *error = "no temporary directory";
            return false;
        }
        root_ = pattern;
        fs::create_directories(root_ / "data");
        fs::create_directories(root_ / "home");
        log_ = (root_ / "queries.log").string();

        master_ = std::make_unique<ost_test::StandInServer>(
            "master", std::vector<std::string>{"--bind", "127.0.0.1:2342"});
        servers_ = std::make_unique<ost_test::StandInServer>(
            "game", std::vector<std::string>{"--count", std::to_string(SERVERS), "--register",
                                             "127.0.0.1:2342", "--log", log_});
        if (!master_->ready() || servers_->ports().size() != SERVERS) {
            *error = "the stand-in servers did not start";
            return false;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            *error = "no pipe";
            return false;
        }
        xvfb_ =
            Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                  Environment(), fds[1]);
        close(fds[1]);
        char number[16] = {};
        const ssize_t got = xvfb_ > 0 ? read(fds[0], number, sizeof number - 1) : -1;
        close(fds[0]);
        if (got <= 0) {
            *error = "Xvfb did not start";
            return false;
        }
        display_ = std::string(":") + std::to_string(std::atoi(number));

        const fs::path bench_dir = fs::path(PL_OwnExecutablePath()).parent_path();
        program_ = Spawn({(bench_dir.parent_path() / "ostrelind-setup").string(), "-game", "doom"},
                         Environment());
        if (program_ < 0) {
            *error = "the program did not start";
            return false;
        }
        // The window with a title: SDL may destroy the first window it made (to make one for
        // OpenGL), and start-up names the window once the main menu is up.
        const std::string pid = std::to_string(program_);
        window_ = Output("timeout 30 sh -c 'while kill -0 " + pid + " 2>/dev/null" +
                         "; do for w in $(xdotool search --onlyvisible --pid " + pid +
                         " 2>/dev/null); do [ -n \"$(xdotool getwindowname $w 2>/dev/null)\" ] "
                         "&& echo $w && exit; done; sleep 0.05; done'");
        if (window_.empty()) {
            *error = "the program's window did not appear";
            return false;
        }
        Output("xdotool windowfocus --sync " + window_);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return true;
    }

    ~Session() {
        for (pid_t pid : {program_, xvfb_}) {
            if (pid > 0) {
                kill(pid, SIGTERM);
                Wait(pid);
            }
        }
        servers_.reset();
        master_.reset();
        if (!root_.empty()) {
            std::error_code ignored;
            fs::remove_all(root_, ignored);
        }
    }

    pid_t program() const { return program_; }
    std::size_t Queries() const { return LineCount(log_); }

    void Keys(const std::string& keys) {
        Output("xdotool key --clearmodifiers --delay 100 " + keys);
    }

  private:
    std::vector<std::string> Environment() const {
        std::vector<std::string> env;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            if (name != "DISPLAY" && name != "SDL_VIDEODRIVER" && name != "XDG_DATA_HOME" &&
                name != "HOME" && name != "WAYLAND_DISPLAY") {
                env.push_back(text);
            }
        }
        env.push_back("XDG_DATA_HOME=" + (root_ / "data").string());
        env.push_back("HOME=" + (root_ / "home").string());
        if (!display_.empty()) {
            env.push_back("DISPLAY=" + display_);
        }
        return env;
    }

    // The first line a shell command prints, run on the session's display.
    std::string Output(const std::string& command) const {
        const std::string line = "DISPLAY=" + display_ + " " + command;
        FILE* pipe = popen(line.c_str(), "r");
        if (pipe == nullptr) {
            return "";
        }
        char buffer[256] = {};
        std::string text = std::fgets(buffer, sizeof buffer, pipe) != nullptr ? buffer : "";
        pclose(pipe);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        return text;
    }

    fs::path root_;
    std::string log_;
    std::string display_;
    std::string window_;
    pid_t xvfb_ = -1;
    pid_t program_ = -1;
    std::unique_ptr<ost_test::StandInServer> master_;
    std::unique_ptr<ost_test::StandInServer> servers_;
};

Session* g_session = nullptr;

// From the main menu: "Join a Network Game" (the ninth button), then "Find server on
// Internet..." (below the focused address box); the search runs until every server has been
// asked and has answered. The idle figure is the program on its main menu for as long.
void BM_ServerListPollingMasterSearch(benchmark::State& state) {
    Session& session = *g_session;
    double search_share = 0;
    double idle_share = 0;
    double search_seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        const double idle_cpu = CpuSeconds(session.program());
        const auto idle_start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const double idle_wall = std::chrono::duration<double>(Clock::now() - idle_start).count();
        idle_share += (CpuSeconds(session.program()) - idle_cpu) / idle_wall;

        // The main menu keeps "Join a Network Game" selected after the first run.
        if (runs++ == 0) {
            session.Keys("Down Down Down Down Down Down Down Down");
        }
        session.Keys("Return Down");
        const std::size_t asked = session.Queries();
        const double cpu = CpuSeconds(session.program());
        const auto start = Clock::now();
        session.Keys("Return");
        while (session.Queries() < asked + SERVERS) {
            if (Clock::now() - start > std::chrono::seconds(30)) {
                state.SkipWithError("the servers were not all asked");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The last answer on its way back.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        search_share += (CpuSeconds(session.program()) - cpu) / wall;
        search_seconds += wall;
        state.SetIterationTime(wall);
        // Back to the main menu.
        session.Keys("Escape Escape");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    state.counters["search_s"] = search_seconds / runs;
    state.counters["search_cpu_pct"] = 100 * search_share / runs;
    state.counters["idle_cpu_pct"] = 100 * idle_share / runs;
}

BENCHMARK(BM_ServerListPollingMasterSearch)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0) {
        std::fputs("serverlist_bench: skipped, it needs Xvfb and xdotool\n", stderr);
        return 0;
    }
    if (!ost_test::EnterNetNamespace({})) {
        std::fputs("serverlist_bench: skipped, it needs a private network namespace\n", stderr);
        return 0;
    }
    Session session;
    std::string error;
    if (!session.Start(&error)) {
        std::fprintf(stderr, "serverlist_bench: %s\n", error.c_str());
        return 1;
    }
    g_session = &session;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
