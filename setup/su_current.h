// The game being configured, as the modules below the game choice see it: the settings modules,
// their windows and the launcher read it here. The choice (setup/su_game.h) settles it once per
// run and is the only writer.
#pragma once

#include <string>
#include <vector>

struct IwadInfo;
struct SuGameTraits;

// The chosen game's mission (GameMission); Doom's until a game is chosen.
int SU_GameMission();
// What the chosen game has (setup/su_games.h); Doom's until a game is chosen.
const SuGameTraits& SU_CurrentTraits();
// "Doom" until a game is chosen.
const char* SU_GameName();
// Empty until a game is chosen.
const std::string& SU_GameExecutable();
const std::vector<const IwadInfo*>& SU_FoundIwads();

// For the game choice alone.
void SU_SetCurrentGame(int mission, const char* name, std::string executable,
                       std::vector<const IwadInfo*> iwads);
void SU_ResetCurrentGame();
