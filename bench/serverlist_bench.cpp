// The whole program on a private Xvfb display while its "Find Internet server" list polls a
// master search of 10, 100 and 1000 stand-in game servers, all inside a private network
// namespace: the program's CPU time over each search against an event-driven bare client of the
// same protocol (plain sockets, no screen) searching the same servers, and the CPU of one Page
// Down through the finished list at 10 and at 1000 rows. The last line gives the ratios:
// the program over the bare client at 100 and 1000 servers, the program's CPU per server at
// 1000 over that at 100, and a Page Down at 1000 rows over one at 10.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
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

// Page Down is pressed in rounds, and a round's CPU per press counts: the middle one of them,
// so that a round that a stray wake-up of the machine fell into does not.
constexpr int PAGE_DOWN_ROUNDS = 5;
constexpr int PAGE_DOWNS_PER_ROUND = 20;

using ost_bench::CpuSeconds;
using ost_bench::Spawn;
using ost_bench::Wait;

// A stand-in server's log: one datagram a line, "<ms> <type> <from>", the times on the
// machine's monotonic clock.
struct LoggedDatagram {
    long long ms;
    unsigned type;
};

std::vector<LoggedDatagram> ReadLog(const std::string& path) {
    std::ifstream in(path);
    std::vector<LoggedDatagram> lines;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        LoggedDatagram datagram{};
        if (fields >> datagram.ms >> datagram.type) {
            lines.push_back(datagram);
        }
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
        master_log_ = (root_ / "master.log").string();
        int fds[2];
        if (pipe(fds) != 0) {
            *error = "no pipe";
            return false;
        }
        const std::string xvfb_errors = (root_ / "xvfb.err").string();
        xvfb_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                       "-nolock"},
                      Environment(), fds[1], xvfb_errors.c_str());
        close(fds[1]);
        const int number = xvfb_ > 0 ? ost_bench::ReadDisplayNumber(fds[0]) : -1;
        close(fds[0]);
        if (number < 0) {
            *error = "Xvfb did not start";
            return false;
        }
        display_ = std::string(":") + std::to_string(number);

        const fs::path bench_dir = fs::path(PL_OwnExecutablePath()).parent_path();
        const std::string program_errors = (root_ / "program.err").string();
        program_ = Spawn({(bench_dir.parent_path() / "ostrelind-setup").string(), "-game", "doom"},
                         Environment(), -1, program_errors.c_str());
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
            // What became of the program and the X server, for whoever meets this.
            *error = "the program's window did not appear; the program " +
                     Fate(program_, program_errors) + "; Xvfb on " + display_ + " " +
                     Fate(xvfb_, xvfb_errors);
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

    // A master at 127.0.0.1:2342 (the built-in name's address here) and count servers
    // registered with it, in place of the last ones.
    bool Servers(int count) {
        servers_.reset();
        master_.reset();
        master_ = std::make_unique<ost_test::StandInServer>(
            "master", std::vector<std::string>{"--bind", "127.0.0.1:2342", "--log", master_log_});
        servers_ = std::make_unique<ost_test::StandInServer>(
            "game", std::vector<std::string>{"--count", std::to_string(count), "--register",
                                             "127.0.0.1:2342", "--log", log_});
        return master_->ready() && servers_->ports().size() == static_cast<std::size_t>(count);
    }

    pid_t program() const { return program_; }
    // The servers' log lines so far, read on from where the last count stopped: the count is
    // asked for every few milliseconds while the program searches, and must cost it nothing.
    std::size_t Queries() {
        if (!queries_in_.is_open()) {
            queries_in_.open(log_, std::ios::binary);
        }
        queries_in_.clear();
        char buffer[4096];
        while (queries_in_.read(buffer, sizeof buffer) || queries_in_.gcount() > 0) {
            queries_ +=
                static_cast<std::size_t>(std::count(buffer, buffer + queries_in_.gcount(), '\n'));
        }
        return queries_;
    }

    // The search's own time, from the master's receipt of its request to the last server's
    // receipt of its query, by the servers' clocks (the desktop's own latencies left out); the
    // search began after the master had logged masters_before datagrams and the servers
    // asked_before.
    double SearchSeconds(std::size_t masters_before, std::size_t asked_before) const {
        const std::vector<LoggedDatagram> master = ReadLog(master_log_);
        const std::vector<LoggedDatagram> asked = ReadLog(log_);
        long long begun = -1;
        for (std::size_t i = masters_before; i < master.size() && begun < 0; ++i) {
            if (master[i].type == 2) {
                begun = master[i].ms;
            }
        }
        if (begun < 0 || asked.size() <= asked_before) {
            return 0;
        }
        return static_cast<double>(asked.back().ms - begun) / 1000.0;
    }
    std::size_t MasterDatagrams() const { return ReadLog(master_log_).size(); }

    void Keys(const std::string& keys, int delay_ms = 100) {
        Output("xdotool key --clearmodifiers --delay " + std::to_string(delay_ms) + " " + keys);
    }

  private:
    // Whether the child still runs or how it ended, and the end of its error output; a child
    // that ended is reaped.
    static std::string Fate(pid_t& child, const std::string& errors_path) {
        int status = 0;
        const pid_t ended = waitpid(child, &status, WNOHANG);
        std::string fate = ended == 0 ? "still runs" : "ended";
        if (ended == child) {
            child = -1;
            fate += WIFEXITED(status) ? " with status " + std::to_string(WEXITSTATUS(status))
                                      : " by signal " + std::to_string(WTERMSIG(status));
        }
        std::ifstream errors(errors_path);
        std::string said((std::istreambuf_iterator<char>(errors)),
                         std::istreambuf_iterator<char>());
        said = said.substr(said.size() > 600 ? said.size() - 600 : 0);
        return fate + ", its errors: " + (said.empty() ? "none" : "\n" + said);
    }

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
    std::ifstream queries_in_;
    std::size_t queries_ = 0;
    std::string master_log_;
    std::string display_;
    std::string window_;
    pid_t xvfb_ = -1;
    pid_t program_ = -1;
    std::unique_ptr<ost_test::StandInServer> master_;
    std::unique_ptr<ost_test::StandInServer> servers_;
};

