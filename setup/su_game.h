// Which of the four games is being configured, and the registration of its settings.
#pragma once

#include <string>

// The current game's accessors, which the settings modules read without this header.
#include "setup/su_current.h"

struct TsWidget;

struct SuGameEntry {
    const char* title;
    int mission;
    int iwad_mask;
    const char* match_word;
    const char* vanilla_file;
    const char* extended_file;
    const char* program_stem;
};

inline constexpr int SU_GAME_COUNT = 4;
// Doom, Heretic, Hexen, Strife, in the order the choice is searched.
extern const SuGameEntry su_games[SU_GAME_COUNT];

using SuContinuation = void (*)();

// Settles the game from "-game", the program's own name or the "Select game" window; the
// continuation runs exactly once, now or when the user picks a game.
void SU_ChooseGame(SuContinuation continuation);
void SU_UseGame(const SuGameEntry* entry);
void SU_GameButtonPressed(TsWidget* button, void* entry);

// Binds every setting of the current game, in the order the files expect.
void SU_RegisterGameSettings();

// Back to the state before a choice, for tests that choose again.
void SU_ResetGameForTests();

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
