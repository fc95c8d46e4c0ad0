// The mouse windows: whether and how the mouse is used, and a button field for each action; a
// button given to one action is taken from every other. Kept apart from the settings, which the
// game's registration binds, since the windows need the game and the launcher.
#pragma once

struct TsWidget;

// "Configure Mouse" on the main menu: "Mouse configuration".
void SU_MouseWindow(TsWidget* widget, void* user_data);
// "Additional mouse buttons".
void SU_ExtraMouseButtonsWindow(TsWidget* widget, void* user_data);

// The "set" handler of every button field, given the field's variable: every other mouse-button
// control holding the same button loses it, the turn buttons no window shows included.
void SU_ResolveButtonConflict(TsWidget* field, void* variable);