Session* g_session = nullptr;

// What each search cost, by server count, for the ratio line.
std::map<int, double> g_program_cpu;
std::map<int, double> g_bare_cpu;
std::map<int, double> g_page_down_cpu;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The protocol as an event-driven client speaks it: the master's list, then one query every
// 50 ms in the list's order, sleeping in poll until a datagram or the next send is due. Ends
// once every listed server has answered; false after a minute.
bool BareSearch(int servers) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in master{};
    master.sin_family = AF_INET;
    master.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    master.sin_port = htons(2342);
    const auto send_type = [&](const sockaddr_in& to, unsigned type) {
        const char bytes[2] = {static_cast<char>(type >> 8), static_cast<char>(type & 0xff)};
        sendto(fd, bytes, sizeof bytes, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    };
    send_type(master, 2);
    send_type(master, 11);
    auto last_send = Clock::now();
    const auto give_up = last_send + std::chrono::minutes(1);
    std::vector<sockaddr_in> targets;
    std::set<std::pair<std::uint32_t, std::uint16_t>> listed;
    std::set<std::pair<std::uint32_t, std::uint16_t>> answered;
    std::size_t next = 0;
    while (answered.size() < static_cast<std::size_t>(servers) && Clock::now() < give_up) {
        const auto due = last_send + std::chrono::milliseconds(50);
        int timeout = 1000;
        if (next < targets.size()) {
            timeout = static_cast<int>(std::max<long long>(
                0, std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count()));
        }
        pollfd waiting{fd, POLLIN, 0};
        if (poll(&waiting, 1, timeout) > 0) {
            char buffer[1500];
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const ssize_t got =
                recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
            const unsigned type = got >= 2 ? (static_cast<unsigned char>(buffer[0]) << 8) |
                                                 static_cast<unsigned char>(buffer[1])
                                           : 0;
            if (type == 3) {
                for (ssize_t at = 2; at < got;) {
                    const std::string entry(buffer + at);
                    at += static_cast<ssize_t>(entry.size()) + 1;
                    const std::size_t colon = entry.find(':');
                    sockaddr_in to{};
                    to.sin_family = AF_INET;
                    to.sin_port = htons(static_cast<std::uint16_t>(
                        colon == std::string::npos ? 2342 : std::atoi(entry.c_str() + colon + 1)));
                    if (inet_pton(AF_INET, entry.substr(0, colon).c_str(), &to.sin_addr) == 1 &&
                        listed.insert({to.sin_addr.s_addr, to.sin_port}).second) {
                        targets.push_back(to);
                    }
                }
            } else if (type == 14) {
                answered.insert({from.sin_addr.s_addr, from.sin_port});
            }
        }
        if (next < targets.size() && Clock::now() >= due) {
            send_type(targets[next++], 13);
            last_send = Clock::now();
        }
    }
    close(fd);
    return answered.size() >= static_cast<std::size_t>(servers);
}

