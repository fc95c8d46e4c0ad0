// Joining a network game.
#pragma once

struct TsWidget;

// "Join a Network Game" on the main menu.
void SU_JoinSetupWindow(TsWidget* widget, void* user_data);
