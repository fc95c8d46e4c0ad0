#include "setup/su_compat.h"

#include "config/config.h"
#include "textscreen/textscreen.h"

SuCompatSettings su_compat;

void SU_BindCompatibilitySettings(int) {
    CFG_BindVariable("vanilla_savegame_limit", &su_compat.vanilla_savegame_limit);
    CFG_BindVariable("vanilla_demo_limit", &su_compat.vanilla_demo_limit);
}

void SU_CompatibilityWindow(TsWidget*, void*) {
    TsWindow* window = TS_OpenWindow("Compatibility");
    TS_AttachHelp(window, "setup-compat");
    TS_AddAllToTable(window,
                     TS_CreateCheckBox("Vanilla savegame limit", &su_compat.vanilla_savegame_limit),
                     TS_CreateCheckBox("Vanilla demo limit", &su_compat.vanilla_demo_limit));
}
