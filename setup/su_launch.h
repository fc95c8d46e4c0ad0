// Running the game: the response file, the game process, the main menu's launch and the
// "Test" action of the controls windows.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "common/i_system.h"

struct TsWidget;

// One response file being written; it lives in a private directory of its own.
struct SuLaunch {
    std::string directory;
    std::string path;
    FILE* stream = nullptr;
};

inline constexpr const char SU_RESPONSE_FILE[] = "ostrelin.rsp";
// The program's own option that draws the screen in the terminal it runs in; never forwarded.
inline constexpr const char SU_TERMINAL_OPTION[] = "-terminal";

// Creates the response file; on failure prints "Error opening response file" and exits -1.
std::unique_ptr<SuLaunch> SU_BeginLaunch();
void SU_WriteLaunchArg(SuLaunch* launch, const char* format, ...) OST_PRINTF(2, 3);
// The program's own arguments after argument 0, quoted where they hold white space.
void SU_ForwardOwnArgs(SuLaunch* launch);
// Closes the file, runs the game with "@" and its path, removes it: the game's exit status or -1
// (a game that could not start is told on standard error).
int SU_FinishLaunch(std::unique_ptr<SuLaunch> launch);

// Whether the game executable can be started; when it cannot, an "Error" box names its file
// and the reason. Every launch asks before it closes the screen.
bool SU_GameCanStart();

// Appends the program's own arguments, runs the game and exits with 0 whatever its status;
// when the game did not start after all, the reason goes to standard error and the status is 1.
[[noreturn]] void SU_CompleteLaunch(std::unique_ptr<SuLaunch> launch);

// Runs the program of that file name in the program's own directory with the one argument.
int SU_RunGameProcess(const char* program, const char* argument);
// Where the game executable is looked for instead of the program's own directory; empty
// restores the default. Lets tests place a stand-in game in a temporary directory.
void SU_SetGameDirectoryForTests(const std::string& directory);

// The main menu's launch button: saves, then (when the game can start) closes the screen,
// runs the game and exits.
void SU_LaunchGame(TsWidget* button, void* user_data);

// The "Test" action (key t) for the centre slot of the controls windows.
TsWidget* SU_NewTestAction();
void SU_TestSettings(TsWidget* action, void* user_data);

// Opens a file or folder with the desktop's handler; 1 if accepted.
int SU_ShellOpen(const char* path);
