// The keyboard settings and windows: every key control of the game as a key field; a key given
// to one control of a group is taken from the others of that group. The key controls themselves
// are the control bindings of config/.
#pragma once

struct SuGameTraits;
struct TsWidget;

struct SuKeyboardSettings {
    int vanilla_keyboard_mapping = 1;
};
extern SuKeyboardSettings su_keyboard;

void SU_BindKeyboardSettings(const SuGameTraits& game);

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
