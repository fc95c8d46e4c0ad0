/*
 * Binds configuration variables according to the game. Each table row carries a set of games and
 * takes part when that set contains the single bit in the traits' game field. Control groups are
 * bound through their own binder functions, while the settings table is handed to CFG_BindTable.
 */
#include "setup/su_gamesettings.h"

#include "common/m_misc.h"
#include "common/platform.h"
#include "config/binding.h"
#include "config/config.h"
#include "config/controls.h"
#include "setup/su_games.h"

SuGameSettings su_game_settings;

namespace {

// Each control group with the games that bind it.
struct ControlGroup {
    void (*bind)();
    SuGameSet games;
};
constexpr ControlGroup kControlGroups[] = {
    {CFG_RegisterCoreControls, SU_EVERY_GAME},
    {CFG_RegisterWeaponControls, SU_EVERY_GAME},
    {CFG_RegisterAutomapControls, SU_EVERY_GAME},
    {CFG_RegisterMenuControls, SU_EVERY_GAME},
    {CFG_RegisterFlightInventoryControls, SU_GamesWith(&SuGameTraits::flight)},
    {CFG_RegisterHexenControls, SU_HEXEN},
    {CFG_RegisterStrifeControls, SU_STRIFE},
};

// Strife and the others write the same screen-size variable under two names, as Doom and Hexen
// do the message setting.
constexpr CfgBinding kGameBindings[] = {
    {"detaillevel", &su_game_settings.detaillevel, SU_DOOM},
    {"show_messages", &su_game_settings.show_messages, SU_DOOM},
    {"savedir", &su_game_settings.savedir, SU_GamesWith(&SuGameTraits::save_dir)},
    {"messageson", &su_game_settings.show_messages, SU_HEXEN},
    {"back_flat", &su_game_settings.back_flat, SU_STRIFE},
    {"nickname", &su_game_settings.nickname, SU_STRIFE},
    {"screensize", &su_game_settings.screensize, SU_STRIFE},
    {"comport", &su_game_settings.comport, SU_STRIFE},
    {"screenblocks", &su_game_settings.screensize, SU_EVERY_GAME & ~SU_STRIFE},
};

} // namespace

void SU_BindGameControls(const SuGameTraits& game) {
    for (const ControlGroup& group : kControlGroups) {
        // For Heretic (2) the flight group's set is 6, so 6 & 2 is nonzero and it binds; the Hexen
        // group's 4 & 2 is zero and it is skipped.
        if ((group.games & game.game) != 0) {
            group.bind();
        }
    }
}

void SU_BindGameSettings(const SuGameTraits& game) {
    SuGameSettings& g = su_game_settings;
    // The struct starts at 9, but Strife's traits row says 10, so the default has to come from the
    // row.
    g.screensize = game.screen_size;
    CFG_BindTable(kGameBindings, game.game);
    if (game.save_dir) {
        // Only Hexen gets here. An empty result falls back to a relative directory name ending in
        // a separator.
        g.savedir = CFG_MakeSaveDir(game.default_iwad.file_name);
        if (g.savedir.empty()) {
            g.savedir = M_StringJoin("hexndata", OST_DIR_SEPARATOR_S);
        }
    }
}