// The bare client's CPU over one search, run in a child of its own so that its time is its own.
double BareSearchCpu(int servers, bool* ok) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(BareSearch(servers) ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    *ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_BareClientSearch(benchmark::State& state) {
    const int servers = static_cast<int>(state.range(0));
    if (!g_session->Servers(servers)) {
        state.SkipWithError("the stand-in servers did not start");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        bool ok = false;
        cpu = BareSearchCpu(servers, &ok);
        if (!ok) {
            state.SkipWithError("the bare client did not hear every server");
            return;
        }
        state.SetIterationTime(Seconds(Clock::now() - start));
    }
    g_bare_cpu[servers] = cpu;
    state.counters["cpu_ms"] = 1000 * cpu;
}

// From the main menu: "Join a Network Game" (the ninth button), then "Find server on
// Internet..." (below the focused address box); the search runs until every server has been
// asked and has answered. At 10 and 1000 servers, Page Down then runs through the list.
void BM_ProgramSearch(benchmark::State& state) {
    Session& session = *g_session;
    const int servers = static_cast<int>(state.range(0));
    if (!session.Servers(servers)) {
        state.SkipWithError("the stand-in servers did not start");
        return;
    }
    static bool on_join_button = false;
    double cpu = 0;
    double search = 0;
    for (auto _ : state) {
        if (!on_join_button) {
            session.Keys("Down Down Down Down Down Down Down Down");
            on_join_button = true;
        }
        session.Keys("Return Down");
        const std::size_t asked = session.Queries();
        const std::size_t masters = session.MasterDatagrams();
        const double cpu_before = CpuSeconds(session.program());
        const auto start = Clock::now();
        session.Keys("Return");
        while (session.Queries() < asked + static_cast<std::size_t>(servers)) {
            if (Clock::now() - start > std::chrono::seconds(120)) {
                state.SkipWithError("the servers were not all asked");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The last answer on its way back.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        state.SetIterationTime(Seconds(Clock::now() - start));
        cpu = CpuSeconds(session.program()) - cpu_before;
        search = session.SearchSeconds(masters, asked);
        if (servers == 10 || servers == 1000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            std::string keys;
            for (int i = 0; i < PAGE_DOWNS_PER_ROUND; ++i) {
                keys += " Next";
            }
            std::vector<double> rounds;
            for (int round = 0; round < PAGE_DOWN_ROUNDS; ++round) {
                const double pages_before = CpuSeconds(session.program());
                session.Keys(keys, 30);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                rounds.push_back((CpuSeconds(session.program()) - pages_before) /
                                 PAGE_DOWNS_PER_ROUND);
            }
            std::sort(rounds.begin(), rounds.end());
            g_page_down_cpu[servers] = rounds[rounds.size() / 2];
            state.counters["pagedown_ms"] = 1000 * g_page_down_cpu[servers];
        }
        // Back to the main menu.
        session.Keys("Escape Escape");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    g_program_cpu[servers] = cpu;
    state.counters["cpu_ms"] = 1000 * cpu;
    // The protocol's floor: the master's request and then one query each 50 ms.
    state.counters["wall_over_floor"] = search / (servers * 0.05);
}

// One search of each size, timed by its own clock.
void SearchSizes(benchmark::internal::Benchmark* search) {
    search->Arg(10)->Arg(100)->Arg(1000)->Iterations(1)->UseManualTime();
    search->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_BareClientSearch)->Apply(SearchSizes);
BENCHMARK(BM_ProgramSearch)->Apply(SearchSizes);

double Ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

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
    // The X server's sockets in a directory of the namespace's own, and no lock file: X servers
    // of other runs on this machine can neither take its display nor remove its socket.
    mkdir("/tmp/.X11-unix", 01777);
    if (mount("tmpfs", "/tmp/.X11-unix", "tmpfs", 0, "mode=1777") != 0) {
        std::fputs("serverlist_bench: skipped, it needs a private X socket directory\n", stderr);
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
    std::printf("serverlist ratios: cpu100 %.2f, cpu1000 %.2f, growth %.2f, pagedown %.2f\n",
                Ratio(g_program_cpu[100], g_bare_cpu[100]),
                Ratio(g_program_cpu[1000], g_bare_cpu[1000]),
                Ratio(g_program_cpu[1000] / 1000, g_program_cpu[100] / 100),
                Ratio(g_page_down_cpu[1000], g_page_down_cpu[10]));
    return 0;
}
