// Which of the four games is being configured, and the registration of its settings.
#pragma once

#include <string>

// The current game's accessors, which the settings modules read without this header.
#include "setup/su_current.h"
#include "setup/su_games.h"
// The settings only some games have, which the registration binds with the rest.
#include "setup/su_gamesettings.h"

struct TsWidget;

// "doom, heretic, hexen, strife": the values "-game" accepts, in table order.
std::string SU_GameNames();

using SuContinuation = void (*)();

// Settles the game from "-game", the program's own name or the "Select game" window; the
// continuation runs exactly once, now or when the user picks a game.
void SU_ChooseGame(SuContinuation continuation);
void SU_UseGame(const SuGameEntry* entry);
void SU_GameButtonPressed(TsWidget* button, void* entry);

// Binds every setting of the current game: each settings group's (setup/su_groups.h) in turn.
void SU_RegisterGameSettings();

// Back to the state before a choice, for tests that choose again.
void SU_ResetGameForTests();
