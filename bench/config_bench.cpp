// Loading and saving both configuration files of Hexen, the game with the most settings, against
// reading and writing the same bytes with plain stdio in the same run. Each iteration times both,
// so the ratio counters compare like with like on a noisy machine.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "common/m_argv.h"
#include "common/platform.h"
#include "config/config.h"
#include "setup/su_game.h"
#include "setup/su_netplayer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Removed when the run ends.
std::string g_made_dir;

struct HexenFiles {
    std::string dir;
    std::string paths[2];
    std::string bytes[2];
};

std::string ReadAll(const std::string& path) {
    std::string text;
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        return text;
    }
    char buffer[16384];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    std::fclose(file);
    return text;
}

bool WriteAll(const std::string& path, const std::string& bytes, bool durable) {
    const std::string target = durable ? path + ".new" : path;
    FILE* file = std::fopen(target.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    if (durable) {
        ok = fsync(fileno(file)) == 0 && ok;
    }
    ok = std::fclose(file) == 0 && ok;
    return ok && (!durable || std::rename(target.c_str(), path.c_str()) == 0);
}

// Hexen's settings as start-up binds them, written once to a private directory.
const HexenFiles& Files() {
    static const HexenFiles files = [] {
        HexenFiles f;
        f.dir = PL_MakePrivateTempDir().value_or("/tmp");
        g_made_dir = f.dir;
        M_SetArgs({f.dir + "/ostrelind-hexen-setup", "-nogui"});
        M_RecordProgramDir();
        CFG_ResetStore();
        CFG_SetConfigDir(M_ProgramDir().c_str());
        SU_UseGame(&su_games[2]);
        SU_RegisterGameSettings();
        SU_FillStockMacros();
        SU_EnsurePlayerName();
        CFG_LoadAll();
        CFG_SaveAll();
        f.paths[0] = f.dir + "/hexen.cfg";
        f.paths[1] = f.dir + "/ostrelind-hexen.cfg";
        for (int i = 0; i < 2; ++i) {
            f.bytes[i] = ReadAll(f.paths[i]);
        }
        return f;
    }();
    return files;
}

constexpr ConfigFileId kIds[] = {ConfigFileId::VANILLA, ConfigFileId::EXTENDED};

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

template <typename Baseline, typename Subject>
void Compare(benchmark::State& state, Baseline baseline, Subject subject) {
    const HexenFiles& f = Files();
    double baseline_total = 0;
    double subject_total = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        baseline(f);
        const double base = Seconds(Clock::now() - start);
        start = Clock::now();
        subject(f);
        const double took = Seconds(Clock::now() - start);
        baseline_total += base;
        subject_total += took;
        state.SetIterationTime(took);
    }
    state.counters["baseline_us"] =
        benchmark::Counter(baseline_total * 1e6 / static_cast<double>(state.iterations()));
    state.counters["ratio"] = subject_total / baseline_total;
    state.counters["bytes"] = static_cast<double>(f.bytes[0].size() + f.bytes[1].size());
}

void LoadBoth(const HexenFiles& f) {
    for (int i = 0; i < 2; ++i) {
        CFG_LoadFile(kIds[i], f.paths[i].c_str());
    }
}

void SaveBoth(const HexenFiles& f) {
    for (int i = 0; i < 2; ++i) {
        CFG_SaveFile(kIds[i], f.paths[i].c_str());
    }
}

void ReadBoth(const HexenFiles& f) {
    for (const std::string& path : f.paths) {
        benchmark::DoNotOptimize(ReadAll(path));
    }
}

void WriteBoth(const HexenFiles& f, bool durable) {
    for (int i = 0; i < 2; ++i) {
        WriteAll(f.paths[i], f.bytes[i], durable);
    }
}

// The whole round: both files read and parsed, then both written safely (temporary file, fsync,
// rename), against fread and fwrite of the same bytes; with the argument 1 the stdio baseline
// also syncs and renames, so that ratio shows the store's own cost.
void BM_HexenLoadAndSave(benchmark::State& state) {
    const bool durable = state.range(0) != 0;
    Compare(
        state,
        [durable](const HexenFiles& f) {
            ReadBoth(f);
            WriteBoth(f, durable);
        },
        [](const HexenFiles& f) {
            LoadBoth(f);
            SaveBoth(f);
        });
}

// Parsing alone: loading both files against reading their bytes.
void BM_HexenLoad(benchmark::State& state) {
    Compare(state, ReadBoth, LoadBoth);
}

BENCHMARK(BM_HexenLoadAndSave)
    ->ArgName("durable_baseline")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HexenLoad)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_made_dir.empty()) {
        PL_RemoveDir(g_made_dir);
    }
    return 0;
}
