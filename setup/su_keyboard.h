// The keyboard settings: the key controls themselves are the control bindings of config/.
#pragma once

struct TsWidget;

struct SuKeyboardSettings {
    int vanilla_keyboard_mapping = 1;
};
extern SuKeyboardSettings su_keyboard;

void SU_BindKeyboardSettings();

// "Configure Keyboard" on the main menu.
void SU_KeyboardWindow(TsWidget* widget, void* user_data);
