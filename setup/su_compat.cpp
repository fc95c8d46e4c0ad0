#include "setup/su_compat.h"

#include "config/config.h"

SuCompatSettings su_compat;

void SU_BindCompatibilitySettings() {
    CFG_BindVariable("vanilla_savegame_limit", &su_compat.vanilla_savegame_limit);
    CFG_BindVariable("vanilla_demo_limit", &su_compat.vanilla_demo_limit);
}

void SU_CompatibilityWindow(TsWidget*, void*) {}
