// Starting a network game as its server, and warping straight to a level.
#pragma once

struct TsWidget;

// "Start a Network Game" on the main menu.
void SU_ServerSetupWindow(TsWidget* widget, void* user_data);
// The main menu's F2=Warp action.
void SU_WarpSetupWindow(TsWidget* widget, void* user_data);
