// Starting a network game as its server, and warping straight to a level: one window in two
// modes over the shared game options, and the command line it gives the game.
#pragma once

struct SuLaunch;
struct SuStartWindow;
struct TsWidget;
struct TsWindow;

// "Start a Network Game" on the main menu.
void SU_ServerSetupWindow(TsWidget* widget, void* user_data);
// The main menu's F2=Warp action.
void SU_WarpSetupWindow(TsWidget* widget, void* user_data);
TsWindow* SU_GameSetupWindow(const char* title, bool server);

// After the IWAD or the class changed: the warp style and level (a new style, or a level the
// IWAD does not have, starts at its first level) and the skill names.
void SU_RefreshStartChoices(SuStartWindow* start);
void SU_RelabelWarpButton(SuStartWindow* start);
// "Select level" for the selected IWAD; a pick sets the warp level and closes it.
TsWindow* SU_PickLevelWindow(SuStartWindow* start);

// The game's lines in the order the game expects them, without the program's own arguments.
void SU_PutGameArgs(SuLaunch* launch, bool server);
// Saves, writes the response file, runs the game and exits; when the game cannot start, an
// "Error" box says why instead.
void SU_LaunchConfiguredGame(bool server);
