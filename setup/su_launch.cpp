#include "setup/su_launch.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "common/m_argv.h"
#include "common/m_misc.h"
#include "common/platform.h"
#include "config/config.h"
#include "setup/su_current.h"
#include "textscreen/textscreen.h"

namespace {

std::string game_directory_override;

[[noreturn]] void ResponseFileError() {
    std::fputs("Error opening response file\n", stderr);
    std::exit(-1);
}

std::string MakeLaunchDirectory() {
    std::optional<std::string> directory = PL_MakePrivateTempDir();
    if (!directory) {
        ResponseFileError();
    }
    return *directory;
}

std::unique_ptr<SuLaunch> OpenResponseFile(const std::string& directory) {
    auto launch = std::make_unique<SuLaunch>();
    launch->directory = directory;
    launch->path = M_PathJoin(directory, SU_RESPONSE_FILE);
    launch->stream = M_OpenFile(launch->path.c_str(), "w");
    if (launch->stream == nullptr) {
        PL_RemoveDir(directory);
        ResponseFileError();
    }
    return launch;
}

// The file of that name in the program's own directory (or the tests' game directory).
std::string GamePath(const char* program) {
    std::string directory = game_directory_override;
    if (directory.empty()) {
        directory = PL_OwnExecutableDirectory();
    } else if (directory.back() != OST_DIR_SEPARATOR) {
        directory += OST_DIR_SEPARATOR;
    }
    return M_StringJoin(directory, program);
}

std::string StartFailure(const std::string& path, const std::string& reason) {
    return M_StringJoin("Failed to start ", path, ": ", reason);
}

// How a run of the game went: its exit status, or why it never started.
struct GameRun {
    int code = -1;
    std::string failure;
};

GameRun RunGame(const char* argument) {
    GameRun run;
    const std::string path = GamePath(SU_GameExecutable().c_str());
    std::string reason;
    run.code = PL_RunProgram(path, {path, argument}, &reason);
    if (!reason.empty()) {
        run.failure = StartFailure(path, reason);
    }
    return run;
}

// Closes and runs, leaving the directory for the caller to remove.
GameRun RunResponseFile(SuLaunch& launch) {
    const bool written = std::ferror(launch.stream) == 0;
    const bool closed = std::fclose(launch.stream) == 0;
    launch.stream = nullptr;
    GameRun run;
    // A response file cut short would start the game with arguments nobody chose.
    if (written && closed) {
        run = RunGame(M_StringJoin("@", launch.path).c_str());
    } else {
        run.failure = "Error writing response file";
    }
    M_DeleteFile(launch.path.c_str());
    return run;
}

// With the screen closed, a game that did not start is told on standard error.
GameRun FinishOnTerminal(std::unique_ptr<SuLaunch> launch) {
    const GameRun run = RunResponseFile(*launch);
    PL_RemoveDir(launch->directory);
    if (!run.failure.empty()) {
        std::fprintf(stderr, "%s\n", run.failure.c_str());
    }
    return run;
}

void ShowStartFailure(const std::string& failure) {
    TS_ShowMessage("Error", "%s", TS_FitMessage(failure).c_str());
}

// Such an argument would be split apart when the game reads the response file.
bool HasWhiteSpace(std::string_view text) {
    return std::any_of(text.begin(), text.end(), M_IsSpace);
}

} // namespace

std::unique_ptr<SuLaunch> SU_BeginLaunch() {
    return OpenResponseFile(MakeLaunchDirectory());
}

void SU_WriteLaunchArg(SuLaunch* launch, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(launch->stream, format, args);
    va_end(args);
    std::fputc('\n', launch->stream);
}

void SU_ForwardOwnArgs(SuLaunch* launch) {
    for (int i = 1; i < M_ArgCount(); ++i) {
        const char* arg = M_Arg(i);
        // How this program shows its screen is nothing the game knows.
        if (M_EqualIgnoringCase(arg, SU_TERMINAL_OPTION)) {
            continue;
        }
        if (HasWhiteSpace(arg)) {
            SU_WriteLaunchArg(launch, "\"%s\"", arg);
        } else {
            SU_WriteLaunchArg(launch, "%s", arg);
        }
    }
}

int SU_FinishLaunch(std::unique_ptr<SuLaunch> launch) {
    return FinishOnTerminal(std::move(launch)).code;
}

void SU_SetGameDirectoryForTests(const std::string& directory) {
    game_directory_override = directory;
}

int SU_RunGameProcess(const char* program, const char* argument) {
    const std::string path = GamePath(program);
    return PL_RunProgram(path, {path, argument});
}

bool SU_GameCanStart() {
    const std::string path = GamePath(SU_GameExecutable().c_str());
    const PlFileStatus status = PL_CheckProgram(path);
    if (!status.ok) {
        ShowStartFailure(StartFailure(path, status.reason));
    }
    return status.ok;
}

void SU_CompleteLaunch(std::unique_ptr<SuLaunch> launch) {
    SU_ForwardOwnArgs(launch.get());
    const GameRun run = FinishOnTerminal(std::move(launch));
    // The game's own status is its business; a game that never ran is a failed launch.
    std::exit(run.failure.empty() ? 0 : EXIT_FAILURE);
}

void SU_LaunchGame(TsWidget*, void*) {
    CFG_SaveAll();
    if (!SU_GameCanStart()) {
        return;
    }
    TS_CloseScreen();
    SU_CompleteLaunch(SU_BeginLaunch());
}

TsWidget* SU_NewTestAction() {
    TsWidget* action = TS_NewAction('t', "Test");
    TS_ConnectSignal(action, "pressed", SU_TestSettings, nullptr);
    return action;
}

void SU_TestSettings(TsWidget*, void*) {
    if (!SU_GameCanStart()) {
        return;
    }
    TsWindow* box =
        TS_ShowMessage("Starting Doom", "Starting Doom to test the\nsettings.  Please wait.");
    TS_PaintDesktop();

    const std::string directory = MakeLaunchDirectory();
    const std::string vanilla = M_PathJoin(directory, "tmp.cfg");
    const std::string extended = M_PathJoin(directory, "extratmp.cfg");
    CFG_SaveAllAs(vanilla.c_str(), extended.c_str());

    std::unique_ptr<SuLaunch> launch = OpenResponseFile(directory);
    SU_WriteLaunchArg(launch.get(), "-testcontrols");
    SU_WriteLaunchArg(launch.get(), "-config \"%s\"", vanilla.c_str());
    SU_WriteLaunchArg(launch.get(), "-extraconfig \"%s\"", extended.c_str());
    // A game run in the terminal the screen is drawn in needs the terminal to itself.
    TS_SuspendScreen();
    const GameRun run = RunResponseFile(*launch);
    TS_ResumeScreen();

    TS_DismissWindow(box);
    M_DeleteFile(vanilla.c_str());
    M_DeleteFile(extended.c_str());
    PL_RemoveDir(directory);
    if (!run.failure.empty()) {
        ShowStartFailure(run.failure);
    }
}

int SU_ShellOpen(const char* path) {
    return PL_ShellOpen(path);
}
