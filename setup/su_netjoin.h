// Joining a network game: the server's address typed or found by a search, and the command
// line the game gets.
#pragma once

struct SuLaunch;
struct TsWidget;

// "Join a Network Game" on the main menu.
void SU_JoinSetupWindow(TsWidget* widget, void* user_data);

// "Connect": without an address a message asks for one; otherwise it saves and, when the game
// can start, never returns (an "Error" box says why it cannot).
void SU_LaunchJoin(TsWidget* widget, void* user_data);
// The lines for the game, without the program's own arguments.
void SU_PutJoinArgs(SuLaunch* launch);

// The two find buttons: start the search, then list what answers.
void SU_OpenLocalSearch(TsWidget* widget, void* user_data);
void SU_OpenInternetSearch(TsWidget* widget, void* user_data);
