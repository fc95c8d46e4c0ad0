#include "setup/su_keyboard.h"

#include "config/config.h"

SuKeyboardSettings su_keyboard;

void SU_BindKeyboardSettings(int) {
    CFG_BindVariable("vanilla_keyboard_mapping", &su_keyboard.vanilla_keyboard_mapping);
}
