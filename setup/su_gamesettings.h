// The two groups of settings no window edits: the game's control bindings (the groups of
// config/controls.h it has) and the few settings only one game has.
#pragma once

#include <string>

struct SuGameTraits;

void SU_BindGameControls(const SuGameTraits& game);
void SU_BindGameSettings(const SuGameTraits& game);

// Game-specific settings bound by the registration.
struct SuGameSettings {
    int detaillevel = 0;
    int show_messages = 1;
    std::string savedir;
    std::string back_flat = "F_PAVE01";
    std::string nickname;
    int screensize = 9;
    int comport = 0;
};
extern SuGameSettings su_game_settings;
