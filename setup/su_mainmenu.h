// The main menu, its hidden key sequence, and quitting with or without saving.
#pragma once

struct TsWidget;
struct TsWindow;

void SU_OpenMainMenu();
// Watches for the hidden key sequence; 1 when it used the key.
int SU_MainMenuKeyHook(TsWindow* window, int key, void* user_data);
// Applies the settings of the completed hidden sequence.
void SU_ApplyHiddenSettings();
// The Quit action: asks whether to save before quitting.
void SU_ConfirmQuit(TsWidget* action, void* user_data);
// Saves when save_flag is non-null, closes the screen and exits with 0. A save that failed
// shows an "Error" box over the question instead, and the program goes on.
void SU_Quit(TsWidget* button, void* save_flag);
