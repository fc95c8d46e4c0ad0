// The keyboard windows: every key control of the game as a key field; a key given to one
// control of a group is taken from the others of that group. Kept apart from the settings,
// which the game's registration binds, since the windows need the game and the launcher.
#pragma once

struct TsWidget;

// "Configure Keyboard" on the main menu: "Keyboard configuration".
void SU_KeyboardWindow(TsWidget* widget, void* user_data);
// "Extra keyboard controls" and "Other keys".
void SU_ExtraKeysWindow(TsWidget* widget, void* user_data);
void SU_OtherKeysWindow(TsWidget* widget, void* user_data);

// The "set" handler of every key field, given the field's variable: the other controls of its
// group holding the same key lose it.
void SU_ResolveKeyConflict(TsWidget* field, void* variable);
// The "changed" handler of "Always run", given the window's always-run flag: joyb_speed 29 while
// ticked, otherwise 2.
void SU_AlwaysRunChanged(TsWidget* box, void* flag);
