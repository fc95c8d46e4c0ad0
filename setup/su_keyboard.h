// The keyboard settings: the key controls themselves are the control bindings of config/.
#pragma once

struct SuKeyboardSettings {
    int vanilla_keyboard_mapping = 1;
};
extern SuKeyboardSettings su_keyboard;

void SU_BindKeyboardSettings(int mission);
