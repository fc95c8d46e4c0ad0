// The Internet search over 100 stand-in game servers registered with a stand-in master server,
// all on loopback inside a private network namespace. Figures:
// - the time from NET_SearchBeginInternet to the 100th answer against the protocol's own
//   floor (one query every 50 ms: the master's first, then the 100 servers'), and
// - the CPU time of the polling loop (one step, then a 1 ms wait, as the desktop's ticker
//   runs it) as a share of one core, against a loop of the same pace that only polls an idle
//   socket, measured for as long in the same run.
#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "common/m_argv.h"
#include "net/net_query.h"
#include "tests/support/net_namespace.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int SERVERS = 100;
constexpr double FLOOR_MS = SERVERS * static_cast<double>(NET_QUERY_INTERVAL);

std::unique_ptr<ost_test::StandInServer> g_master;
std::unique_ptr<ost_test::StandInServer> g_servers;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void Counted(NetAddress*, const ServerInfo*, unsigned, void* user_data) {
    ++*static_cast<int*>(user_data);
}

void Pace() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// CPU share of a loop that polls an idle socket once a millisecond for `seconds`.
double BaselineCpuShare(double seconds) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    const double cpu_start = CpuSeconds();
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    char buffer[1500];
    while (Clock::now() < end) {
        benchmark::DoNotOptimize(recv(fd, buffer, sizeof buffer, MSG_DONTWAIT));
        Pace();
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    close(fd);
    return (CpuSeconds() - cpu_start) / wall;
}

void BM_InternetSearch100Servers(benchmark::State& state) {
    double search_ms = 0;
    double cpu_share = 0;
    double baseline_share = 0;
    for (auto _ : state) {
        int answers = 0;
        const double cpu_start = CpuSeconds();
        const auto start = Clock::now();
        if (!NET_SearchBeginInternet()) {
            state.SkipWithError("the master server's name does not resolve");
            return;
        }
        while (answers < SERVERS && NET_MasterQuery(Counted, &answers)) {
            Pace();
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = CpuSeconds() - cpu_start;
        if (answers < SERVERS) {
            state.SkipWithError("the search ended before every server answered");
            return;
        }
        state.SetIterationTime(wall);
        search_ms += wall * 1000;
        cpu_share += cpu / wall;
        baseline_share += BaselineCpuShare(wall);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["search_ms"] = search_ms / runs;
    state.counters["floor_ms"] = FLOOR_MS;
    state.counters["over_floor_ms"] = search_ms / runs - FLOOR_MS;
    state.counters["time_ratio"] = search_ms / runs / FLOOR_MS;
    state.counters["cpu_share_pct"] = 100 * cpu_share / runs;
    state.counters["baseline_cpu_share_pct"] = 100 * baseline_share / runs;
    state.counters["cpu_ratio"] = cpu_share / baseline_share;
}

BENCHMARK(BM_InternetSearch100Servers)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!ost_test::EnterNetNamespace({})) {
        std::fputs("net_search_bench: skipped, it needs a private network namespace\n", stderr);
        return 0;
    }
    M_SetArgs(std::vector<std::string>{"net_search_bench"});
    g_master = std::make_unique<ost_test::StandInServer>(
        "master", std::vector<std::string>{"--bind", "127.0.0.1:2342"});
    g_servers = std::make_unique<ost_test::StandInServer>(
        "game", std::vector<std::string>{"--count", std::to_string(SERVERS), "--register",
                                         "127.0.0.1:2342"});
    if (!g_master->ready() || g_servers->ports().size() != SERVERS) {
        std::fputs("net_search_bench: the stand-in servers did not start\n", stderr);
        return 1;
    }
    // The program's clock has long been running when a player searches.
    NET_SearchClock();
    std::this_thread::sleep_for(std::chrono::milliseconds(NET_QUERY_INTERVAL));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_servers.reset();
    g_master.reset();
    return 0;
}
