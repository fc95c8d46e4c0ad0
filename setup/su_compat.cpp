/*
 * Ties two config names to the fields of su_compat through a constant table and edits those same
 * fields in a window. The check boxes hold pointers to the fields the table lists, so a tick needs
 * no copying back.
 */
#include "setup/su_compat.h"

#include "config/binding.h"
#include "setup/su_games.h"
#include "textscreen/textscreen.h"

SuCompatSettings su_compat;

namespace {

constexpr CfgBinding kCompatBindings[] = {
    {"vanilla_savegame_limit", &su_compat.vanilla_savegame_limit},
    {"vanilla_demo_limit", &su_compat.vanilla_demo_limit},
};

} // namespace

void SU_BindCompatibilitySettings(const SuGameTraits& game) {
    CFG_BindTable(kCompatBindings, game.game);
}

void SU_CompatibilityWindow(TsWidget*, void*) {
    TsWindow* window = TS_OpenWindow("Compatibility");
    TS_AttachHelp(window, "setup-compat");
    TS_AddAllToTable(window,
                     TS_CreateCheckBox("Vanilla savegame limit", &su_compat.vanilla_savegame_limit),
                     TS_CreateCheckBox("Vanilla demo limit", &su_compat.vanilla_demo_limit));
}
